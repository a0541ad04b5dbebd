// The card's synthesizer, rendered offline as its audio driver renders it (64-frame periods):
// - the real-time factor of 32 voices playing samples of a user bank (goal: at least 100 times),
//   against libfluidsynth alone playing the same bank as an SF2 file with the same settings and
//   events in the same run (goal: at least 1.0x of its factor);
// - the time from the end of an upload (a WAV instrument loaded into a slot) until it plays
//   (goal: at most 50 ms);
// - from a MIDI note-on to its first sound in the rendered stream (goal: within one 64-frame period).
//   bench_card_synth
#include "card/aweman/card_model.h"
#include "card/synth/card_synth.h"
#include "card/synth/effect_programs.h"
#include "lib/soundfont/format/sf2_image.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"

#include <fluidsynth.h>
#include <fstream>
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

// The processor seconds of rendering `seconds` of sound in 64-frame periods.
template <typename Render> double RenderSeconds(double seconds, Render render) {
    std::vector<float> left(kPeriod), right(kPeriod);
    const double start = ThreadSeconds();
    for (int period = 0; period < static_cast<int>(seconds * kRate / kPeriod); ++period) {
        render(left, right);
    }
    return ThreadSeconds() - start;
}

// The card's events on 16 channels: bank 1 program 0, two keys each.
template <typename Send> void SendPadNotes(Send send) {
    for (int channel = 0; channel < 16; ++channel) {
        send(static_cast<uint32_t>(0xB0 | channel) | 1u << 16);
        send(static_cast<uint32_t>(0xC0 | channel));
        for (int key : {48 + channel, 64 + channel}) {
            send(static_cast<uint32_t>(0x90 | channel) | static_cast<uint32_t>(key) << 8 | 100u << 16);
        }
    }
}

// libfluidsynth alone: the engine's settings and effects, the bank as an SF2 file, the same notes.
struct PlainFluidSynth {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    int font = -1;

    PlainFluidSynth(const card::synth::SynthEngine& like, const std::filesystem::path& sf2) {
        double rate = 0, gain = 0;
        int polyphony = 0;
        fluid_settings_getnum(like.Settings(), "synth.sample-rate", &rate);
        fluid_settings_getnum(like.Settings(), "synth.gain", &gain);
        fluid_settings_getint(like.Settings(), "synth.polyphony", &polyphony);
        fluid_settings_setnum(settings, "synth.sample-rate", rate);
        fluid_settings_setnum(settings, "synth.gain", gain);
        fluid_settings_setint(settings, "synth.polyphony", polyphony);
        fluid_settings_setint(settings, "synth.reverb.active", 1);
        fluid_settings_setint(settings, "synth.chorus.active", 1);
        synth = new_fluid_synth(settings);
        const auto& reverb = card::synth::ReverbProgramOf(0);
        fluid_synth_set_reverb_group_roomsize(synth, -1, reverb.roomSize);
        fluid_synth_set_reverb_group_damp(synth, -1, reverb.damping);
        fluid_synth_set_reverb_group_width(synth, -1, reverb.width);
        fluid_synth_set_reverb_group_level(synth, -1, reverb.level);
        const auto& chorus = card::synth::ChorusProgramOf(0);
        fluid_synth_set_chorus_group_nr(synth, -1, chorus.voices);
        fluid_synth_set_chorus_group_level(synth, -1, chorus.level);
        fluid_synth_set_chorus_group_speed(synth, -1, chorus.speedHz);
        fluid_synth_set_chorus_group_depth(synth, -1, chorus.depthMs);
        font = fluid_synth_sfload(synth, sf2.c_str(), 0);
        StartNotes();
    }
    // From silence: the same notes again.
    void StartNotes() {
        fluid_synth_all_sounds_off(synth, -1);
        SendPadNotes([&](uint32_t message) {
            const int channel = static_cast<int>(message & 0x0F);
            if ((message & 0xF0) == 0xC0) {
                fluid_synth_program_select(synth, channel, font, 0, 0);
            } else if ((message & 0xF0) == 0x90) {
                fluid_synth_noteon(synth, channel, static_cast<int>(message >> 8 & 0x7F), 100);
            }
        });
    }
    ~PlainFluidSynth() {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    void Render(std::vector<float>& left, std::vector<float>& right) {
        fluid_synth_write_float(synth, kPeriod, left.data(), 0, 1, right.data(), 0, 1);
    }
};

// 32 voices on 16 channels, each a 20-second sample of bank 1, rendered for 10 seconds; rounds of
// the card and of libfluidsynth alone in turn, medians.
void RealTimeFactor() {
    Card card;
    const auto sbk = card.Write(
        testsupport::SbkBuilder().AddSoundingPreset("Pad", 0, 0, testsupport::SineCycles(882000, 0.01)),
        "PAD.SBK");
    card.model->LoadBank(1, sbk);
    card.synth->Flush();
    const auto startCardNotes = [&] {
        for (int channel = 0; channel < 16; ++channel) {
            card.synth->Send(static_cast<uint32_t>(0xB0 | channel) | 120u << 8); // all sound off
        }
        SendPadNotes([&](uint32_t message) { card.synth->Send(message); });
    };
    startCardNotes();
    card.Render(kPeriod);
    const int voices = card.synth->Engine().ActiveVoices();

    const auto source = soundfont::FileSource::Open(card.home.Path() / "PAD.SBK");
    soundfont::SoundFontBank bank;
    soundfont::ReadSoundFontBank(*source, bank);
    const auto sf2 = soundfont::BuildSf2Image(*source, bank);
    const auto sf2File = card.home.Path() / "PAD.SF2";
    std::ofstream(sf2File, std::ios::binary)
        .write(reinterpret_cast<const char*>(sf2->bytes.data()), static_cast<std::streamsize>(sf2->bytes.size()));
    PlainFluidSynth plain(card.synth->Engine(), sf2File);
    std::vector<float> left(kPeriod), right(kPeriod);
    plain.Render(left, right);
    const int plainVoices = fluid_synth_get_active_voice_count(plain.synth);

    const double seconds = 10.0; // within the 20-second samples: every voice sounds throughout
    std::vector<double> cardCpu, plainCpu;
    const auto cardRound = [&] {
        startCardNotes();
        cardCpu.push_back(RenderSeconds(seconds, [&](auto& l, auto& r) { card.synth->Engine().Render(l, r); }));
    };
    const auto plainRound = [&] {
        plain.StartNotes();
        plainCpu.push_back(RenderSeconds(seconds, [&](auto& l, auto& r) { plain.Render(l, r); }));
    };
    for (int round = 0; round < 15; ++round) { // in turn, each first every other round
        if (round % 2 == 0) {
            cardRound();
            plainRound();
        } else {
            plainRound();
            cardRound();
        }
    }
    std::sort(cardCpu.begin(), cardCpu.end());
    std::sort(plainCpu.begin(), plainCpu.end());
    const double factor = seconds / cardCpu[cardCpu.size() / 2];
    const double plainFactor = seconds / plainCpu[plainCpu.size() / 2];
    std::printf("real-time factor, %d voices of user-bank samples: %.0fx of the processor time (%.1f s of sound in "
                "%.3f s; goal >= 100x: %s)\n",
                voices, factor, seconds, cardCpu[cardCpu.size() / 2], factor >= 100 ? "met" : "NOT met");
    std::printf("  against libfluidsynth alone, %d voices, same bank, settings and notes: %.0fx; the card renders "
                "at %.2fx of its factor (goal >= 1.0x: %s)\n",
                plainVoices, plainFactor, factor / plainFactor, factor / plainFactor >= 1.0 ? "met" : "NOT met");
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
