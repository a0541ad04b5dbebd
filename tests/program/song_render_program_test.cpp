// kestravo --render BANK.AWB SONG.MID OUT.WAV and the running card: notes played through a freshly
// started program's card after an upload of the bank, while the card records (SBWIN.INI "AWE32"
// "Audio=file:"), are rendered offline at the frames where the card took them; each note of the
// offline file is, sample for sample, what the card recorded. The command line's exit codes, its FLAC output,
// the bank's effect types, and a render that leaves the running card alone.
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "platform/midi.h"
#include "tests/support/child_process.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/smf_builder.h"
#include "tests/support/wait_until.h"
#include "tests/support/wav_builder.h"

#include <QAction>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::Short;

constexpr int kRate = 44100;
constexpr size_t kCompared = kRate / 4;      // frames of each note compared, from its first sound
constexpr size_t kSilentFrames = kRate / 10; // a run of silent frames ends a note's sound

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Interleaved stereo 16-bit frames of a WAV or FLAC file; empty when it cannot be read.
std::vector<int16_t> Frames(const fs::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr || info.channels != 2) {
        if (file != nullptr)
            sf_close(file);
        return {};
    }
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) * 2);
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

// The frames recorded so far of a WAV file being written (its sizes are not final yet).
size_t RecordedFrames(const fs::path& path) {
    const std::string bytes = ReadText(path);
    const size_t data = bytes.find("data");
    return data == std::string::npos ? 0 : (bytes.size() - data - 8) / 4;
}
std::vector<int16_t> Recorded(const fs::path& path) {
    const std::string bytes = ReadText(path);
    const size_t data = bytes.find("data");
    std::vector<int16_t> samples;
    for (size_t at = data == std::string::npos ? bytes.size() : data + 8; at + 2 <= bytes.size(); at += 2)
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8));
    return samples;
}

// Below the last bit: the card's idle output is a few millionths below zero, written as -1.
bool Silent(const std::vector<int16_t>& samples, size_t frame) {
    return std::abs(samples[2 * frame]) <= 1 && std::abs(samples[2 * frame + 1]) <= 1;
}
bool EndsInSilence(const std::vector<int16_t>& samples, size_t since) {
    const size_t frames = samples.size() / 2;
    if (frames < since + kSilentFrames)
        return false;
    for (size_t frame = frames - kSilentFrames; frame < frames; ++frame)
        if (!Silent(samples, frame))
            return false;
    return true;
}

// One note of the song: the slot it plays, the key and its sends into the reverb and the chorus.
struct Note {
    uint8_t channel, bank, program, key, sends;
};
// The bank's slots, bank 1 (an SBK preset) and bank 3 (a WAV entry), and bank 0's General MIDI font,
// whose presets also send into the effects themselves: a piano and strings sending fully, a snare.
constexpr Note kNotes[] = {{0, 1, 0, 60, 0},   {1, 3, 2, 69, 0},    {2, 1, 0, 72, 127}, {3, 3, 2, 57, 127},
                           {4, 0, 0, 64, 127}, {5, 0, 48, 60, 127}, {9, 0, 0, 38, 0}};
constexpr uint32_t kNoteEvery = 3000, kHeld = 500; // milliseconds

std::vector<uint32_t> SetUpMessages(const Note& note) {
    return {Short(0xB0 | note.channel, 0, note.bank), Short(0xC0 | note.channel, note.program),
            Short(0xB0 | note.channel, 91, note.sends), Short(0xB0 | note.channel, 93, note.sends)};
}
uint32_t NoteOn(const Note& note) {
    return Short(0x90 | note.channel, note.key, 110);
}
uint32_t NoteOff(const Note& note) {
    return Short(0x80 | note.channel, note.key, 0);
}

// The render sends an event of millisecond m after the sound up to frame round(m * 44.1) and the
// engine takes it at the start of its next block of 64 frames: the millisecond whose event lands at
// the block that starts at `frame`.
uint32_t MillisecondLandingAt(size_t frame) {
    const auto lands = [](uint32_t ms) {
        const auto until = static_cast<size_t>(std::llround(ms * (kRate / 1000.0)));
        return (until + 63) / 64 * 64;
    };
    auto ms = static_cast<uint32_t>(static_cast<double>(frame) / (kRate / 1000.0));
    while (ms > 0 && lands(ms) > frame)
        --ms;
    while (lands(ms) < frame)
        ++ms;
    return ms;
}

