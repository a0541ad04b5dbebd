// kestravo --export-sf2 BANK.AWB OUT.SF2, run as a user runs it from a shell: a bank of SBK presets
// and a WAV entry becomes one SoundFont 2 file that FluidSynth plays at every slot, the WAV at its
// pitch; an entry whose file is missing is named and left out.
#include "child_process.h"
#include "fluid_player.h"
#include "sbk_builder.h"
#include "sound_measures.h"
#include "wav_builder.h"

#include <QTemporaryDir>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ExportCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        home = scratch.path().toStdString();
        fs::create_directories(home / "windows");
        fs::create_directories(home / "SND");
        testsupport::SbkBuilder()
            .AddSoundingPreset("Piano", 0, 0, testsupport::SineCycles(8000, 0.01))
            .AddSoundingPreset("Strings", 48, 0, testsupport::SineCycles(8000, 0.02))
            .WriteTo(home / "SND" / "BANK.SBK");
        std::vector<int16_t> sine(44100);
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] =
                static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / 44100));
        testsupport::WriteBytes(
            home / "SND" / "SINE.WAV",
            testsupport::BuildWav({.channels = 1, .sampleRate = 44100}, testsupport::Pcm16(sine)));
    }

    // The program next to this test, in a home of its own (drive C:); its exit status.
    int Export(const std::string& bank, const std::string& out) {
        const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "kestravo";
        const fs::path errors = home / "errors.txt";
        const auto status = testsupport::RunInChild(
            [&] {
                ::setenv("HOME", home.c_str(), 1);
                ::setenv("WINDIR", (home / "windows").c_str(), 1);
                ::unsetenv("KESTRAVO_HOME");
                const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2(fd, 2);
                ::execl(program.c_str(), program.c_str(), "--export-sf2", bank.c_str(), out.c_str(),
                        static_cast<char*>(nullptr));
                return 127;
            },
            std::chrono::seconds(60));
        said = ReadFile(errors);
        return status.value_or(-1);
    }

    QTemporaryDir scratch;
    fs::path home;
    std::string said;
};

TEST_F(ExportCommandLine, ABankBecomesOneSoundFontThatPlaysEverySlot) {
    std::ofstream(home / "SND" / "SONG.AWB", std::ios::binary)
        << "[AWE]\r\nBank=0\r\n[Instrument-List]\r\n"
           "Instrument1=000:001 - C:\\SND\\BANK.SBK/Piano [000]\r\n"
           "Instrument2=001:001 - C:\\SND\\BANK.SBK/Strings [048]\r\n"
           "Instrument3=002:003 - C:\\SND\\SINE.WAV/44 KHz - Mono [001]\r\n"
           "Instrument4=003:003 - C:\\SND\\GONE.SBK/Gone [000]\r\n";

    EXPECT_EQ(Export((home / "SND" / "SONG.AWB").string(), (home / "SONG.SF2").string()), 1) << said;
    EXPECT_NE(said.find("C:\\SND\\GONE.SBK"), std::string::npos) << said;

    testsupport::FluidPlayer player(44100);
    const int font = player.Load((home / "SONG.SF2").string());
    ASSERT_NE(font, FLUID_FAILED) << said;
    struct Slot {
        int bank, program;
    };
    for (const Slot slot : {Slot{1, 0}, Slot{1, 1}, Slot{3, 2}}) {
        ASSERT_TRUE(player.Select(font, slot.bank, slot.program)) << slot.bank << ":" << slot.program;
        EXPECT_GT(testsupport::Energy(player.Play(60, 0.05)), 1e-3) << slot.bank << ":" << slot.program;
    }
    EXPECT_FALSE(player.Select(font, 3, 3)) << "the missing entry is left out";
    ASSERT_TRUE(player.Select(font, 3, 2));
    EXPECT_NEAR(testsupport::Frequency(player.Play(60, 0.4), 44100), 440.0, 2.0);
}

TEST_F(ExportCommandLine, WithEveryFileThereItEndsWellAndWithoutABankItWritesNothing) {
    std::ofstream(home / "SND" / "ONE.AWB", std::ios::binary)
        << "[Instrument-List]\r\nInstrument1=000:000 - C:\\SND\\BANK.SBK/Piano [000]\r\n";
    EXPECT_EQ(Export("C:\\SND\\ONE.AWB", "C:\\ONE.SF2"), 0) << said;
    EXPECT_TRUE(fs::exists(home / "ONE.SF2"));

    EXPECT_EQ(Export("C:\\SND\\NONE.AWB", "C:\\NONE.SF2"), 2) << said;
    EXPECT_NE(said.find("File does not exist !"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(home / "NONE.SF2"));
    EXPECT_EQ(Export("C:\\SND\\ONE.AWB", ""), 2);
}

} // namespace
