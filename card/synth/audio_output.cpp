#include "card/synth/audio_output.h"

#include "card/synth/fluid_log.h"
#include "contracts/midi_status.h"
#include "contracts/sbwin_ini.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/sound_log.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace card::synth {

namespace {

constexpr std::string_view kFilePrefix = "file:";
constexpr const char* kSection = contracts::sbwin::kAwe32Section;
constexpr const char* kSbwin = contracts::sbwin::kFile;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool DriverCompiledIn(fluid_settings_t* settings, const std::string& name) {
    struct Search {
        const std::string& name;
        bool found = false;
    } search{name};
    fluid_settings_foreach_option(settings, "audio.driver", &search,
                                  [](void* data, const char*, const char* option) {
                                      auto* wanted = static_cast<Search*>(data);
                                      wanted->found = wanted->found || wanted->name == option;
                                  });
    return search.found;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A short message, status byte lowest; 0 for what is none (System Exclusive, a lone data byte).
uint32_t ShortMessage(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > 3 || bytes[0] < contracts::midi::kFirstStatus ||
        bytes[0] == contracts::midi::kSysExStart || bytes[0] == contracts::midi::kSysExEnd) {
        return 0;
    }
    uint32_t message = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        message |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return message;
}

} // namespace

// The card's JACK client and what the card's status says of it.
struct AudioOutput::Jack {
    bool audio = false;        // the card's sound goes to its outputs
    bool midi = false;         // it offers the MIDI input port
    bool connectAsked = true;  // "JackConnect"
    std::string waiting;       // the audio status while no server has answered yet
    std::unique_ptr<platform::JackClient> client;

    std::string AudioStatus() const {
        const platform::JackState state = client->State();
        if (state.connected) {
            std::string text = "Audio: JACK server " + Quoted(state.server) + ", client " + Quoted(state.client);
            if (!connectAsked) {
                return text + ", outputs not connected (" +
                       contracts::sbwin::Where(kSection, contracts::sbwin::kJackConnectKey) + "=0)";
            }
            if (state.noPlaybackPorts || state.connections.empty()) {
                return text + ", outputs not connected: the server has no playback ports";
            }
            text += ", outputs connected: ";
            for (size_t i = 0; i < state.connections.size(); ++i) {
                text += (i == 0 ? "" : ", ") + state.connections[i];
            }
            return text;
        }
        if (state.lost) {
            return "Audio: none, the JACK server " + Quoted(state.server) +
                   " stopped; the card plays there again when it is back";
        }
        return waiting;
    }
    std::string MidiStatus() const {
        const platform::JackState state = client->State();
        if (state.connected) {
            return "the JACK MIDI port " + Quoted(state.client + ":" + kCardPortName);
        }
        return "";
    }
};

std::string CardMidiStatus(const std::string& alsaPort, const std::string& jackPort,
                           const platform::MidiTransports& asked) {
    std::vector<std::string> ports;
    if (!alsaPort.empty()) {
        ports.push_back("the sequencer port " + Quoted(alsaPort));
    }
    if (!jackPort.empty()) {
        ports.push_back(jackPort);
    }
    if (ports.size() == 2) {
        return "MIDI: other programs play the card through " + ports[0] + " and " + ports[1];
    }
    if (ports.size() == 1) {
        return "MIDI: other programs play the card through " + ports[0];
    }
    if (!asked.alsa && !asked.jack) {
        return "MIDI: no port for other programs to play the card (" +
               contracts::sbwin::Where(kSection, contracts::sbwin::kMidiInKey) + "=none)";
    }
    std::string missing = asked.alsa ? "no ALSA sequencer" : "";
    if (asked.jack) {
        missing += (missing.empty() ? "no JACK server " : " and no JACK server ") + Quoted(platform::JackServerName());
    }
    return "MIDI: " + missing + ", so no port for other programs to play the card" +
           (asked.jack ? " until a JACK server runs" : "");
}

