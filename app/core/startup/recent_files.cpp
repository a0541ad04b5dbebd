#include "app/core/startup/recent_files.h"

#include "app/core/common/text_case.h"

#include <algorithm>

namespace kestravo {

const std::string& RecentFiles::at(int n) const {
    static const std::string none;
    return n >= 1 && n <= kPlaces ? places_[n - 1] : none;
}

void RecentFiles::set(int n, std::string path) {
    if (n >= 1 && n <= kPlaces) {
        places_[n - 1] = std::move(path);
    }
}

void RecentFiles::Add(const std::string& path) {
    std::array<std::string, kPlaces> fresh;
    fresh[0] = UpperCase(path);
    int filled = 1;
    for (const std::string& old : places_) {
        if (filled < kPlaces && UpperCase(old) != fresh[0]) {
            fresh[filled++] = old;
        }
    }
    places_ = fresh;
}

void RecentFiles::Remove(const std::string& path) {
    for (int i = 0; i < kPlaces; ++i) {
        if (!places_[i].empty() && UpperCase(places_[i]) == UpperCase(path)) {
            std::move(places_.begin() + i + 1, places_.end(), places_.begin() + i);
            places_.back().clear();
            --i; // the place now holds the next one
        }
    }
}

bool RecentFiles::AnyUsed() const {
    for (const std::string& place : places_) {
        if (!place.empty()) {
            return true;
        }
    }
    return false;
}

RecentMenu BuildRecentMenu(const RecentFiles& recent) {
    RecentMenu menu;
    for (int n = 1; n <= RecentFiles::kPlaces; ++n) {
        RecentMenuItem& item = menu.items[n - 1];
        item.visible = !recent.at(n).empty();
        item.caption = item.visible ? "&" + std::to_string(n) + " - " + recent.at(n) : std::string();
    }
    menu.separatorVisible = recent.AnyUsed();
    return menu;
}

} // namespace kestravo
