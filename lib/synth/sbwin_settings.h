#pragma once
// The card maker's settings file SBWIN.INI, as the synthesizer operations read and write it.
#include <cstdint>
#include <string>

namespace talmiron {

inline constexpr const char* kSbwinFile = "SBWIN.INI"; // bare name: the Windows directory
inline constexpr const char* kUserBankSection = "UserBank";
inline constexpr const char* kAwe32Section = "AWE32";

// "User%02d" of the bank as a signed decimal: User05, User12, User120.
std::string UserBankKey(int16_t bank);
// Only banks below 99 are recorded by the load and clear operations.
inline bool IsRecordedBank(int16_t bank) {
    return bank < 99;
}

// The value (at most 255 characters), "" when absent.
std::string ReadSbwinText(const char* section, const std::string& key);
int32_t ReadSbwinInt(const char* section, const char* key, int32_t def);
void WriteSbwinText(const char* section, const std::string& key, const std::string& value);

} // namespace talmiron
