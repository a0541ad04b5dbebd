#include "card/synth/synth_engine.h"

#include "card/synth/effect_programs.h"
#include "card/synth/fluid_log.h"
#include "contracts/midi_status.h"
#include "platform/process_lock.h"

#include <omp.h>

namespace card::synth {

namespace {

constexpr int kPolyphony = 256;
constexpr double kGain = 0.4;

enum Status : uint8_t {
    kNoteOff = contracts::midi::kNoteOff,
    kNoteOn = contracts::midi::kNoteOn,
    kKeyPressure = contracts::midi::kKeyPressure,
    kController = contracts::midi::kControlChange,
    kProgramChange = contracts::midi::kProgramChange,
    kChannelPressure = contracts::midi::kChannelPressure,
    kPitchBend = contracts::midi::kPitchBend,
    kSystemReset = contracts::midi::kSystemReset,
};

constexpr int kBankSelect = 0;
constexpr int kBankSelectLow = 32;

} // namespace

SynthEngine::SynthEngine(const EngineOptions& options) : sampleRate_(options.sampleRate) {
    settings_.reset(new_fluid_settings());
    if (settings_ == nullptr) {
        return;
    }
    fluid_settings_t* settings = settings_.get();
    fluid_settings_setnum(settings, "synth.sample-rate", options.sampleRate);
    fluid_settings_setint(settings, "audio.period-size", options.periodFrames);
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    fluid_settings_setnum(settings, "synth.gain", kGain);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 1);
    fluid_settings_setint(settings, "synth.cpu-cores", options.cpuCores);
    // The card's library makes its engine on a thread of its own while the program may make one.
    std::unique_lock making(platform::SynthesizerMakingLock());
    synth_.reset(new_fluid_synth(settings));
    if (synth_ == nullptr) {
        return;
    }
    // The loader synthesizer: the smallest FluidSynth makes, without effects, with the same loaders.
    loaderSettings_.reset(new_fluid_settings());
    if (loaderSettings_ != nullptr) {
        fluid_settings_setnum(loaderSettings_.get(), "synth.sample-rate", options.sampleRate);
        fluid_settings_setint(loaderSettings_.get(), "synth.polyphony", 1);
        fluid_settings_setint(loaderSettings_.get(), "synth.reverb.active", 0);
        fluid_settings_setint(loaderSettings_.get(), "synth.chorus.active", 0);
        fluid_settings_setint(loaderSettings_.get(), "synth.midi-channels", kChannelCount);
        loader_.reset(new_fluid_synth(loaderSettings_.get()));
    }
    making.unlock();
    if (loader_ == nullptr) {
        synth_.reset();
        return;
    }
    AddMemoryFontLoader(loader_.get(), loaderSettings_.get());
    for (int channel = 0; channel < kChannelCount; ++channel) {
        fluid_synth_unset_program(synth_.get(), channel);
    }
    SetEffects(0, 0);
}

PreparedFont::~PreparedFont() {
    if (font_ != nullptr) {
        fluid_synth_sfunload(loader_, fluid_sfont_get_id(font_), 0);
    }
}

std::vector<PresetNumber> PreparedFont::Presets() const {
    std::vector<PresetNumber> presets;
    fluid_sfont_iteration_start(font_);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(font_)) {
        presets.push_back({static_cast<uint16_t>(fluid_preset_get_banknum(preset)),
                           static_cast<uint16_t>(fluid_preset_get_num(preset))});
    }
    return presets;
}

std::optional<PreparedFont> SynthEngine::Prepare(const FontBytes& bytes) {
    if (!Ok() || bytes.Empty()) {
        return std::nullopt;
    }
    // FluidSynth reads samples in an OpenMP loop over every processor; on a busy machine waking
    // that team costs a tenth of a second per font, while one thread reads a slot's samples at once.
    omp_set_num_threads(1);
    const MemoryFontName name(bytes);
    const int id = fluid_synth_sfload(loader_.get(), name.Text().c_str(), 0);
    if (id == FLUID_FAILED) {
        return std::nullopt;
    }
    return PreparedFont(loader_.get(), fluid_synth_get_sfont_by_id(loader_.get(), id));
}

