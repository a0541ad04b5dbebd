#include "app/ui/sbk_info/sbk_info.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace kestravo {

std::string SbkInfoChunkId(const SbkInfoField& field) {
    std::string id = field.tag;
    for (char& c : id) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return id;
}

SbkInfoTexts ReadSbkInfoTexts(const TalmironApi& talmiron, const std::string& dosPath) {
    SbkInfoTexts texts;
    for (int index = 0; index < kSbkInfoBoxes; ++index) {
        std::vector<uint8_t> buffer(kSbkInfoBufferSize, 0);
        talmiron.AWEGETSBKINFO(dosPath.c_str(), SbkInfoChunkId(kSbkInfoFields[index]).c_str(), buffer.data(),
                               kSbkInfoBufferSize);
        // A sub-chunk that fills the whole buffer without a zero shows all of it.
        const char* text = reinterpret_cast<const char*>(buffer.data());
        texts[index].assign(text, strnlen(text, buffer.size()));
    }
    return texts;
}

SbkInfoTexts LoadSbkInfo(const TalmironApi& talmiron, StatusLine& status, const std::string& dosPath) {
    StatusScope busy(status, "");
    return ReadSbkInfoTexts(talmiron, dosPath);
}

} // namespace kestravo
