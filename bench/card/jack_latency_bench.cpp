// From a JACK MIDI note-on to its first sample at the synthesizer's JACK outputs, in frames of the
// server's clock, for the card (its client "KESTRAVO AWE32", bank 0 playing TimGM6mb) and, measured
// the same way in the same run, for FluidSynth's own JACK client (`fluidsynth -a jack -m jack`)
// playing the same font: the anchor. Goal: the card's median at most 1.0 times the anchor's.
// Each runs on a private JACK server on the dummy driver (44100 Hz, 256-frame periods); a sender
// client plays note-ons at the start of a period, a recorder client records the outputs.
// Skips with a reason where jackd, fluidsynth or the font is absent.
//   bench_jack_latency
#include "card/aweman/card_model.h"
#include "card/synth/card_synth.h"
#include "tests/support/jack/jack_test_client.h"
#include "tests/support/jack/private_jack_server.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wait_until.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kNotes = 15;
constexpr float kSound = 1e-4f;

// Note-on after note-on, each after the one before has died away; the frames from each note-on's
// period start to its first sample at a hundredth of its peak. Empty when the ports are not there.
std::vector<double> Latencies(const std::string& midiIn, const std::string& left) {
    testsupport::JackTestClient sender("latency sender", true, 0);
    testsupport::JackTestClient recorder("latency recorder", false, 1, 60);
    if (!testsupport::WaitUntil([&] { return sender.HasPort(midiIn) && sender.HasPort(left); }) ||
        !sender.Connect(sender.Name() + ":midi_out", midiIn) || !recorder.Connect(left, recorder.Name() + ":in_1")) {
        return {};
    }
    const uint64_t connectedAt = sender.Periods();
    testsupport::WaitUntil([&] { return sender.Periods() >= connectedAt + 2; }); // the connections carry
    const uint32_t rate = recorder.SampleRate();
    std::vector<double> latencies;
    for (int note = 0; note < kNotes; ++note) {
        // Quiet first: half a second below the threshold at the end of the recording.
        testsupport::WaitUntil([&] {
            const std::vector<float> sound = recorder.Recorded(0);
            const size_t quiet = rate / 2;
            return sound.size() > quiet &&
                   std::all_of(sound.end() - static_cast<long>(quiet), sound.end(),
                               [](float value) { return std::fabs(value) < kSound; });
        });
        const uint64_t before = sender.LastSentAt();
        sender.Send({0x90, 60, 100});
        std::optional<double> latency;
        testsupport::WaitUntil([&] {
            const uint64_t sentAt = sender.LastSentAt();
            if (sentAt == before) {
                return false;
            }
            const std::vector<float> sound = recorder.Recorded(0);
            const uint64_t start = recorder.RecordingStart();
            const size_t from = sentAt > start ? static_cast<size_t>(sentAt - start) : 0;
            const size_t span = rate / 4;
            if (sound.size() < from + span) {
                return false;
            }
            // The first sample at a hundredth of the note's peak: the same point of the attack
            // whatever the synthesizer's gain.
            float peak = 0;
            for (size_t i = from; i < from + span; ++i) {
                peak = std::max(peak, std::fabs(sound[i]));
            }
            if (peak >= kSound) {
                for (size_t i = from; i < from + span; ++i) {
                    if (std::fabs(sound[i]) >= peak / 100) {
                        latency = static_cast<double>(i - from);
                        break;
                    }
                }
            }
            return true;
        });
        sender.Send({0x80, 60, 0});
        if (latency) {
            latencies.push_back(*latency);
        }
    }
    return latencies;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double CardMedian() {
    testsupport::PrivateJackServer server;
    if (!server.Start()) {
        return -1;
    }
    testsupport::ScratchFolder home;
    setenv("HOME", home.Path().c_str(), 1);
    setenv("KESTRAVO_GM_SOUNDFONT", kFont, 1);
    card::SbkCache cache;
    card::CardModel model(home.Path() / "windows" / "AWECARD.DAT", cache);
    card::synth::AudioSetting setting = card::synth::ParseAudioSetting("jack");
    setting.connectJack = false;
    setting.midiIn = {false, true};
    card::synth::CardSynth synth(model, setting);
    synth.Flush(); // bank 0 plays
    return Median(Latencies("KESTRAVO AWE32:KESTRAVO AWE32", "KESTRAVO AWE32:left"));
}

double FluidSynthMedian(const std::filesystem::path& fluidsynth) {
    testsupport::PrivateJackServer server;
    if (!server.Start()) {
        return -1;
    }
    const pid_t peer = fork();
    if (peer == 0) {
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(fluidsynth.c_str(), fluidsynth.c_str(), "-a", "jack", "-m", "jack", "-i", "-s", "-r", "44100", kFont,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    double median = -1;
    {
        testsupport::JackTestClient look("latency look", false, 0);
        std::vector<std::string> midi, left;
        testsupport::WaitUntil([&] {
            midi = look.Ports("fluidsynth.*:midi.*");
            left = look.Ports("fluidsynth.*:left");
            return !midi.empty() && !left.empty();
        });
        if (!midi.empty() && !left.empty()) {
            median = Median(Latencies(midi.front(), left.front()));
        }
    }
    kill(peer, SIGTERM);
    waitpid(peer, nullptr, 0);
    return median;
}

} // namespace

int main() {
    if (const std::string missing = testsupport::PrivateJackServer::Missing(); !missing.empty()) {
        std::printf("skipped: %s\n", missing.c_str());
        return 0;
    }
    const auto fluidsynth = testsupport::FindProgram("fluidsynth");
    if (!fluidsynth || !std::filesystem::exists(kFont)) {
        std::printf("skipped: the anchor needs fluidsynth and %s (packages fluidsynth, timgm6mb-soundfont)\n", kFont);
        return 0;
    }
    const double anchor = FluidSynthMedian(*fluidsynth);
    const double card = CardMedian();
    if (anchor < 0 || card < 0) {
        std::printf("failed: no note measured (card %.0f, fluidsynth %.0f)\n", card, anchor);
        return 1;
    }
    std::printf("JACK MIDI note-on to first sample, median of %d notes at 44100 Hz, 256-frame periods:\n", kNotes);
    std::printf("  fluidsynth -a jack -m jack (anchor): %.0f frames\n", anchor);
    std::printf("  the card (KESTRAVO AWE32):           %.0f frames\n", card);
    // One frame added to both: a synthesizer that sounds in the note's own first frame has no latency
    // to divide by.
    std::printf("  ratio card / anchor: %.2fx (goal <= 1.0x; both + 1 frame)\n", (card + 1) / (anchor + 1));
    return 0;
}