class SongRender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        home = scratch.path().toStdString();
        ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(scratch.path()), QString());
        fs::create_directories(home / "SND");
        qputenv("KESTRAVO_GM_SOUNDFONT", "/usr/share/sounds/sf2/TimGM6mb.sf2");
        testsupport::SbkBuilder()
            .AddSoundingPreset("Piano", 0, 0, testsupport::SineCycles(8000, 0.01))
            .WriteTo(home / "SND" / "BANK.SBK");
        std::vector<int16_t> sine(kRate);
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] =
                static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / kRate));
        testsupport::WriteBytes(
            home / "SND" / "A440.WAV",
            testsupport::BuildWav({.channels = 1, .sampleRate = kRate}, testsupport::Pcm16(sine)));
        WriteBank("SONG.AWB", "Reverb=4\r\nChorus=2\r\n", "");
        testsupport::SmfBuilder song;
        for (size_t i = 0; i < std::size(kNotes); ++i) {
            const auto start = static_cast<uint32_t>(500 + i * kNoteEvery);
            for (const uint32_t message : SetUpMessages(kNotes[i]))
                song.At(start - 100, message);
            song.At(start, NoteOn(kNotes[i])).At(start + kHeld, NoteOff(kNotes[i]));
        }
        song.WriteTo(home / "SND" / "SONG.MID");
    }
    void WriteBank(const std::string& name, const std::string& effects, const std::string& more) {
        std::ofstream(home / "SND" / name, std::ios::binary)
            << "[AWE]\r\n"
            << effects << "[Instrument-List]\r\n"
            << "Instrument1=000:001 - C:\\SND\\BANK.SBK/Piano [000]\r\n"
               "Instrument2=002:003 - C:\\SND\\A440.WAV/44 KHz - Mono [001]\r\n"
            << more;
    }
    // `kestravo --render ...` as a user runs it from a shell: its exit status, its error output in `said`.
    int Render(const std::string& bank, const std::string& song, const std::string& out) {
        const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "kestravo";
        const fs::path errors = home / "errors.txt";
        const auto status = testsupport::RunInChild(
            [&] {
                const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2(fd, 2);
                ::execl(program.c_str(), program.c_str(), "--render", bank.c_str(), song.c_str(), out.c_str(),
                        static_cast<char*>(nullptr));
                return 127;
            },
            testsupport::kConditionLimit);
        said = ReadText(errors);
        return status.value_or(-1);
    }

    QTemporaryDir scratch;
    fs::path home;
    std::string said;
};

