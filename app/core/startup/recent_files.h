#pragma once
// The six most recently loaded or saved bank files, newest first, in upper case; "" is a free place.
#include <array>
#include <string>

namespace kestravo {

class RecentFiles {
public:
    static constexpr int kPlaces = 6;

    // Place n is 1 to 6; other numbers give "".
    const std::string& at(int n) const;
    // Sets place n as read from the settings file (kept as read).
    void set(int n, std::string path);
    // The path becomes place 1 (upper case); older places follow without repeating it.
    void Add(const std::string& path);
    // The path (compared without case) leaves its place; the later places move up.
    void Remove(const std::string& path);
    bool AnyUsed() const;

private:
    std::array<std::string, kPlaces> places_;
};

// The File menu's recent-file items: the separator (item 6) and items 7 to 12.
struct RecentMenuItem {
    std::string caption; // "&" + n + " - " + path
    bool visible = false;
};
struct RecentMenu {
    bool separatorVisible = false;
    std::array<RecentMenuItem, RecentFiles::kPlaces> items;
};
RecentMenu BuildRecentMenu(const RecentFiles& recent);

} // namespace kestravo
