// The card's synthesizer, rendered offline as its audio driver renders it (64-frame periods):
// - the real-time factor of 32 voices playing samples of a user bank (goal: at least 100 times);
// - the time from the end of an upload (a WAV instrument loaded into a slot) until it plays
//   (goal: at most 50 ms);
// - from a MIDI note-on to its first sound in the rendered stream (goal: within one 64-frame period).
//   bench_card_synth
#include "card_model.h"
#include "card_synth.h"
#include "sbk_builder.h"
#include "scratch_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPeriod = 64;
constexpr double kRate = 44100.0;

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The processor time this thread has used: on a busy machine the wall clock also counts the time
// other programs took the processor away.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Card {
    testsupport::ScratchFolder home;
    card::SbkCache cache;
    std::unique_ptr<card::CardModel> model;
    std::unique_ptr<card::synth::CardSynth> synth;

    Card() {
        home.SetEnvironment("HOME", home.Path().string());
        model = std::make_unique<card::CardModel>(home.Path() / "windows" / "AWECARD.DAT", cache);
        synth = std::make_unique<card::synth::CardSynth>(*model, card::synth::ParseAudioSetting("none"));
        synth->Flush();
    }
    ~Card() { synth.reset(); }

    std::string Write(const testsupport::SbkBuilder& builder, const std::string& name) {
        builder.WriteTo(home.Path() / name);
        return "C:\\" + name;
    }
    void Render(int frames) {
        std::vector<float> left(static_cast<size_t>(frames)), right(left.size());
        synth->Engine().Render(left, right);
    }
};

// 32 voices on 16 channels, each a 20-second sample of bank 1, rendered for 10 seconds.
void RealTimeFactor() {
    Card card;
    const auto sbk = card.Write(
        testsupport::SbkBuilder().AddSoundingPreset("Pad", 0, 0, testsupport::SineCycles(882000, 0.01)),
        "PAD.SBK");
    card.model->LoadBank(1, sbk);
    card.synth->Flush();
    for (int channel = 0; channel < 16; ++channel) {
        card.synth->Send(static_cast<uint32_t>(0xB0 | channel) | 1u << 16);
        card.synth->Send(static_cast<uint32_t>(0xC0 | channel));
        for (int key : {48 + channel, 64 + channel}) {
            card.synth->Send(static_cast<uint32_t>(0x90 | channel) | static_cast<uint32_t>(key) << 8 |
                             100u << 16);
        }
    }
    card.Render(kPeriod);
    const int voices = card.synth->Engine().ActiveVoices();
    const double seconds = 10.0;
    std::vector<float> left(kPeriod), right(kPeriod);
    const auto start = Clock::now();
    const double startCpu = ThreadSeconds();
    for (int period = 0; period < static_cast<int>(seconds * kRate / kPeriod); ++period) {
        card.synth->Engine().Render(left, right);
    }
    const double cpu = ThreadSeconds() - startCpu;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double factor = seconds / cpu;
    std::printf(
        "real-time factor, %d voices of user-bank samples: %.0fx of the processor time (%.1f s of sound in "
        "%.3f s; %.0fx of the wall clock; goal >= 100x: %s)\n",
        voices, factor, seconds, cpu, seconds / wall, factor >= 100 ? "met" : "NOT met");
}

// A one-second WAV instrument loaded into a slot over and over, as uploads replace it; from the
// load's return until the slot plays.
void UploadToPlayable() {
    Card card;
    const auto sbk = card.Write(
        testsupport::SbkBuilder().AddSoundingPreset("A440.WAV", 0, 0, testsupport::SineCycles(44100, 0.01)),
        "TEMP.TMP");
    std::vector<double> loads, playable;
    for (int run = 0; run < 50; ++run) {
        const auto start = Clock::now();
        card.model->LoadInstrument(1, 0, sbk, 0);
        const auto loaded = Clock::now();
        card.synth->Flush();
        const auto plays = Clock::now();
        loads.push_back(Ms(loaded - start));
        playable.push_back(Ms(plays - loaded));
    }
    std::sort(loads.begin(), loads.end());
    std::sort(playable.begin(), playable.end());
    std::printf("upload of a WAV instrument: the load takes %.2f ms (median), then it plays after %.2f ms "
                "(median, max %.2f ms; goal <= 50 ms: %s)\n",
                loads[loads.size() / 2], playable[playable.size() / 2], playable.back(),
                playable.back() <= 50 ? "met" : "NOT met");
}

// Note-ons sent between periods; the frames from the start of the next period to the first sound.
void EventToSound() {
    Card card;
    const auto sbk = card.Write(
        testsupport::SbkBuilder().AddSoundingPreset("Click", 0, 0, testsupport::SineCycles(44100, 0.01)),
        "CLICK.SBK");
    card.model->LoadInstrument(1, 0, sbk, 0);
    card.synth->Flush();
    card.synth->Send(0x0100B0);
    card.synth->Send(0x0000C0);
    int worst = 0;
    std::vector<double> sendMicros;
    std::vector<float> left(kPeriod), right(kPeriod);
    for (int run = 0; run < 100; ++run) {
        const auto start = Clock::now();
        card.synth->Send(0x7F3C90);
        sendMicros.push_back(Ms(Clock::now() - start) * 1000);
        int onset = kPeriod * 8;
        for (int period = 0; period < 8 && onset == kPeriod * 8; ++period) {
            card.synth->Engine().Render(left, right);
            for (int frame = 0; frame < kPeriod; ++frame) {
                if (left[frame] != 0.0f) {
                    onset = period * kPeriod + frame;
                    break;
                }
            }
        }
        worst = std::max(worst, onset);
        card.synth->Send(0x003C80);
        for (int period = 0; period < 400; ++period) {
            card.synth->Engine().Render(left, right); // the note and its reverb die away
        }
    }
    std::sort(sendMicros.begin(), sendMicros.end());
    std::printf(
        "MIDI note-on to sound: the first sound lies %d frames into the period rendered next (the send "
        "takes %.1f us, median); with the wait for that period at most %d frames "
        "(goal <= one %d-frame period: %s)\n",
        worst, sendMicros[sendMicros.size() / 2], worst + kPeriod, kPeriod, worst == 0 ? "met" : "NOT met");
}

} // namespace

int main() {
    RealTimeFactor();
    UploadToPlayable();
    EventToSound();
    return 0;
}
