/*
 * Answers the slot map's questions from two places: TALMIRON names what the card holds now, and
 * SBWIN.INI tells which files its banks came from. The class stores no answers, so each call asks
 * again through the TALMIRON reference, which must outlive the object. An empty string stands for
 * every kind of missing answer, whether refused, out of range or not recorded.
 */
#include "app/planning/slot_map/talmiron_card_slots.h"

#include "app/core/common/text_case.h"
#include "contracts/emulations.h"
#include "contracts/sbwin_ini.h"
#include "platform/profile.h"
#include "platform/text_helpers.h"

#include <array>
#include <cstdio>

namespace kestravo {

namespace {
constexpr uint16_t kNameCapacity = 80;
constexpr const char* kSbwinIni = contracts::sbwin::kFile;
} // namespace

std::string TalmironCardSlots::InstrumentName(int bank, int program) {
    std::array<char, kNameCapacity> name{};
    if (talmiron_.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(program), name.data(),
                                       kNameCapacity) != 0) {
        return {};
    }
    // The view spans all 80 bytes, so a name that fills the buffer without a terminating zero
    // still ends at its edge.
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
    const std::string key = contracts::sbwin::UserBankKey(bank);
    return TrimBlanks(
        platform::ReadProfileText(contracts::sbwin::kUserBankSection, key.c_str(), "", kSbwinIni));
}

std::string TalmironCardSlots::EmulationFile() {
    const auto& kKeys = contracts::emulations::kKeys;
    const char* section = contracts::sbwin::kAwe32Section;
    const int emulation =
        platform::GetPrivateProfileInt(section, contracts::sbwin::kEmulationKey, 0, kSbwinIni);
    std::string file;
    // The number comes from a text file, so it is checked before it indexes the keys; a number out
    // of range leaves the name empty and takes the General MIDI path below.
    if (emulation >= 0 && emulation < static_cast<int>(kKeys.size())) {
        file = TrimBlanks(
            platform::ReadProfileText(section, kKeys[static_cast<size_t>(emulation)], "", kSbwinIni));
    }
    // The card plays the General MIDI bank where the emulation's own file is not named.
    return file.empty() ? TrimBlanks(platform::ReadProfileText(
                              section, kKeys[contracts::emulations::kGeneralMidi], "", kSbwinIni))
                        : file;
}

} // namespace kestravo