AudioSetting ParseAudioSetting(std::string_view text) {
    const std::string trimmed(platform::TrimBlanks(text));
    const std::string lower = Lower(trimmed);
    AudioSetting setting;
    if (lower.empty() || lower == "auto") {
        return setting;
    }
    if (lower == "none") {
        setting.kind = AudioSetting::Kind::None;
    } else if (lower.rfind(kFilePrefix, 0) == 0) {
        setting.kind = AudioSetting::Kind::File;
        setting.file = platform::TrimBlanks(std::string_view(trimmed).substr(kFilePrefix.size()));
    } else {
        setting.kind = AudioSetting::Kind::Driver;
        setting.driver = lower;
    }
    return setting;
}

AudioSetting ReadAudioSetting() {
    AudioSetting setting =
        ParseAudioSetting(platform::ReadProfileText(kSection, contracts::sbwin::kAudioKey, "", kSbwin));
    setting.connectJack =
        platform::GetPrivateProfileInt(kSection, contracts::sbwin::kJackConnectKey, 1, kSbwin) != 0;
    setting.midiIn = platform::ParseMidiTransports(
                         platform::ReadProfileText(kSection, contracts::sbwin::kMidiInKey, "", kSbwin))
                         .value_or(platform::MidiTransports{});
    return setting;
}

std::vector<std::string> AutoDrivers() {
    return {"pipewire", "pulseaudio", "alsa"};
}

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() = default;
AudioOutput::AudioOutput(AudioOutput&&) noexcept = default;
AudioOutput& AudioOutput::operator=(AudioOutput&&) noexcept = default;

AudioOutput::AudioOutput(SynthEngine& engine, const AudioSetting& setting, CardJackLink link) {
    if (!engine.Ok()) {
        status_ = "Audio: none, the synthesizer did not start";
        return;
    }
    bool jackAudio = false;
    switch (setting.kind) {
    case AudioSetting::Kind::None:
        status_ = "Audio: none (Audio=none)";
        break;
    case AudioSetting::Kind::File: {
        const auto host = setting.file.empty() ? std::nullopt : platform::HostPathForWrite(setting.file);
        if (!host) {
            status_ = "Audio: none, no file to record into: \"" + setting.file + "\"";
            break;
        }
        fluid_settings_setstr(engine.Settings(), "audio.file.name", host->c_str());
        fluid_settings_setstr(engine.Settings(), "audio.file.type", "wav");
        fluid_settings_setstr(engine.Settings(), "audio.file.format", "s16");
        const std::string problem = TryDriver(engine, "file");
        status_ = problem.empty() ? "Audio: recording into " + host->string()
                                  : "Audio: none, cannot record into " + host->string() + ": " + problem;
        break;
    }
    case AudioSetting::Kind::Driver:
        if (setting.driver == "jack") {
            jackAudio = true;
            status_ = "Audio: none, no JACK server " + Quoted(platform::JackServerName()) +
                      " answers (the card starts none); the card plays there as soon as one runs";
            break;
        }
        {
            const std::string problem = TryDriver(engine, setting.driver);
            status_ = problem.empty() ? "Audio: " + setting.driver
                                      : "Audio: none, driver \"" + setting.driver + "\": " + problem;
        }
        break;
    case AudioSetting::Kind::Auto:
        // A running JACK server is the user's choice of sound system; JACK is only asked, never started.
        if (platform::JackServerAnswers()) {
            jackAudio = true;
            status_ = "Audio: none, the JACK server " + Quoted(platform::JackServerName()) +
                      " did not take the card's client";
            break;
        }
        for (const std::string& name : AutoDrivers()) {
            if (TryDriver(engine, name).empty()) {
                status_ = "Audio: " + name;
                break;
            }
        }
        if (driver_ == nullptr) {
            // Nothing else plays: the card goes to JACK when a server starts later.
            jackAudio = true;
            status_ = "Audio: none, no sound device answered (tried JACK, pipewire, pulseaudio, alsa); the card "
                      "plays on JACK as soon as a JACK server runs";
        }
        break;
    }
    if (jackAudio || setting.midiIn.jack) {
        StartJack(engine, setting, jackAudio, std::move(link));
    }
}

