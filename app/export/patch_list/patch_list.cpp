/*
 * Builds the text of a patch list in memory; writing it to disk is left to the caller.
 * ReadPatchNames collects the named instruments of a bank, PatchListText puts them below a
 * heading, and BankSelectDefinitionText gives a block to append. Both texts must get the same
 * title, since the definition refers to the list by it.
 */
#include "app/export/patch_list/patch_list.h"

#include "app/core/common/text_case.h"
#include "platform/text_helpers.h"

#include <array>
#include <ctime>

namespace kestravo {

namespace {

constexpr int kInstruments = 128;
constexpr uint16_t kNameBuffer = 80;
constexpr const char* kLineEnd = "\r\n";

} // namespace

std::string PatchListTitle(const std::string& currentBankFile, int bank) {
    return platform::FileTitle(currentBankFile) + " Bank " + std::to_string(bank);
}

std::string TodayShortDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    // strftime returns 0 when the date does not fit into the buffer, and the result is then an
    // empty string.
    return std::strftime(text, sizeof text, "%x", &local) > 0 ? text : "";
}

std::vector<PatchName> ReadPatchNames(const TalmironApi& talmiron, int bank) {
    std::vector<PatchName> names;
    for (int instrument = 0; instrument < kInstruments; ++instrument) {
        std::array<char, kNameBuffer> buffer;
        buffer.fill(' ');
        talmiron.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(instrument),
                                      buffer.data(), kNameBuffer);
        // A service that filled nothing leaves the blanks, which trim to no name.
        std::string name = TrimBlanks(platform::ZeroCut(std::string_view(buffer.data(), buffer.size())));
        if (!name.empty()) {
            // The instrument number is stored with the name because unnamed slots leave gaps: with
            // only 0 and 2 named, the list has two elements, numbered 0 and 2.
            names.push_back({instrument, std::move(name)});
        }
    }
    return names;
}

std::string PatchListText(const std::string& title, const std::string& date,
                          const std::vector<PatchName>& names) {
    const std::string heading[] = {
        "; From KESTRAVO generated Patchlist",
        "",
        "; Date: " + date,
        "",
        "; " + std::string(44, '-'),
        "",
        ".Patch Names",
        "",
        "[" + title + "]",
    };
    std::string text;
    for (const std::string& line : heading) {
        text += line + kLineEnd;
    }
    for (const PatchName& patch : names) {
        text += std::to_string(patch.instrument) + "=" + patch.name + kLineEnd;
    }
    return text;
}

std::string BankSelectDefinitionText(const std::string& title, int bank) {
    // The leading empty line sets this block apart from the last patch name. For the title "new
    // Bank 1" and bank 1 the last line is "Patch[1]=new Bank 1".
    const std::string lines[] = {
        "",
        ".Instrument Definitions",
        "",
        "[" + title + "]",
        "BankSelMethod=1",
        "Patch[" + std::to_string(bank) + "]=" + title,
    };
    std::string text;
    for (const std::string& line : lines) {
        text += line + kLineEnd;
    }
    return text;
}

} // namespace kestravo