class SilentPrompts : public kestravo::ui::UnattendedPrompts {
public:
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// The card is started afresh and records from its first frame, as the render starts from a fresh
// card; the card starts with the bank's effect types (SBWIN.INI), so the bank's load changes
// nothing of them. The song is then made of the events at the frames where the card took them, and
// rendered: every note, bank 0's with its modulated chorus and reverb included, is sample for sample
// what the card recorded.
TEST_F(SongRender, EveryNoteOfTheRenderIsWhatAFreshlyStartedCardRecordsForTheSameEvents) {
    const fs::path recording = home / "CARD.WAV";
    std::ofstream(home / "windows" / "SBWIN.INI", std::ios::binary)
        << "[AWE32]\r\nAudio=file:" << recording.string() << "\r\nType Variations=4 2\r\n";
    struct Sent {
        size_t on, off; // frames recorded before the note on and before the note off were sent
    };
    std::vector<Sent> sent;
    SilentPrompts prompts;
    {
        kestravo::ui::ProgramSession session(prompts);
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.Start({QString::fromStdString((home / "SND" / "SONG.AWB").string())}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
        kestravo::ui::MainWindow& window = session.window();
        QAction* upload = window.findChild<QAction*>("poplstBank(0)");
        ASSERT_NE(upload, nullptr);
        window.RecomputeMenuStates();
        upload->trigger();
        ASSERT_TRUE(prompts.shown.empty()) << prompts.shown.front();
        uint16_t card = 0;
        ASSERT_EQ(platform::MidiOutOpen(platform::kMidiMapper, &card), 0u);
        const auto processEvents = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
        for (const Note& note : kNotes) {
            // The effects' tails of the note before have faded far below the last bit.
            EXPECT_TRUE(testsupport::WaitUntil(
                [&] {
                    const std::vector<int16_t> so = Recorded(recording);
                    return so.size() / 2 >= 5 * kSilentFrames &&
                           EndsInSilence(so, so.size() / 2 - 5 * kSilentFrames);
                },
                testsupport::kConditionLimit, processEvents));
            for (const uint32_t message : SetUpMessages(note))
                platform::MidiOutShortMsg(card, message);
            const size_t on = RecordedFrames(recording);
            platform::MidiOutShortMsg(card, NoteOn(note));
            EXPECT_TRUE(
                testsupport::WaitUntil([&] { return RecordedFrames(recording) >= on + 2 * kCompared; },
                                       testsupport::kConditionLimit, processEvents));
            const size_t off = RecordedFrames(recording);
            platform::MidiOutShortMsg(card, NoteOff(note));
            sent.push_back({on, off});
        }
        platform::MidiOutClose(card);
        EXPECT_TRUE(window.close());
    } // the program ends: the card completes its recording
    const std::vector<int16_t> live = Frames(recording);
    // Each note's first sound: the first sounding frame from where the card stood when it was sent
    // (a slow attack may pause below the last bit, so runs of silence do not tell the notes apart).
    const auto onsetsOf = [&sent](const std::vector<int16_t>& samples) {
        std::vector<size_t> onsets;
        for (const Sent& note : sent) {
            size_t frame = note.on;
            while (frame < samples.size() / 2 && Silent(samples, frame))
                ++frame;
            onsets.push_back(frame);
        }
        return onsets;
    };
    const std::vector<size_t> liveOnsets = onsetsOf(live);
    for (size_t n = 0; n < std::size(kNotes); ++n)
        ASSERT_LT(liveOnsets[n], n + 1 < sent.size() ? sent[n + 1].on : live.size() / 2)
            << "note " << n << " is silent";

    // The same events at the blocks where the card took them: a note at the block of its first sound,
    // its release at the block after the frames recorded when it was sent.
    testsupport::SmfBuilder song;
    for (size_t n = 0; n < std::size(kNotes); ++n) {
        const uint32_t on = MillisecondLandingAt(liveOnsets[n] / 64 * 64);
        for (const uint32_t message : SetUpMessages(kNotes[n]))
            song.At(on - 50, message);
        song.At(on, NoteOn(kNotes[n]))
            .At(MillisecondLandingAt((sent[n].off + 63) / 64 * 64), NoteOff(kNotes[n]));
    }
    song.WriteTo(home / "SND" / "LIVE.MID");
    ASSERT_EQ(Render("C:\\SND\\SONG.AWB", "C:\\SND\\LIVE.MID", "C:\\OFFLINE.WAV"), 0) << said;
    const std::vector<int16_t> offline = Frames(home / "OFFLINE.WAV");
    EXPECT_EQ(onsetsOf(offline), liveOnsets) << "the render's notes start where the card's did";
    for (size_t n = 0; n < std::size(kNotes); ++n) {
        ASSERT_LE(liveOnsets[n] + kCompared, std::min(live.size(), offline.size()) / 2);
        int largest = 0;
        size_t where = 0;
        for (size_t i = 0; i < 2 * kCompared; ++i) {
            const int difference = std::abs(offline[2 * liveOnsets[n] + i] - live[2 * liveOnsets[n] + i]);
            if (difference > largest) {
                largest = difference;
                where = i / 2;
            }
        }
        EXPECT_LE(largest, 1) << "note " << n << " (bank " << int(kNotes[n].bank) << ", program "
                              << int(kNotes[n].program) << ") differs by " << largest << " at frame "
                              << where;
    }
}

struct CommandCase {
    const char* name;
    const char* bank;
    const char* song;
    const char* out;
    int status;
    const char* said; // a part of the error output
    bool written;
};

TEST_F(SongRender, TheCommandLineSaysWhatWasLeftOutAndWritesNothingWithoutASong) {
    WriteBank("GONE.AWB", "", "Instrument3=003:003 - C:\\SND\\GONE.SBK/Gone [000]\r\n");
    const CommandCase cases[] = {
        {"every entry", "C:\\SND\\SONG.AWB", "C:\\SND\\SONG.MID", "C:\\A.WAV", 0, "times as fast as it plays",
         true},
        {"a missing file", "C:\\SND\\GONE.AWB", "C:\\SND\\SONG.MID", "C:\\B.WAV", 1, "C:\\SND\\GONE.SBK",
         true},
        {"no bank", "C:\\SND\\NONE.AWB", "C:\\SND\\SONG.MID", "C:\\C.WAV", 2, "File does not exist !", false},
        {"no song", "C:\\SND\\SONG.AWB", "C:\\SND\\NONE.MID", "C:\\D.WAV", 2, "C:\\SND\\NONE.MID", false},
        {"no MIDI file", "C:\\SND\\SONG.AWB", "C:\\SND\\A440.WAV", "C:\\E.WAV", 2, "no MIDI file", false},
        {"the song as output", "C:\\SND\\SONG.AWB", "C:\\SND\\SONG.MID", "C:\\SND\\SONG.MID", 2,
         "one of the files the render reads", true},
        {"a folder as output", "C:\\SND\\SONG.AWB", "C:\\SND\\SONG.MID", "C:\\SND", 2, "could not be written",
         true},
    };
    const std::string song = ReadText(home / "SND" / "SONG.MID");
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Render(c.bank, c.song, c.out), c.status) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        std::string host = std::string(c.out).substr(3);
        std::replace(host.begin(), host.end(), '\\', '/');
        EXPECT_EQ(fs::exists(home / host), c.written);
    }
    EXPECT_EQ(ReadText(home / "SND" / "SONG.MID"), song);
}

