// The exports of libtalmiron.so with DOS paths, as the program calls them: a drive of DRIVES.INI
// maps to a scratch folder, and names match the host files without regard to case.
#include "lib/exports/talmiron.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(SoundfontExports, WorkOnDosPathsThroughTheDriveMap) {
    ScratchFolder folder;
    const auto sounds = folder.Path() / "dos" / "sounds";
    std::filesystem::create_directories(sounds);
    const std::string drives = "[Drives]\r\nD=" + (folder.Path() / "dos").string() + "\r\n";
    WriteBytes(folder.Path() / "windows" / "DRIVES.INI", Bytes(drives.begin(), drives.end()));
    SbkBuilder().AddPreset("Organ", 19).SetInfo("ICMT", "Pipes").WriteTo(sounds / "bank.sbk");
    WriteBytes(sounds / "piano.wav", BuildWav({.channels = 1, .sampleRate = 22050}, Pcm16({1, 2, 3, 4})));

    std::vector<uint8_t> buffer(6350, 0);
    ASSERT_EQ(AWEGETSBKINSTRUMENTS("D:\\SOUNDS\\BANK.SBK", buffer.data(), 6350), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "Organ");
    EXPECT_EQ(buffer[20], 19);
    ASSERT_EQ(AWEGETSBKINFO("D:\\SOUNDS\\BANK.SBK", "ICMT", buffer.data(), 2048), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "Pipes");
    EXPECT_EQ(AWEGETSBKINSTRUMENTS("D:\\SOUNDS\\MISSING.SBK", buffer.data(), 6350), 1u);

    EXPECT_EQ(AWETESTWAVEFILE("D:\\SOUNDS\\PIANO.WAV", 5), 1);
    EXPECT_EQ(AWETESTWAVEFILE("D:\\SOUNDS\\PIANO.WAV", 1), 0);

    AWESETGENTABLE(-1, 0);
    AWESETGENTABLE(48, 20);
    ASSERT_EQ(AWEWRITESBK("D:\\TEMP.TMP", "D:\\SOUNDS\\PIANO.WAV", "PIANO.WAV", 9), 0);
    AWESETGENTABLE(-1, 0);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "dos" / "TEMP.TMP"));
    ASSERT_EQ(AWEGETSBKINSTRUMENTS("D:\\TEMP.TMP", buffer.data(), 6350), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "PIANO.WAV");
    EXPECT_EQ(AWEWRITESBK("Q:\\NO\\DRIVE.TMP", "D:\\SOUNDS\\PIANO.WAV", "PIANO.WAV", 9), 1);
}

// Debian's MuseScore SF3 font, where installed: its "sdta" list lacks its pad byte, and its
// presets are still listed and named through the export the browser uses.
TEST(SoundfontExports, ListTheInstalledCompressedSoundFont) {
    const char* font = "Z:\\usr\\share\\sounds\\sf3\\MuseScore_General_Lite.sf3";
    if (!std::filesystem::exists("/usr/share/sounds/sf3/MuseScore_General_Lite.sf3")) {
        GTEST_SKIP() << "musescore-general-soundfont-small is not installed";
    }
    ScratchFolder folder;
    std::vector<uint8_t> buffer(1 << 20, 0);
    ASSERT_EQ(AWEGETSBKINSTRUMENTS(font, buffer.data(), static_cast<uint32_t>(buffer.size())), 0u);
    EXPECT_GE(std::string(reinterpret_cast<const char*>(buffer.data())).size(), 4u) << "the first preset is named";
    ASSERT_EQ(AWEGETSBKINFO(font, "INAM", buffer.data(), 2048), 0u);
    EXPECT_FALSE(std::string(reinterpret_cast<const char*>(buffer.data())).empty());
}
