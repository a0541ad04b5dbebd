// kestravo --export-sf2 BANK.AWB OUT.SF2, run as a user runs it from a shell: a bank of SBK presets
// and a WAV entry becomes one SoundFont 2 file that FluidSynth plays at every slot, the WAV at its
// pitch, a 48 kHz FLAC entry at its own; an entry whose file is missing is named and left out.
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/soundfont_bank.h"
#include "tests/program/export_command.h"
#include "tests/support/audio_file_builder.h"
#include "tests/support/fluid_player.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/sound_measures.h"
#include "tests/support/wait_until.h"
#include "tests/support/wav_builder.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

namespace fs = std::filesystem;

// The file is read in binary mode, so CR LF pairs and sample bytes come back unchanged. A file
// that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets a fresh home with the sources its banks refer to: an SBK with two presets and a
// mono WAV. A test writes its own .AWB there, then runs the program with Export, which waits for
// the end, or with Start, which hands back the running child so that the test can signal or kill
// it.
class ExportCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        home = scratch.path().toStdString();
        fs::create_directories(home / "windows");
        fs::create_directories(home / "SND");
        // The presets sit at programs 0 and 48 of bank 0, which is what the "Piano [000]" and
        // "Strings [048]" in the bank files refer to.
        testsupport::SbkBuilder()
            .AddSoundingPreset("Piano", 0, 0, testsupport::SineCycles(8000, 0.01))
            .AddSoundingPreset("Strings", 48, 0, testsupport::SineCycles(8000, 0.02))
            .WriteTo(home / "SND" / "BANK.SBK");
        // One second of 440 Hz at 44100 frames per second; the first test measures this pitch
        // again in the exported font.
        std::vector<int16_t> sine(44100);
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] =
                static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / 44100));
        testsupport::WriteBytes(
            home / "SND" / "SINE.WAV",
            testsupport::BuildWav({.channels = 1, .sampleRate = 44100}, testsupport::Pcm16(sine)));
    }

    // The program next to this test, in a home of its own (drive C:), its temporary folder there.
    testsupport::Child Start(const std::string& bank, const std::string& out) {
        // /proc/self/exe resolves to the test binary, so the program is taken from the same build
        // whatever the working directory is.
        const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "kestravo";
        const fs::path errors = home / "errors.txt";
        fs::create_directories(home / "TEMP");
        // The environment is changed inside the child, so the test process and later runs keep
        // theirs. KESTRAVO_HOME is unset so that a value inherited from the shell cannot reach the
        // program.
        return testsupport::Child([=, this] {
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("WINDIR", (home / "windows").c_str(), 1);
            ::setenv("TEMP", (home / "TEMP").c_str(), 1);
            ::unsetenv("KESTRAVO_HOME");
            // Descriptor 2 is redirected before the exec, so the program inherits it. O_TRUNC
            // drops the messages of the run before, which keeps a search in the text from matching
            // an older run.
            const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            ::execl(program.c_str(), program.c_str(), "--export-sf2", bank.c_str(), out.c_str(),
                    static_cast<char*>(nullptr));
            // Reached only when execl fails. 127 differs from 0, 1 and 2, the statuses the tests
            // expect of the program itself.
            return 127;
        });
    }
    // Its exit status.
    int Export(const std::string& bank, const std::string& out) {
        // The error text is read after the wait, when the program has written all of it. A result
        // of -1 means either that a signal ended the program or that it was still running at the
        // limit.
        testsupport::Child child = Start(bank, out);
        const auto status = child.Wait(testsupport::kConditionLimit);
        said = ReadFile(home / "errors.txt");
        return status.value_or(-1);
    }
    // Lists whatever lies directly in TEMP. Start creates that directory, and directory_iterator
    // throws when it is missing, so call this only after a Start or an Export.
    std::vector<fs::path> TemporaryFolders() const {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(home / "TEMP"))
            folders.push_back(entry.path());
        return folders;
    }

    // Owns the directory behind home and removes it with the test. The text in said belongs to the
    // latest Export; a bare Start leaves it unchanged.
    QTemporaryDir scratch;
    fs::path home;
    std::string said;
};