TEST_F(SongRender, AFlacFileHoldsTheSameSoundAsTheWavFile) {
    ASSERT_EQ(Render("C:\\SND\\SONG.AWB", "C:\\SND\\SONG.MID", "C:\\SONG.WAV"), 0) << said;
    ASSERT_EQ(Render("C:\\SND\\SONG.AWB", "C:\\SND\\SONG.MID", "C:\\SONG.FLAC"), 0) << said;
    EXPECT_EQ(ReadText(home / "SONG.FLAC").substr(0, 4), "fLaC");
    const std::vector<int16_t> wav = Frames(home / "SONG.WAV");
    EXPECT_GT(wav.size(), static_cast<size_t>(2 * kRate * 10)) << "the song's ten seconds";
    EXPECT_EQ(Frames(home / "SONG.FLAC"), wav);
}

// The energy of the left channel after the last note was released: the effects' tails.
double TailEnergy(const std::vector<int16_t>& samples, size_t from) {
    double energy = 0;
    for (size_t i = 2 * from; i < samples.size(); i += 2)
        energy += static_cast<double>(samples[i]) * samples[i];
    return energy;
}

// A user bank loaded whole sounds in the render as the same preset loaded into a slot does; a user
// bank whose file is gone is named and left out.
TEST_F(SongRender, TheBanksUserBanksLoadedWholeAreRendered) {
    testsupport::SbkBuilder()
        .AddSoundingPreset("Whole", 0, 0, testsupport::SineCycles(6000, 0.01))
        .WriteTo(home / "SND" / "WHOLE.SBK");
    testsupport::SmfBuilder song;
    song.At(0, Short(0xB0, 0, 4)).At(0, Short(0xC0, 0)).At(0, Short(0xB0, 91, 0)).At(0, Short(0xB0, 93, 0));
    song.At(20, Short(0x90, 60, 110)).At(400, Short(0x80, 60, 0));
    song.WriteTo(home / "SND" / "FOUR.MID");
    const auto write = [&](const std::string& name, const std::string& lines) {
        std::ofstream(home / "SND" / name, std::ios::binary) << "[AWE]\r\n" << lines;
    };
    write("USER.AWB", "[UserBanks]\r\nUser1=004 - C:\\SND\\WHOLE.SBK\r\n[Instrument-List]\r\n");
    write("SLOT.AWB", "[Instrument-List]\r\nInstrument1=000:004 - C:\\SND\\WHOLE.SBK/Whole [000]\r\n");
    write("NONE.AWB", "[Instrument-List]\r\n");
    write("GONE.AWB", "[UserBanks]\r\nUser1=004 - C:\\SND\\GONE.SBK\r\n[Instrument-List]\r\n");
    ASSERT_EQ(Render("C:\\SND\\USER.AWB", "C:\\SND\\FOUR.MID", "C:\\USER.WAV"), 0) << said;
    ASSERT_EQ(Render("C:\\SND\\SLOT.AWB", "C:\\SND\\FOUR.MID", "C:\\SLOT.WAV"), 0) << said;
    ASSERT_EQ(Render("C:\\SND\\NONE.AWB", "C:\\SND\\FOUR.MID", "C:\\NONE.WAV"), 0) << said;
    const std::vector<int16_t> user = Frames(home / "USER.WAV");
    EXPECT_GT(TailEnergy(user, 0), 10 * TailEnergy(Frames(home / "NONE.WAV"), 0) + 1e6)
        << "the user bank is silent";
    EXPECT_EQ(user, Frames(home / "SLOT.WAV"));
    EXPECT_EQ(Render("C:\\SND\\GONE.AWB", "C:\\SND\\FOUR.MID", "C:\\GONE.WAV"), 1) << said;
    EXPECT_NE(said.find("C:\\SND\\GONE.SBK"), std::string::npos) << said;
}

