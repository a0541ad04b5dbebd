/*
 * Turns the settings text into values the card can use at once, putting a default in place of a
 * missing or out-of-range entry instead of reporting an error. Nothing is kept between calls, so
 * each call asks the profile layer again. File names pass from ReadText through HostFile, and
 * EmulationSoundFontOf tries one candidate after another until one resolves. The profile layer
 * takes the lock that CardModel::Change holds, so these functions must not be called from inside
 * such a change.
 */
#include "card/aweman/card_settings.h"

#include "contracts/sbwin_ini.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace card {

namespace {
constexpr const char* kSbwin = contracts::sbwin::kFile;
constexpr const char* kSection = contracts::sbwin::kAwe32Section;
constexpr int32_t kMaxDramKilobytes = 65535;
constexpr const auto& kEmulationKeys = contracts::emulations::kKeys;
constexpr const char* kDebianGmSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

std::string ReadText(const char* key) {
    char buffer[256] = {};
    const uint32_t copied =
        platform::GetPrivateProfileString(kSection, key, "", buffer, sizeof buffer, kSbwin);
    // The clamp keeps the length inside the buffer even if the reported count reaches its size.
    return std::string(buffer, copied < sizeof buffer ? copied : sizeof buffer - 1);
}
} // namespace

uint32_t DramTotalWords() {
    // A value that is not a number of kilobytes leaves the card at its default size.
    const std::string text = ReadText(contracts::sbwin::kDramKey);
    const bool isNumber = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) != 0);
    int32_t kilobytes = isNumber
                            ? platform::GetPrivateProfileInt(kSection, contracts::sbwin::kDramKey, 0, kSbwin)
                            : kDefaultDramKilobytes;
    if (kilobytes < 0) {
        kilobytes = kDefaultDramKilobytes;
    }
    // The cap also keeps the product below within 32 bits: 65535 * 512 is 33,553,920 words, and
    // the default 2048 gives 1,048,576.
    if (kilobytes > kMaxDramKilobytes) {
        kilobytes = kMaxDramKilobytes;
    }
    return static_cast<uint32_t>(kilobytes) * kWordsPerKilobyte;
}

EmulationSoundFont EmulationSoundFontOf(int emulation) {
    if (emulation < 0 || emulation >= kEmulationCount) {
        return {};
    }
    EmulationSoundFont font;
    font.configured = ReadText(kEmulationKeys[emulation]);
    font.file = HostFile(font.configured);
    if (font.file) {
        return font;
    }
    // Emulation 0 has just tried this same key, so only the others look it up here.
    if (emulation != 0) {
        const std::string generalMidi = ReadText(kEmulationKeys[0]);
        if ((font.file = HostFile(generalMidi))) {
            font.standIn = "the General MIDI bank " + generalMidi;
            return font;
        }
    }
    if ((font.file = SystemGmSoundFont())) {
        font.standIn = "the system General MIDI SoundFont " + font.file->string();
    }
    return font;
}

std::optional<std::filesystem::path> EmulationFile(int emulation) {
    return EmulationSoundFontOf(emulation).file;
}

std::optional<std::filesystem::path> SystemGmSoundFont() {
    const char* configured = std::getenv("KESTRAVO_GM_SOUNDFONT");
    // A variable that is set but empty yields an empty path and so no font, without trying the
    // Debian file.
    const std::filesystem::path file = configured != nullptr ? configured : kDebianGmSoundFont;
    std::error_code error;
    // With the error_code overload, a path that can't be examined counts as missing instead of
    // throwing.
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    return file;
}

std::string AudioSettingText() {
    return ReadText(contracts::sbwin::kAudioKey);
}

int RecordedEmulation() {
    const int32_t emulation =
        platform::GetPrivateProfileInt(kSection, contracts::sbwin::kEmulationKey, 0, kSbwin);
    return emulation >= 0 && emulation < kEmulationCount ? emulation : 0;
}

void RecordedEffectTypes(uint16_t& reverb, uint16_t& chorus) {
    unsigned first = 0;
    unsigned second = 0;
    reverb = 0;
    chorus = 0;
    // Both numbers must be valid or both types stay 0: "3 9" gives 0 and 0, not 3 and 0.
    if (std::sscanf(ReadText(contracts::sbwin::kTypeVariationsKey).c_str(), "%u %u", &first, &second) == 2 &&
        first < kEffectTypeCount && second < kEffectTypeCount) {
        reverb = static_cast<uint16_t>(first);
        chorus = static_cast<uint16_t>(second);
    }
}

std::optional<std::filesystem::path> HostFile(const std::string& dosPath) {
    if (dosPath.empty()) {
        return std::nullopt;
    }
    return platform::ResolveDosPath(dosPath);
}

} // namespace card
