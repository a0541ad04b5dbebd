#pragma once
// The texts whose addresses the driver hands to TALMIRON. The program reads a text when it handles
// the message, at a time of its own, so a text keeps its address and its contents: the same path
// asked for again gets the same text, and a text's place is only taken, by the newest path, once
// kKeptTexts other paths were asked for after it. Each place is one fixed buffer whose last byte
// stays zero, so a text is always terminated within its place; the memory is fixed at
// kKeptTexts places, however many requests come.
#include "card/pentorix/switch_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pentorix {

inline constexpr size_t kKeptTexts = 64;

class KeptTexts {
public:
    // The zero-terminated text of the path (at most kMaxPathLength bytes, no zero byte).
    const char* Keep(std::string_view path);
    size_t Count() const { return places_.size(); }

private:
    struct Place {
        std::unique_ptr<std::array<char, kMaxPathLength + 1>> text;
        size_t length = 0;
        uint64_t lastAsked = 0;
    };
    std::vector<Place> places_;
    uint64_t asked_ = 0;
};

} // namespace pentorix
