#pragma once
// The card maker's settings file SBWIN.INI, as the synthesizer operations read and write it.
#include "contracts/sbwin_ini.h"

#include <cstdint>
#include <string>

namespace talmiron {

inline constexpr const char* kSbwinFile = contracts::sbwin::kFile;
inline constexpr const char* kUserBankSection = contracts::sbwin::kUserBankSection;
inline constexpr const char* kAwe32Section = contracts::sbwin::kAwe32Section;
using contracts::sbwin::UserBankKey;
// Only banks below 99 are recorded by the load and clear operations.
inline bool IsRecordedBank(int16_t bank) {
    return bank < 99;
}

// The value (at most 255 characters), "" when absent.
std::string ReadSbwinText(const char* section, const std::string& key);
int32_t ReadSbwinInt(const char* section, const char* key, int32_t def);
void WriteSbwinText(const char* section, const std::string& key, const std::string& value);

} // namespace talmiron
