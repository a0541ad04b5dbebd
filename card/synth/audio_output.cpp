#include "audio_output.h"

#include "fluid_log.h"
#include "platform/paths.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cctype>

namespace card::synth {

namespace {

constexpr std::string_view kFilePrefix = "file:";

std::string Trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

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

// ALSA describes a missing device on stderr before the driver reports it; the status says it.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

AudioSetting ParseAudioSetting(std::string_view text) {
    const std::string trimmed = Trimmed(text);
    const std::string lower = Lower(trimmed);
    if (lower.empty() || lower == "auto") {
        return {};
    }
    if (lower == "none") {
        return {AudioSetting::Kind::None, "", ""};
    }
    if (lower.rfind(kFilePrefix, 0) == 0) {
        return {AudioSetting::Kind::File, "", Trimmed(std::string_view(trimmed).substr(kFilePrefix.size()))};
    }
    return {AudioSetting::Kind::Driver, lower, ""};
}

std::vector<std::string> AutoDrivers() {
    return {"pipewire", "pulseaudio", "alsa", "jack"};
}

AudioOutput::AudioOutput(SynthEngine& engine, const AudioSetting& setting) {
    if (!engine.Ok()) {
        status_ = "Audio: none, the synthesizer did not start";
        return;
    }
    switch (setting.kind) {
    case AudioSetting::Kind::None:
        status_ = "Audio: none (Audio=none)";
        return;
    case AudioSetting::Kind::File: {
        const auto host = setting.file.empty() ? std::nullopt : platform::HostPathForWrite(setting.file);
        if (!host) {
            status_ = "Audio: none, no file to record into: \"" + setting.file + "\"";
            return;
        }
        fluid_settings_setstr(engine.Settings(), "audio.file.name", host->c_str());
        fluid_settings_setstr(engine.Settings(), "audio.file.type", "wav");
        fluid_settings_setstr(engine.Settings(), "audio.file.format", "s16");
        const std::string problem = TryDriver(engine, "file");
        status_ = problem.empty() ? "Audio: recording into " + host->string()
                                  : "Audio: none, cannot record into " + host->string() + ": " + problem;
        return;
    }
    case AudioSetting::Kind::Driver: {
        const std::string problem = TryDriver(engine, setting.driver);
        status_ = problem.empty() ? "Audio: " + setting.driver
                                  : "Audio: none, driver \"" + setting.driver + "\": " + problem;
        return;
    }
    case AudioSetting::Kind::Auto:
        for (const std::string& name : AutoDrivers()) {
            if (TryDriver(engine, name).empty()) {
                status_ = "Audio: " + name;
                return;
            }
        }
        status_ = "Audio: none, no sound device answered (tried pipewire, pulseaudio, alsa, jack)";
        return;
    }
}

std::string AudioOutput::TryDriver(SynthEngine& engine, const std::string& name) {
    if (!DriverCompiledIn(engine.Settings(), name)) {
        return "not available in this FluidSynth";
    }
    ForgetFluidError();
    fluid_settings_setstr(engine.Settings(), "audio.driver", name.c_str());
    // ALSA's handler is the process's: the one that was there comes back, so no pointer into the
    // card library stays behind when it is unloaded.
    const snd_lib_error_handler_t previous = snd_lib_error;
    snd_lib_error_set_handler(IgnoreAlsaError);
    driver_.reset(new_fluid_audio_driver(engine.Settings(), engine.Synth()));
    snd_lib_error_set_handler(previous);
    if (driver_ == nullptr) {
        const std::string reason = FirstFluidError();
        return reason.empty() ? "it did not start" : reason;
    }
    driverName_ = name;
    return "";
}

} // namespace card::synth