TEST_F(ExportCommandLine, ABankBecomesOneSoundFontThatPlaysEverySlot) {
    // A slot is written program:bank, so 002:003 is program 2 of bank 3, selected below as Slot{3,
    // 2}. The number in brackets is the preset within the source: Strings is preset 48 there but
    // lands at program 1 of bank 1.
    std::ofstream(home / "SND" / "SONG.AWB", std::ios::binary)
        << "[AWE]\r\nBank=0\r\n[Instrument-List]\r\n"
           "Instrument1=000:001 - C:\\SND\\BANK.SBK/Piano [000]\r\n"
           "Instrument2=001:001 - C:\\SND\\BANK.SBK/Strings [048]\r\n"
           "Instrument3=002:003 - C:\\SND\\SINE.WAV/44 KHz - Mono [001]\r\n"
           "Instrument4=003:003 - C:\\SND\\GONE.SBK/Gone [000]\r\n"
           "Instrument5=004:003 - C:\\SND\\SINE.FLAC/44 KHz - Mono [001]\r\n";
    // Rate and pitch both differ from the WAV's, so a mix-up shows: 48000 Hz samples played as
    // 44100 Hz would sound at 330 * 44100 / 48000, about 303 Hz, far outside the 2 Hz allowed
    // below.
    ASSERT_TRUE(
        testsupport::WriteAudioFile(home / "SND" / "SINE.FLAC", {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                                                                 .rate = 48000,
                                                                 .channels = 1,
                                                                 .seconds = 1.0,
                                                                 .hertz = 330.0}));

    // Status 1 means that the font was written but an entry was left out, here the one for
    // GONE.SBK; the checks below still load the file.
    EXPECT_EQ(Export((home / "SND" / "SONG.AWB").string(), (home / "SONG.SF2").string()), 1) << said;
    EXPECT_NE(said.find("C:\\SND\\GONE.SBK"), std::string::npos) << said;

    testsupport::FluidPlayer player(44100);
    const int font = player.Load((home / "SONG.SF2").string());
    ASSERT_NE(font, FLUID_FAILED) << said;
    struct Slot {
        int bank, program;
    };
    // These are the four entries whose files exist. Energy only shows that a slot sounds; the
    // pitch is measured separately below with a longer note.
    for (const Slot slot : {Slot{1, 0}, Slot{1, 1}, Slot{3, 2}, Slot{3, 4}}) {
        ASSERT_TRUE(player.Select(font, slot.bank, slot.program)) << slot.bank << ":" << slot.program;
        EXPECT_GT(testsupport::Energy(player.Play(60, 0.05)), 1e-3) << slot.bank << ":" << slot.program;
    }
    EXPECT_FALSE(player.Select(font, 3, 3)) << "the missing entry is left out";
    ASSERT_TRUE(player.Select(font, 3, 2));
    // Key 60 has to give back the recorded pitch, so the export must make it the root key of a
    // wave entry.
    EXPECT_NEAR(testsupport::Frequency(player.Play(60, 0.4), 44100), 440.0, 2.0);
    ASSERT_TRUE(player.Select(font, 3, 4));
    EXPECT_NEAR(testsupport::Frequency(player.Play(60, 0.4), 44100), 330.0, 2.0);
    EXPECT_TRUE(TemporaryFolders().empty()) << "the FLAC entry's converted copy is gone";

    // The WAV entry's instrument carries the WAV file's name, not the conversion's own.
    soundfont::SoundFontBank bank;
    // The font is read again with the project's own reader, because the instrument names are not
    // visible through the player.
    const auto source = soundfont::FileSource::Open(home / "SONG.SF2");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(soundfont::ReadSoundFontBank(*source, bank), soundfont::SbkResult::Ok);
    std::vector<std::string> instruments;
    for (const auto& instrument : bank.instruments) {
        instruments.push_back(instrument.name.Text());
    }
    EXPECT_NE(std::find(instruments.begin(), instruments.end(), "SINE.WAV"), instruments.end());
    EXPECT_NE(std::find(instruments.begin(), instruments.end(), "SINE.FLAC"), instruments.end())
        << "named after the FLAC file, not its converted copy";
    EXPECT_EQ(std::find(instruments.begin(), instruments.end(), "Generated Instr."), instruments.end());
}

