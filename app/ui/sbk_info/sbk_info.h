#pragma once
// The INFO texts of an SBK file as the "SBK Info" dialog shows them: six boxes, each bound to one
// INFO sub-chunk, read once when the dialog opens.
#include "app/core/common/status_line.h"
#include "app/core/common/talmiron_api.h"

#include <array>
#include <cstdint>
#include <string>

namespace kestravo {

struct SbkInfoField {
    const char* tag;   // the box's tag; its upper case is the sub-chunk id asked for
    const char* label; // shown left of the box
    bool multiline;    // several lines, wrapping
};

inline constexpr int kSbkInfoBoxes = 6;
// txtInfo(0) to txtInfo(5).
inline constexpr std::array<SbkInfoField, kSbkInfoBoxes> kSbkInfoFields{{
    {"inam", "Name:", false},
    {"iprd", "Product:", false},
    {"ieng", "Autor:", false},
    {"icrd", "Date:", false},
    {"icop", "Copyright:", false},
    {"icmt", "Info:", true},
}};
// The boxes from top to bottom: Name, Product, Date, Autor, Copyright, Info.
inline constexpr std::array<int, kSbkInfoBoxes> kSbkInfoDisplayOrder{0, 1, 3, 2, 4, 5};
// Every text is read through a buffer of this size; a longer sub-chunk shows what fits.
inline constexpr uint32_t kSbkInfoBufferSize = 2048;

using SbkInfoTexts = std::array<std::string, kSbkInfoBoxes>;

// "INAM" for "inam".
std::string SbkInfoChunkId(const SbkInfoField& field);

// The text of each box, by box index; "" for whatever the file does not hold. The result codes are
// not examined: a missing file, a file that is not an SBK file or a missing sub-chunk give "".
SbkInfoTexts ReadSbkInfoTexts(const TalmironApi& talmiron, const std::string& dosPath);

// What the dialog does when it loads, after it was centred: the texts read under an empty status
// text.
SbkInfoTexts LoadSbkInfo(const TalmironApi& talmiron, StatusLine& status, const std::string& dosPath);

} // namespace kestravo