TEST_F(SongRender, TheBanksReverbTypeIsHeardAndTheRunningCardIsLeftAlone) {
    const std::string recording = "the recording of a running program";
    std::ofstream(home / "REC.WAV", std::ios::binary) << recording;
    std::ofstream(home / "windows" / "SBWIN.INI", std::ios::binary)
        << "[AWE32]\r\nAudio=file:" << (home / "REC.WAV").string() << "\r\n";
    testsupport::SmfBuilder wet;
    wet.At(0, Short(0xB0, 0, 1)).At(0, Short(0xC0, 0)).At(0, Short(0xB0, 91, 127));
    wet.At(10, Short(0x90, 60, 120)).At(300, Short(0x80, 60, 0));
    wet.WriteTo(home / "SND" / "WET.MID");
    struct Type {
        const char* bank;
        const char* effects;
    };
    std::vector<double> tails;
    for (const Type type : {Type{"ROOM.AWB", "Reverb=0\r\n"}, Type{"HALL.AWB", "Reverb=4\r\n"},
                            Type{"HALL2.AWB", "Reverb=4\r\n"}}) {
        WriteBank(type.bank, type.effects, "");
        ASSERT_EQ(Render(std::string("C:\\SND\\") + type.bank, "C:\\SND\\WET.MID", "C:\\WET.WAV"), 0) << said;
        EXPECT_EQ(said.find("KESTRAVO AWE32"), std::string::npos) << said;
        tails.push_back(TailEnergy(Frames(home / "WET.WAV"), kRate / 2));
    }
    EXPECT_GT(std::abs(tails[1] - tails[0]), 0.05 * tails[0]) << "the types sound alike";
    EXPECT_EQ(tails[1], tails[2]) << "a render is the same every time";
    EXPECT_EQ(ReadText(home / "REC.WAV"), recording);
    EXPECT_FALSE(fs::exists(home / "windows" / "AWECARD.DAT")) << "the card's state was read or written";
}

} // namespace

