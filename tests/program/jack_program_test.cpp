// The program on JACK, tried with clients that are not the program's: each case starts a JACK server
// of its own on the dummy driver. Another client plays notes into the card's port "KESTRAVO AWE32"
// and records the card's outputs; the bytes of "Copy SysEx to Clipboard" go to the SysEx driver's
// port "PENTORIX" as one event; the server stops and comes back while the program runs. And the
// first start on a machine where JACK is installed but no server runs: no server is started.
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/main_window.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "platform/profile.h"
#include "tests/support/jack/jack_test_client.h"
#include "tests/support/jack/private_jack_server.h"
#include "tests/support/sound_measures.h"
#include "tests/support/wait_until.h"
#include "tests/support/wav_builder.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

using kestravo::ui::ProgramSession;
using testsupport::JackTestClient;
using testsupport::PrivateJackServer;

constexpr const char* kCardMidi = "KESTRAVO AWE32:KESTRAVO AWE32";
constexpr const char* kCardLeft = "KESTRAVO AWE32:left";
constexpr const char* kCardRight = "KESTRAVO AWE32:right";
constexpr const char* kPentorix = "PENTORIX:PENTORIX";
constexpr const char* kDriverMissing =
    "The PENTORIX MIDI-Device is not installed!\nLook into help for instructions ?";

class RecordingPrompts : public kestravo::ui::UnattendedPrompts {
public:
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        shown.push_back(text);
        return false;
    }
    kestravo::Answer AskYesNoCancel(const std::string& text) override {
        shown.push_back(text);
        return kestravo::Answer::No;
    }
};

// What the process writes to stderr while it exists (the card's status lines among it).
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        file_ = std::tmpfile();
        ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::fclose(file_);
    }
    std::string Text() const {
        std::fflush(stderr);
        std::string text;
        char buffer[4096];
        const int fd = ::fileno(file_);
        for (off_t at = 0;;) {
            const ssize_t read = ::pread(fd, buffer, sizeof buffer, at);
            if (read <= 0)
                break;
            text.append(buffer, static_cast<size_t>(read));
            at += read;
        }
        return text;
    }
    bool Has(const std::string& piece) const { return Text().find(piece) != std::string::npos; }
    // The number of times the piece was written.
    int Count(const std::string& piece) const {
        const std::string text = Text();
        int count = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++count;
        return count;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

void ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool WaitFor(const std::function<bool()>& condition) {
    return testsupport::WaitUntil(condition, testsupport::kConditionLimit, ProcessEvents);
}

std::vector<int16_t> Sine(int frames, double hertz, int rate) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hertz * i / rate));
    return samples;
}

// The loud part of a recording from its first loud sample, past the attack: `frames` long, or empty
// when the recording holds no such stretch yet.
std::vector<float> LoudStretch(const std::vector<float>& sound, size_t frames, size_t attack) {
    size_t first = 0;
    while (first < sound.size() && std::fabs(sound[first]) < 0.01f)
        ++first;
    if (first + attack + frames > sound.size())
        return {};
    return std::vector<float>(sound.begin() + static_cast<long>(first + attack),
                              sound.begin() + static_cast<long>(first + attack + frames));
}