void AudioOutput::StartJack(SynthEngine& engine, const AudioSetting& setting, bool audio, CardJackLink link) {
    jack_ = std::make_unique<Jack>();
    jack_->audio = audio;
    jack_->midi = setting.midiIn.jack;
    jack_->connectAsked = setting.connectJack;
    jack_->waiting = status_;
    platform::JackClientSpec spec;
    spec.name = kCardPortName;
    if (audio) {
        spec.audioOutputs = {"left", "right"};
        spec.connectOutputs = setting.connectJack;
    }
    if (jack_->midi) {
        spec.midiInput = kCardPortName;
    }
    auto process = [&engine, audio, midi = link.midi](const platform::JackPeriod& period) {
        // Every message of the period before its sound, as FluidSynth's own JACK driver does.
        for (const platform::JackMidiEvent& event : period.midi) {
            if (const uint32_t message = ShortMessage(event.bytes); message != 0 && midi) {
                midi(message);
            }
        }
        if (audio && period.outputs.size() == 2) {
            engine.Render(std::span<float>(period.outputs[0], period.frames),
                          std::span<float>(period.outputs[1], period.frames));
        }
    };
    auto prepare = [&engine, rate = static_cast<float>(engine.SampleRate())](uint32_t serverRate) mutable {
        if (serverRate != 0 && static_cast<float>(serverRate) != rate) {
            rate = static_cast<float>(serverRate);
            // The one way to change a running synthesizer's rate (FluidSynth's own JACK driver uses it);
            // the card's fonts and table stay as they are.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            fluid_synth_set_sample_rate(engine.Synth(), rate);
#pragma GCC diagnostic pop
        }
    };
    auto tell = [jack = jack_.get(), changed = std::move(link.changed)](const platform::JackState&) {
        if (changed) {
            changed(jack->audio ? jack->AudioStatus() : "", jack->midi ? jack->MidiStatus() : "");
        }
    };
    jack_->client = std::make_unique<platform::JackClient>(std::move(spec), std::move(process), std::move(tell),
                                                           std::move(prepare));
    if (audio && jack_->client->State().connected) {
        driverName_ = "jack";
    }
}

bool AudioOutput::Running() const {
    return driver_ != nullptr || (jack_ != nullptr && jack_->audio && jack_->client->State().connected);
}

std::string AudioOutput::Driver() const {
    if (jack_ != nullptr && jack_->audio) {
        return jack_->client->State().connected ? "jack" : "";
    }
    return driverName_;
}

std::string AudioOutput::Status() const {
    if (jack_ != nullptr && jack_->audio) {
        return jack_->AudioStatus();
    }
    return status_;
}

std::string AudioOutput::JackMidiStatus() const {
    return jack_ != nullptr && jack_->midi ? jack_->MidiStatus() : "";
}

std::string AudioOutput::TryDriver(SynthEngine& engine, const std::string& name) {
    if (!DriverCompiledIn(engine.Settings(), name)) {
        return "not available in this FluidSynth";
    }
    ForgetFluidError();
    fluid_settings_setstr(engine.Settings(), "audio.driver", name.c_str());
    // ALSA describes a missing device on stderr before the driver reports it; the status says it.
    platform::QuietAlsaErrors();
    driver_.reset(new_fluid_audio_driver(engine.Settings(), engine.Synth()));
    if (driver_ == nullptr) {
        const std::string reason = FirstFluidError();
        return reason.empty() ? "it did not start" : reason;
    }
    driverName_ = name;
    return "";
}

} // namespace card::synth
