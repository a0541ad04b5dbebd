#pragma once
// A TALMIRON started with the recording manager as its module loader, in a Windows directory of
// its own.
#include "lib/manager/manager_binding.h"
#include "platform/profile.h"
#include "tests/lib/manager/recording_manager.h"
#include "tests/lib/manager/temporary_home.h"

#include <gtest/gtest.h>
#include <string>

namespace synthtest {

inline constexpr const char* kAbsent = "<absent>";

// The SBWIN.INI value, or kAbsent when the key is not there.
inline std::string Sbwin(const char* section, const char* key) {
    char buffer[256] = {};
    platform::GetPrivateProfileString(section, key, kAbsent, buffer, sizeof buffer, "SBWIN.INI");
    return buffer;
}

inline void SetSbwin(const char* section, const char* key, const char* value) {
    platform::WritePrivateProfileString(section, key, value, "SBWIN.INI");
}

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        talmiron::SetModuleLoader(&manager);
        talmiron::StartLibrary();
    }
    void TearDown() override {
        talmiron::ExitLibrary();
        talmiron::SetModuleLoader(nullptr);
    }

    TemporaryHome home;
    RecordingManager manager;
};

} // namespace synthtest
