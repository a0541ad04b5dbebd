/*
 * Routes the diagnostics of the ALSA and JACK libraries to stderr, and only when an environment
 * variable asks for them. The two Quiet functions install handlers that replace the libraries'
 * own, so with the variable off those messages vanish. Both handlers end in SoundLog, which checks
 * the switch and writes under a lock.
 */
#include "platform/sound_log.h"

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <jack/jack.h>
#include <mutex>
#include <string>

namespace platform {

namespace {

void AlsaError(const char* file, int line, const char* function, int error, const char* format, ...) {
    if (!SoundLogWanted()) {
        return;
    }
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 511 characters is cut, not overrun.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string message = text;
    if (error != 0) {
        message += std::string(": ") + snd_strerror(error);
    }
    SoundLog("ALSA", message + " (" + (file ? file : "?") + ":" + std::to_string(line) + " " +
                         (function ? function : "?") + ")");
}

void JackMessage(const char* message) {
    SoundLog("JACK", message != nullptr ? message : "");
}

} // namespace

bool SoundLogWanted() {
    // Read once per run, so later changes to the environment have no effect. Unset, empty and "0"
    // mean off; any other value, even "no", means on.
    static const bool wanted = [] {
        const char* value = std::getenv("KESTRAVO_SOUND_LOG");
        return value != nullptr && *value != '\0' && std::string(value) != "0";
    }();
    return wanted;
}

void SoundLog(std::string_view source, std::string_view message) {
    if (!SoundLogWanted()) {
        return;
    }
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // The precision arguments bound the output because a string_view need not end in a null
    // character.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(source.size()), source.data(),
                 static_cast<int>(message.size()), message.data());
}

void QuietAlsaErrors() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(AlsaError); });
}

void QuietJackMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(JackMessage);
        jack_set_info_function(JackMessage);
    });
}

} // namespace platform
