#include "card/pentorix/kept_texts.h"

#include <algorithm>

namespace pentorix {

const char* KeptTexts::Keep(std::string_view path) {
    ++asked_;
    const auto same = std::find_if(places_.begin(), places_.end(), [&](const Place& place) {
        return std::string_view(place.text->data(), place.length) == path;
    });
    if (same != places_.end()) {
        same->lastAsked = asked_;
        return same->text->data();
    }
    Place* place = nullptr;
    if (places_.size() < kKeptTexts) {
        places_.push_back({std::make_unique<std::array<char, kMaxPathLength + 1>>(), 0, 0});
        place = &places_.back();
    } else {
        place = &*std::min_element(places_.begin(), places_.end(),
                                   [](const Place& a, const Place& b) { return a.lastAsked < b.lastAsked; });
    }
    const size_t length = std::min(path.size(), kMaxPathLength);
    std::copy_n(path.begin(), length, place->text->begin());
    std::fill(place->text->begin() + static_cast<ptrdiff_t>(length), place->text->end(), '\0');
    place->length = length;
    place->lastAsked = asked_;
    return place->text->data();
}

} // namespace pentorix
