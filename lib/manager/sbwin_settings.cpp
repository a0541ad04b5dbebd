/*
 * Wraps the platform's profile calls so that every read and write here goes to SBWIN.INI, with an
 * empty text as the default for a missing key.
 */
#include "lib/manager/sbwin_settings.h"

#include "platform/profile.h"

namespace talmiron {

namespace {
constexpr uint32_t kPathBuffer = 256;
} // namespace

std::string ReadSbwinText(const char* section, const std::string& key) {
    char buffer[kPathBuffer] = {};
    const uint32_t copied =
        platform::GetPrivateProfileString(section, key.c_str(), "", buffer, kPathBuffer, kSbwinFile);
    // Builds the string from the reported length, limited to 255 so that it stays inside the
    // buffer with its terminating zero.
    return std::string(buffer, copied < kPathBuffer ? copied : kPathBuffer - 1);
}

int32_t ReadSbwinInt(const char* section, const char* key, int32_t def) {
    return platform::GetPrivateProfileInt(section, key, def, kSbwinFile);
}

void WriteSbwinText(const char* section, const std::string& key, const std::string& value) {
    platform::WritePrivateProfileString(section, key.c_str(), value.c_str(), kSbwinFile);
}

} // namespace talmiron