TEST_F(ExportCommandLine, WithEveryFileThereItEndsWellAndWithoutABankItWritesNothing) {
    std::ofstream(home / "SND" / "ONE.AWB", std::ios::binary)
        << "[Instrument-List]\r\nInstrument1=000:000 - C:\\SND\\BANK.SBK/Piano [000]\r\n";
    EXPECT_EQ(Export("C:\\SND\\ONE.AWB", "C:\\ONE.SF2"), 0) << said;
    EXPECT_TRUE(fs::exists(home / "ONE.SF2"));

    EXPECT_EQ(Export("C:\\SND\\NONE.AWB", "C:\\NONE.SF2"), 2) << said;
    EXPECT_NE(said.find("File does not exist !"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(home / "NONE.SF2"));
    // The bank is good here; the empty output name alone brings status 2.
    EXPECT_EQ(Export("C:\\SND\\ONE.AWB", ""), 2);
}

TEST_F(ExportCommandLine, AnExportLeavesTheCardAndItsRecordingAlone) {
    const std::string recording = "the recording of a running program";
    std::ofstream(home / "REC.WAV", std::ios::binary) << recording;
    // This setting makes the card record into REC.WAV, so an export that started the card would
    // replace the text stored there.
    std::ofstream(home / "windows" / "SBWIN.INI", std::ios::binary)
        << "[AWE32]\r\nAudio=file:" << (home / "REC.WAV").string() << "\r\n";
    std::ofstream(home / "SND" / "ONE.AWB", std::ios::binary)
        << "[Instrument-List]\r\nInstrument1=000:000 - C:\\SND\\BANK.SBK/Piano [000]\r\n";

    EXPECT_EQ(Export("C:\\SND\\ONE.AWB", "C:\\ONE.SF2"), 0) << said;
    EXPECT_EQ(ReadFile(home / "REC.WAV"), recording);
    EXPECT_FALSE(fs::exists(home / "windows" / "AWECARD.DAT")) << "the card's state was read or written";
    EXPECT_EQ(said.find("KESTRAVO AWE32"), std::string::npos) << said;
}

TEST_F(ExportCommandLine, AnOutputThatIsOneOfTheInputsIsRefusedAndLeftAsItWas) {
    std::ofstream(home / "SND" / "SONG.AWB", std::ios::binary)
        << "[Instrument-List]\r\nInstrument1=000:000 - C:\\SND\\BANK.SBK/Piano [000]\r\n"
           "Instrument2=000:001 - C:\\SND\\SINE.WAV/44 KHz - Mono [001]\r\n";
    // Both links give an input a second name. The symbolic link can be resolved to its target, but
    // a hard link has no other path to resolve to, so it is recognised only by the identity of the
    // file itself.
    fs::create_symlink(home / "SND" / "BANK.SBK", home / "LINK.SBK");
    fs::create_hard_link(home / "SND" / "SINE.WAV", home / "HARD.WAV");
    // Each output is a spelling of an input: the drive path, the same in lower case, the host
    // path, or a link. The file in sameAs must keep its bytes after the refusal.
    const struct {
        std::string output;
        fs::path sameAs;
    } cases[] = {
        {"C:\\SND\\SONG.AWB", home / "SND" / "SONG.AWB"},
        {"c:\\snd\\song.awb", home / "SND" / "SONG.AWB"},
        {(home / "SND" / "SONG.AWB").string(), home / "SND" / "SONG.AWB"},
        {"C:\\SND\\BANK.SBK", home / "SND" / "BANK.SBK"},
        {"C:\\LINK.SBK", home / "SND" / "BANK.SBK"},
        {"C:\\SND\\SINE.WAV", home / "SND" / "SINE.WAV"},
        {"C:\\HARD.WAV", home / "SND" / "SINE.WAV"},
    };
    for (const auto& c : cases) {
        const std::string before = ReadFile(c.sameAs);
        EXPECT_EQ(Export("C:\\SND\\SONG.AWB", c.output), 2) << c.output << ": " << said;
        EXPECT_NE(said.find("is one of the files the export reads"), std::string::npos) << c.output << ": " << said;
        EXPECT_EQ(ReadFile(c.sameAs), before) << c.output;
    }
    // The same bank exports with an unrelated output, which shows that the refusals above came
    // from the output name and not from the bank.
    EXPECT_EQ(Export("C:\\SND\\SONG.AWB", "C:\\SONG.SF2"), 0) << said;
}

// Sixty-four WAV entries of five seconds: the export converts them into its temporary folder for
// long enough to be ended while the folder is there.
void WriteLongWaveBank(const fs::path& home) {
    // 2 channels * 44100 frames * 5 seconds gives 441000 interleaved samples, or 882000 bytes of
    // sound for each entry to convert.
    std::vector<int16_t> stereo(2 * 44100 * 5);
    for (size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = static_cast<int16_t>(8000 * std::sin(0.05 * static_cast<double>(i)));
    testsupport::WriteBytes(home / "SND" / "LONG.WAV",
                            testsupport::BuildWav({.channels = 2, .sampleRate = 44100}, testsupport::Pcm16(stereo)));
    std::ofstream bank(home / "SND" / "LONG.AWB", std::ios::binary);
    bank << "[Instrument-List]\r\n";
    // The zeros pad the bank number to three digits: i = 9 gives Instrument10=000:009 and i = 10
    // gives Instrument11=000:010. The entries thus fill program 0 of banks 0 to 63. The padding
    // holds only while i stays below 100.
    for (int i = 0; i < 64; ++i)
        bank << "Instrument" << i + 1 << "=000:" << (i < 10 ? "00" : "0") << i
             << " - C:\\SND\\LONG.WAV/44 KHz - Stereo [000]\r\n";
}

TEST_F(ExportCommandLine, AnExportEndedByASignalLeavesNoTemporaryFolder) {
    WriteLongWaveBank(home);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        testsupport::Child child = Start("C:\\SND\\LONG.AWB", "C:\\LONG.SF2");
        // Waiting for the folder makes the signal arrive while there is something to clean up. The
        // folder seen is this run's own only if the round before left TEMP empty, which its last
        // check verifies.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !TemporaryFolders().empty(); })) << signal;
        ::kill(child.Pid(), signal);
        // The program must still die of the signal after cleaning up, not exit with a status of
        // its own. A run that outlasts the limit yields nullopt, which does not equal -1 and fails
        // too.
        EXPECT_EQ(child.Wait(testsupport::kConditionLimit), -1) << signal << ": ended by the signal";
        EXPECT_TRUE(TemporaryFolders().empty()) << signal;
    }
}

TEST_F(ExportCommandLine, TheFoldersOfAKilledExportGoAtTheNextStartThoseOfARunningOneStay) {
    WriteLongWaveBank(home);
    testsupport::Child killed = Start("C:\\SND\\LONG.AWB", "C:\\LONG.SF2");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !TemporaryFolders().empty(); }));
    // SIGKILL cannot be caught, so the export has no chance to remove its folder and only a later
    // start can.
    killed.Kill();
    const std::vector<fs::path> left = TemporaryFolders();
    ASSERT_EQ(left.size(), 1u) << "kill -9 leaves the folder";
    // The number in the folder name is the owner's process id. The test's own id is certain to
    // belong to a running process, so this folder must survive.
    const fs::path running = home / "TEMP" / ("kestravo-" + std::to_string(::getpid()) + "-Ab12Cd");
    fs::create_directories(running);
    const fs::path foreign = home / "TEMP" / "kestravo-Xy34Zw"; // not named by an owner: not ours to judge
    fs::create_directories(foreign);

    std::ofstream(home / "SND" / "ONE.AWB", std::ios::binary)
        << "[Instrument-List]\r\nInstrument1=000:000 - C:\\SND\\BANK.SBK/Piano [000]\r\n";
    // A short export is enough, since it is the start of another run that clears the folder of the
    // dead process.
    EXPECT_EQ(Export("C:\\SND\\ONE.AWB", "C:\\ONE.SF2"), 0) << said;
    EXPECT_FALSE(fs::exists(left.front()));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(foreign));
}

} // namespace