double MedianPitch(const std::vector<float>& sound, double rate) {
    constexpr size_t kWindow = 2048;
    std::vector<double> pitches;
    for (size_t at = 0; at + kWindow <= sound.size(); at += kWindow) {
        const std::vector<float> window(sound.begin() + static_cast<long>(at),
                                        sound.begin() + static_cast<long>(at + kWindow));
        pitches.push_back(testsupport::Pitch(window, rate, 200, 2000));
    }
    if (pitches.empty())
        return 0;
    std::nth_element(pitches.begin(), pitches.begin() + static_cast<long>(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

class ProgramOnJack : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = PrivateJackServer::Missing(); !missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
        // As a user's machine: the driver listens on every host transport there is.
        ASSERT_TRUE(platform::WritePrivateProfileString("Pentorix.drv", "Input", "host", "SYSTEM.INI"));
        root = QDir(home.path());
    }
    void WriteSbwin(const std::string& lines) {
        std::ofstream(root.filePath("windows/SBWIN.INI").toStdString(), std::ios::binary) << "[AWE32]\r\n" << lines;
    }
    void Start(const QStringList& arguments) {
        session.emplace(prompts);
        ASSERT_TRUE(session->ok()) << session->error();
        ASSERT_TRUE(session->Start(arguments));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session->window(), 10000));
    }
    kestravo::ui::MainWindow& window() { return session->window(); }

    QTemporaryDir home;
    QDir root;
    RecordingPrompts prompts;
    PrivateJackServer server; // before the program, so it outlives it; until Start() nobody runs it
    std::optional<ProgramSession> session;
};

// The server's rate, the WAV file's and the synthesizer's own (44100 Hz) need not agree: the pitch is
// the WAV's at any rate.
class ProgramOnJackAtRate : public ProgramOnJack, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ProgramOnJackAtRate, NotesFromAnotherClientSoundAtThePitchOfTheUploadedWavOnTheCardsOutputs) {
    server.SetSampleRate(GetParam());
    ASSERT_TRUE(server.Start());
    const int rate = 44100; // the WAV file's
    const int serverRate = static_cast<int>(server.SampleRate());
    ASSERT_TRUE(root.mkpath("SND"));
    testsupport::WriteBytes(root.filePath("SND/A440.WAV").toStdString(),
                            testsupport::BuildWav({.channels = 1, .sampleRate = static_cast<uint32_t>(rate)},
                                                  testsupport::Pcm16(Sine(2 * rate, 440, rate))));
    std::ofstream(root.filePath("SND/SONG.AWB").toStdString(), std::ios::binary)
        << "[AWE]\r\nBank=1\r\n[Instrument-List]\r\n"
           "Instrument1=000:001 - C:\\SND\\A440.WAV/44 KHz - Mono [001]\r\n";
    WriteSbwin("Audio=jack\r\n");
    StderrCapture output;
    Start({root.filePath("SND/SONG.AWB")});
    QAction* upload = window().findChild<QAction*>("poplstBank(0)");
    ASSERT_NE(upload, nullptr);
    window().RecomputeMenuStates();
    upload->trigger();
    ASSERT_TRUE(prompts.shown.empty()) << prompts.shown.front() << output.Text();

    JackTestClient player("sequencer", true, 0);
    JackTestClient recorder("recorder", false, 2);
    ASSERT_TRUE(player.Ok() && recorder.Ok());
    ASSERT_TRUE(WaitFor([&] { return player.HasPort(kCardMidi) && player.HasPort(kCardLeft); }));
    ASSERT_TRUE(player.Connect(player.Name() + ":midi_out", kCardMidi));
    ASSERT_TRUE(recorder.Connect(kCardLeft, recorder.Name() + ":in_1"));
    ASSERT_TRUE(recorder.Connect(kCardRight, recorder.Name() + ":in_2"));
    // On a busy machine the card's first join may miss the new server; it joins on its next try
    // and says so.
    EXPECT_TRUE(WaitFor([&] {
        return output.Has("KESTRAVO AWE32: Audio: JACK server \"" + server.Name() +
                          "\", client \"KESTRAVO AWE32\", outputs connected: left -> system:playback_1, right -> "
                          "system:playback_2");
    })) << output.Text();
    EXPECT_TRUE(WaitFor([&] { return output.Has("through the JACK MIDI port \"KESTRAVO AWE32:KESTRAVO AWE32\""); }))
        << output.Text();