namespace {

// The File menu's render, with the dialogs answered: the song, then the file to write.
class RenderPrompts : public SilentPrompts {
public:
    std::string song, out;
    std::vector<std::string> titles;
    std::optional<std::string> ChooseFileToOpen(const kestravo::FileDialogRequest& request) override {
        titles.push_back(request.title);
        return song;
    }
    std::optional<std::string> ChooseFileToSave(const kestravo::FileDialogRequest& request) override {
        titles.push_back(request.title);
        return out;
    }
};

TEST_F(SongRender, TheFileMenuRendersTheOpenBankAsTheCommandLineDoes) {
    ASSERT_EQ(Render("C:\\SND\\SONG.AWB", "C:\\SND\\SONG.MID", "C:\\SHELL.WAV"), 0) << said;
    RenderPrompts prompts;
    prompts.song = "C:\\SND\\SONG.MID";
    prompts.out = "C:\\MENU.WAV";
    {
        kestravo::ui::ProgramSession session(prompts);
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.Start({QString::fromStdString((home / "SND" / "SONG.AWB").string())}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
        QAction* render = session.window().findChild<QAction*>("mnuRenderSong");
        ASSERT_NE(render, nullptr);
        session.window().RecomputeMenuStates();
        ASSERT_TRUE(render->isEnabled());
        render->trigger();
        EXPECT_TRUE(
            testsupport::WaitUntil([&] { return !prompts.shown.empty(); }, testsupport::kConditionLimit,
                                   [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }));
        EXPECT_TRUE(session.window().close());
    }
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown.front().find("C:\\MENU.WAV is written."), std::string::npos)
        << prompts.shown.front();
    EXPECT_EQ(prompts.titles,
              (std::vector<std::string>{"Render Song through the Bank", "Save the rendered Song"}));
    const std::vector<int16_t> shell = Frames(home / "SHELL.WAV");
    const std::vector<int16_t> menu = Frames(home / "MENU.WAV");
    ASSERT_EQ(menu.size(), shell.size());
    int largest = 0;
    for (size_t i = 0; i < menu.size(); ++i)
        largest = std::max(largest, std::abs(menu[i] - shell[i]));
    EXPECT_LE(largest, 1) << "the same bank and song";
}

} // namespace

namespace {

// Ten minutes of eight channels playing a note every 50 milliseconds: a render that takes a while.
void WriteLongSong(const fs::path& path) {
    testsupport::SmfBuilder song;
    for (uint8_t channel = 0; channel < 8; ++channel)
        song.At(0, Short(0xC0 | channel, static_cast<uint8_t>(channel * 8)));
    for (uint32_t t = 0; t < 600000; t += 50)
        for (uint8_t channel = 0; channel < 8; ++channel) {
            const auto key = static_cast<uint8_t>(48 + (t / 50 + channel * 5) % 36);
            song.At(t, Short(0x90 | channel, key, 90)).At(t + 45, Short(0x80 | channel, key, 0));
        }
    song.WriteTo(path);
}

// The menu's render runs under a progress dialog while the window goes on answering: the dialog's
// value grows, a timer of the window's thread keeps firing; Cancel stops it and nothing is written;
// the next render runs to its end and says what it wrote.
TEST_F(SongRender, TheMenusRenderShowsItsProgressAndCancelWritesNothing) {
    WriteLongSong(home / "SND" / "LONG.MID");
    RenderPrompts prompts;
    prompts.song = "C:\\SND\\LONG.MID";
    prompts.out = "C:\\LONG.WAV";
    kestravo::ui::ProgramSession session(prompts);
    ASSERT_TRUE(session.ok()) << session.error();
    ASSERT_TRUE(session.Start({QString::fromStdString((home / "SND" / "SONG.AWB").string())}));
    ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
    QAction* render = session.window().findChild<QAction*>("mnuRenderSong");
    ASSERT_NE(render, nullptr);
    session.window().RecomputeMenuStates();
    const auto processEvents = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
    const auto before = [&] {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(home))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }();

    render->trigger(); // returns while the render runs
    QProgressDialog* dialog = session.window().findChild<QProgressDialog*>("dlgRenderSong");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dialog->value() > 50 && ticks > 5; },
                                       testsupport::kConditionLimit, processEvents))
        << "progress " << dialog->value() << ", the window's timer fired " << ticks << " times";
    const int seen = dialog->value();
    ASSERT_LT(seen, 1000) << "the render ended before it could be cancelled";
    QPushButton* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return session.window().findChild<QProgressDialog*>("dlgRenderSong") == nullptr; },
        testsupport::kConditionLimit,
        [] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }));
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    const auto after = [&] {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(home))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }();
    EXPECT_EQ(after, before) << "a cancelled render leaves no file behind";

    prompts.song = "C:\\SND\\SONG.MID";
    prompts.out = "C:\\AFTER.WAV";
    render->trigger(); // again, to the end
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !prompts.shown.empty(); }, testsupport::kConditionLimit,
                                       processEvents));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown.front().find("C:\\AFTER.WAV is written."), std::string::npos)
        << prompts.shown.front();
    EXPECT_GT(Frames(home / "AFTER.WAV").size(), static_cast<size_t>(2 * kRate * 10));
    EXPECT_TRUE(session.window().close());
}

