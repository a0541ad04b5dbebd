#include "talmiron_card_slots.h"

#include "platform/profile.h"
#include "platform/text_helpers.h"
#include "text_case.h"

#include <array>
#include <cstdio>

namespace kestravo {

namespace {
constexpr uint16_t kNameCapacity = 80;
constexpr const char* kSbwinIni = "SBWIN.INI";
} // namespace

std::string TalmironCardSlots::InstrumentName(int bank, int program) {
    std::array<char, kNameCapacity> name{};
    if (talmiron_.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(program), name.data(),
                                       kNameCapacity) != 0) {
        return {};
    }
    return TrimBlanks(platform::ZeroCut(std::string_view(name.data(), name.size())));
}

std::string TalmironCardSlots::BankName(int bank) {
    std::array<char, kNameCapacity> name{};
    if (talmiron_.AWEGETUSERBANK(static_cast<int16_t>(bank), name.data(), kNameCapacity) != 0) {
        return {};
    }
    return TrimBlanks(platform::ZeroCut(std::string_view(name.data(), name.size())));
}

std::string TalmironCardSlots::RecordedBankFile(int bank) {
    if (bank < 1 || bank > 98) {
        return {};
    }
    char key[8];
    std::snprintf(key, sizeof key, "User%02d", bank);
    return TrimBlanks(platform::ReadProfileText("UserBank", key, "", kSbwinIni));
}

std::string TalmironCardSlots::EmulationFile() {
    static constexpr std::array<const char*, 4> kKeys = {"GM", "GS", "MT", "USER"};
    const int emulation = platform::GetPrivateProfileInt("AWE32", "Synthesizer", 0, kSbwinIni);
    std::string file;
    if (emulation >= 0 && emulation < static_cast<int>(kKeys.size())) {
        file = TrimBlanks(platform::ReadProfileText("AWE32", kKeys[static_cast<size_t>(emulation)], "", kSbwinIni));
    }
    // The card plays the General MIDI bank where the emulation's own file is not named.
    return file.empty() ? TrimBlanks(platform::ReadProfileText("AWE32", "GM", "", kSbwinIni)) : file;
}

} // namespace kestravo