    // Bank 1, program 0, the root key (60), played again until the upload is heard: the card says
    // nothing of when an upload plays, the recording does.
    player.Send({0xB0, 0x00, 0x01});
    player.Send({0xC0, 0x00});
    const size_t stretch = static_cast<size_t>(serverRate) / 4;
    const size_t attack = static_cast<size_t>(serverRate) / 20;
    std::vector<float> loud;
    size_t sentAt = 0; // recorded frames when the last note went out: the server's clock
    bool sent = false;
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<float> left = recorder.Recorded(0);
        loud = LoudStretch(left, stretch, attack);
        // Sent again only while nothing sounds: a note-off in a note that began to sound would cut
        // the stretch to be measured.
        const bool silent = std::none_of(left.begin(), left.end(), [](float v) { return std::fabs(v) >= 0.01f; });
        if (silent && (!sent || left.size() > sentAt + static_cast<size_t>(serverRate))) {
            player.Send({0x80, 60, 0});
            player.Send({0x90, 60, 100});
            sent = true;
            sentAt = left.size();
        }
        return !loud.empty();
    })) << "the note was never heard at the card's outputs";
    // A busy machine's server may skip or repeat a period (an xrun) while recording: the median of
    // the pitches of short windows is the sound's, whatever one glitch does to its window.
    EXPECT_NEAR(MedianPitch(loud, serverRate), 440.0, 2.0);
    EXPECT_FALSE(LoudStretch(recorder.Recorded(1), stretch, attack).empty()) << "the right output plays too";
    EXPECT_TRUE(window().close());
}

INSTANTIATE_TEST_SUITE_P(ServerRates, ProgramOnJackAtRate, ::testing::Values(44100u, 48000u));

TEST_F(ProgramOnJack, TheBytesOfCopySysExSentAsOneJackEventToPentorixSwitchTheBank) {
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(root.mkpath("BANKS"));
    for (const char* name : {"A.AWB", "B.AWB"})
        std::ofstream(root.filePath(QString("BANKS/") + name).toStdString(), std::ios::binary)
            << "[AWE]\r\nBank=0\r\n[Instrument-List]\r\n";
    WriteSbwin("Audio=none\r\n");
    Start({root.filePath("BANKS/B.AWB")});
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front() << ": the driver listens on JACK, no question";
    window().menus().Item("poplstBank(7)")->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    ASSERT_EQ(text.left(12), "F0 41 57 45 ") << text.toStdString();
    window().controller().bankFile().LoadBank("C:\\BANKS\\A.AWB");
    ASSERT_EQ(window().windowTitle(), "A.AWB - KESTRAVO V 2.49");

    std::vector<uint8_t> message;
    for (const QString& number : text.split(' ', Qt::SkipEmptyParts))
        message.push_back(static_cast<uint8_t>(number.toUInt(nullptr, 16)));
    JackTestClient sequencer("sequencer", true, 0);
    ASSERT_TRUE(sequencer.Ok());
    ASSERT_TRUE(WaitFor([&] { return sequencer.HasPort(kPentorix); }));
    ASSERT_TRUE(sequencer.Connect(sequencer.Name() + ":midi_out", kPentorix));
    const uint64_t connectedAt = sequencer.Periods();
    ASSERT_TRUE(WaitFor([&] { return sequencer.Periods() >= connectedAt + 2; })); // the connection carries
    // As a sequencer's looping switch track: the message again every 200 periods until it took.
    uint64_t sentAt = 0;
    ASSERT_TRUE(WaitFor([&] {
        if (sentAt == 0 || sequencer.Periods() > sentAt + 200) {
            sequencer.Send(message);
            sentAt = sequencer.Periods();
        }
        return window().model().state.currentBankFile == "C:\\BANKS\\B.AWB";
    })) << window().model().state.currentBankFile;
    EXPECT_EQ(window().windowTitle(), "B.AWB - KESTRAVO V 2.49");
    EXPECT_TRUE(window().close());
}