// A user bank the bank panel loaded whole into the running card is in the menu's render, as the
// command line renders the same bank recorded in a bank file.
TEST_F(SongRender, TheMenusRenderPlaysTheUserBanksTheBankPanelLoaded) {
    testsupport::SbkBuilder()
        .AddSoundingPreset("Whole", 0, 0, testsupport::SineCycles(6000, 0.01))
        .WriteTo(home / "SND" / "WHOLE.SBK");
    testsupport::SmfBuilder song;
    song.At(0, Short(0xB0, 0, 4))
        .At(0, Short(0xC0, 0))
        .At(20, Short(0x90, 60, 110))
        .At(400, Short(0x80, 60, 0));
    song.WriteTo(home / "SND" / "FOUR.MID");
    std::ofstream(home / "SND" / "USER.AWB", std::ios::binary)
        << "[AWE]\r\n[UserBanks]\r\nUser1=004 - C:\\SND\\WHOLE.SBK\r\n[Instrument-List]\r\n";
    ASSERT_EQ(Render("C:\\SND\\USER.AWB", "C:\\SND\\FOUR.MID", "C:\\SHELL.WAV"), 0) << said;
    RenderPrompts prompts;
    prompts.song = "C:\\SND\\FOUR.MID";
    prompts.out = "C:\\MENU.WAV";
    {
        kestravo::ui::ProgramSession session(prompts);
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.Start({}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
        kestravo::Awe32Panel& banks = session.window().controller().awe32();
        banks.ChooseBank(4);
        banks.LoadSbkIntoBank("C:\\SND\\WHOLE.SBK");
        ASSERT_TRUE(prompts.shown.empty()) << prompts.shown.front();
        QAction* render = session.window().findChild<QAction*>("mnuRenderSong");
        ASSERT_NE(render, nullptr);
        session.window().RecomputeMenuStates();
        render->trigger();
        EXPECT_TRUE(
            testsupport::WaitUntil([&] { return !prompts.shown.empty(); }, testsupport::kConditionLimit,
                                   [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }));
        EXPECT_TRUE(session.window().close());
    }
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown.front().find("C:\\MENU.WAV is written."), std::string::npos)
        << prompts.shown.front();
    const std::vector<int16_t> menu = Frames(home / "MENU.WAV");
    EXPECT_GT(TailEnergy(menu, 0), 1e6) << "the user bank is silent";
    EXPECT_EQ(menu, Frames(home / "SHELL.WAV"));
}

// The window closed while a render runs: the program ends at once, without the file.
TEST_F(SongRender, ClosingTheWindowWhileTheMenuRendersEndsWithoutTheFile) {
    WriteLongSong(home / "SND" / "LONG.MID");
    RenderPrompts prompts;
    prompts.song = "C:\\SND\\LONG.MID";
    prompts.out = "C:\\LONG.WAV";
    {
        kestravo::ui::ProgramSession session(prompts);
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.Start({QString::fromStdString((home / "SND" / "SONG.AWB").string())}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
        QAction* render = session.window().findChild<QAction*>("mnuRenderSong");
        ASSERT_NE(render, nullptr);
        session.window().RecomputeMenuStates();
        render->trigger();
        QProgressDialog* dialog = session.window().findChild<QProgressDialog*>("dlgRenderSong");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(
            testsupport::WaitUntil([&] { return dialog->value() > 10; }, testsupport::kConditionLimit,
                                   [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }));
        EXPECT_TRUE(session.window().close());
    }
    EXPECT_FALSE(fs::exists(home / "LONG.WAV"));
}

} // namespace
