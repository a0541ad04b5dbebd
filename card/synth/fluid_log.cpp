#include "card/synth/fluid_log.h"

#include "platform/sound_log.h"

#include <fluidsynth.h>
#include <mutex>

namespace card::synth {

namespace {

std::mutex mutex;
std::string firstError;
int captures = 0;

// Warnings and information only when the user asked for the sound libraries' messages.
void ShowMessage(int, const char* message, void*) {
    platform::SoundLog("FluidSynth", message != nullptr ? message : "");
}

void KeepError(int, const char* message, void*) {
    platform::SoundLog("FluidSynth", message != nullptr ? message : "");
    std::lock_guard lock(mutex);
    if (firstError.empty() && message != nullptr) {
        firstError = message;
    }
}

} // namespace

FluidLogCapture::FluidLogCapture() {
    std::lock_guard lock(mutex);
    if (captures++ == 0) {
        fluid_set_log_function(FLUID_ERR, KeepError, nullptr);
        fluid_set_log_function(FLUID_WARN, platform::SoundLogWanted() ? ShowMessage : nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, platform::SoundLogWanted() ? ShowMessage : nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    }
}

FluidLogCapture::~FluidLogCapture() {
    std::lock_guard lock(mutex);
    if (--captures == 0) {
        fluid_set_log_function(FLUID_ERR, fluid_default_log_function, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    }
}

void ForgetFluidError() {
    std::lock_guard lock(mutex);
    firstError.clear();
}

std::string FirstFluidError() {
    std::lock_guard lock(mutex);
    return firstError;
}

} // namespace card::synth