TEST_F(ProgramOnJack, TheServerStopsAndComesBackWhileTheProgramRunsAndThePortsGoWithTheProgram) {
    ASSERT_TRUE(server.Start());
    WriteSbwin("Audio=jack\r\n");
    StderrCapture output;
    Start({});
    ASSERT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    const auto ports = [] {
        JackTestClient look("look", false, 0);
        return look.Ports("KESTRAVO AWE32:.*|PENTORIX:.*");
    };
    const std::vector<std::string> all = {kCardMidi, kCardLeft, kCardRight, kPentorix};
    const auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_TRUE(WaitFor([&] { return sorted(ports()) == sorted(all); })) << "the ports are there";

    server.Stop();
    const std::string stopped = "KESTRAVO AWE32: Audio: none, the JACK server \"" + server.Name() +
                                "\" stopped; the card plays there again when it is back";
    ASSERT_TRUE(WaitFor([&] { return output.Has(stopped); })) << output.Text();
    EXPECT_TRUE(window().isVisible()) << "the program runs on";

    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(WaitFor([&] { return sorted(ports()) == sorted(all); })) << "the ports are back";
    const std::string connected = "KESTRAVO AWE32: Audio: JACK server \"" + server.Name() + "\", client \"KESTRAVO AWE32\"";
    ASSERT_TRUE(WaitFor([&] { return output.Count(connected) == 2; })) << output.Text();
    JackTestClient look("look", false, 0);
    EXPECT_TRUE(look.Ports("system:playback_1").size() == 1);

    EXPECT_TRUE(window().close());
    session.reset();
    EXPECT_EQ(ports(), std::vector<std::string>{}) << "the ports go with the program";
}

// A machine with JACK installed and no server running: the first start asks JACK whether a server
// runs and never starts one. The start command of JACK's autostart is a script here that leaves a
// mark, so any attempt to start a server shows, whatever jackd would have done.
TEST_F(ProgramOnJack, AFirstStartWithoutAServerStartsNoneAndSaysWhereItsSoundGoesInOneLine) {
    ::unsetenv("KESTRAVO_SOUND_LOG"); // the user did not ask for the sound libraries' messages
    const QString mark = root.filePath("SERVER-START-ATTEMPTED");
    const QString script = root.filePath("start-jackd");
    {
        std::ofstream(script.toStdString()) << "#!/bin/sh\ntouch '" << mark.toStdString() << "'\nexit 1\n";
        ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        std::ofstream(QDir(qEnvironmentVariable("HOME")).filePath(".jackdrc").toStdString()) << script.toStdString()
                                                                                             << "\n";
    }
    StderrCapture output;
    const auto started = std::chrono::steady_clock::now();
    session.emplace(prompts);
    ASSERT_TRUE(session->ok()) << session->error();
    ASSERT_TRUE(session->Start({}));
    ASSERT_TRUE(WaitFor([&] { return output.Has("KESTRAVO AWE32: Audio: "); })) << output.Text();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("seconds_to_the_audio_status", std::to_string(seconds));
    std::printf("the card's audio status %.3f s after the start\n", seconds);
    ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(window(), 10000));

    EXPECT_FALSE(QFile::exists(mark)) << "a JACK server was started";
    EXPECT_TRUE(output.Has("KESTRAVO AWE32: Audio: none, no sound device answered (tried JACK, pipewire, "
                           "pulseaudio, alsa); the card plays on JACK as soon as a JACK server runs\n"))
        << output.Text();
    EXPECT_TRUE(output.Has("KESTRAVO AWE32: MIDI: no ALSA sequencer and no JACK server \"" + server.Name() +
                           "\", so no port for other programs to play the card until a JACK server runs\n"))
        << output.Text();
    // Nothing of the sound libraries' own: every line the card's, or Qt's own of the offscreen platform.
    std::istringstream lines(output.Text());
    for (std::string line; std::getline(lines, line);) {
        for (const char* noise : {"jack", "JACK server is not running", "ALSA lib", "Cannot connect", "fluidsynth"})
            EXPECT_TRUE(line.rfind("KESTRAVO AWE32: ", 0) == 0 || line.find(noise) == std::string::npos) << line;
    }
    // No transport for the SysEx driver: the start-up question is asked.
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kDriverMissing});
    EXPECT_TRUE(window().close());
}

} // namespace