int SynthEngine::Adopt(PreparedFont font) {
    fluid_sfont_t* sfont = std::exchange(font.font_, nullptr);
    // The font keeps the one reference its load gave it; the playing synthesizer's list holds it now.
    fluid_synth_remove_sfont(loader_.get(), sfont);
    return fluid_synth_add_sfont(synth_.get(), sfont);
}

std::optional<int> SynthEngine::LoadFont(const FontBytes& bytes) {
    auto prepared = Prepare(bytes);
    return prepared ? std::optional<int>(Adopt(std::move(*prepared))) : std::nullopt;
}

int SynthEngine::FontCount() const {
    return Ok() ? fluid_synth_sfcount(synth_.get()) : 0;
}

void SynthEngine::UnloadFont(int font) {
    if (Ok()) {
        fluid_synth_sfunload(synth_.get(), font, 0);
    }
}

bool SynthEngine::Select(int channel, int font, int bank, int program) {
    return Ok() && fluid_synth_program_select(synth_.get(), channel, font, bank, program) == FLUID_OK;
}

void SynthEngine::Unselect(int channel) {
    if (Ok()) {
        fluid_synth_unset_program(synth_.get(), channel);
    }
}

void SynthEngine::Play(uint32_t message) {
    if (!Ok()) {
        return;
    }
    fluid_synth_t* synth = synth_.get();
    const auto status = static_cast<uint8_t>(message & 0xFF);
    const int channel = status & 0x0F;
    const int data1 = static_cast<int>((message >> 8) & 0x7F);
    const int data2 = static_cast<int>((message >> 16) & 0x7F);
    if (status == kSystemReset) {
        fluid_synth_system_reset(synth);
        return;
    }
    switch (status & contracts::midi::kKindMask) {
    case kNoteOff:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case kNoteOn:
        fluid_synth_noteon(synth, channel, data1, data2); // velocity 0 is a note off
        break;
    case kKeyPressure:
        fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case kController:
        if (data1 != kBankSelect && data1 != kBankSelectLow) {
            fluid_synth_cc(synth, channel, data1, data2);
        }
        break;
    case kChannelPressure:
        fluid_synth_channel_pressure(synth, channel, data1);
        break;
    case kPitchBend:
        fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
        break;
    default:
        break; // program changes are the caller's; other system messages carry no sound
    }
}

void SynthEngine::SetEffects(uint16_t reverbType, uint16_t chorusType) {
    if (!Ok()) {
        return;
    }
    fluid_synth_t* synth = synth_.get();
    // FluidSynth restarts the chorus's modulation whenever its settings are set, changed or not: a
    // type selected again (an upload, a bank loaded with the types already playing) changes nothing.
    const ReverbProgram& reverb = ReverbProgramOf(reverbType);
    if (reverbType != reverbType_) {
        reverbType_ = reverbType;
        fluid_synth_set_reverb_group_roomsize(synth, -1, reverb.roomSize);
        fluid_synth_set_reverb_group_damp(synth, -1, reverb.damping);
        fluid_synth_set_reverb_group_width(synth, -1, reverb.width);
        fluid_synth_set_reverb_group_level(synth, -1, reverb.level);
    }
    if (chorusType == chorusType_) {
        return;
    }
    chorusType_ = chorusType;
    const ChorusProgram& chorus = ChorusProgramOf(chorusType);
    fluid_synth_set_chorus_group_nr(synth, -1, chorus.voices);
    fluid_synth_set_chorus_group_level(synth, -1, chorus.level);
    fluid_synth_set_chorus_group_speed(synth, -1, chorus.speedHz);
    fluid_synth_set_chorus_group_depth(synth, -1, chorus.depthMs);
    fluid_synth_set_chorus_group_type(synth, -1,
                                      chorus.triangle ? FLUID_CHORUS_MOD_TRIANGLE : FLUID_CHORUS_MOD_SINE);
}

void SynthEngine::Render(std::span<float> left, std::span<float> right) {
    const size_t frames = std::min(left.size(), right.size());
    if (!Ok() || frames == 0) {
        return;
    }
    fluid_synth_write_float(synth_.get(), static_cast<int>(frames), left.data(), 0, 1, right.data(), 0, 1);
}

int SynthEngine::ActiveVoices() const {
    return Ok() ? fluid_synth_get_active_voice_count(synth_.get()) : 0;
}

} // namespace card::synth
