#pragma once
// The sound libraries (JACK, ALSA, FluidSynth) write their own messages to stderr. The program keeps
// its terminal for its own one-line statuses: those messages are shown only when the environment
// variable KESTRAVO_SOUND_LOG is set to something other than "" or "0", each prefixed with its source.
#include <string_view>

namespace platform {

bool SoundLogWanted();
// Writes "<source>: <message>" to stderr when SoundLogWanted(), else nothing.
void SoundLog(std::string_view source, std::string_view message);
// ALSA's error handler that honours SoundLogWanted(); the platform never unloads, so it may stay.
void QuietAlsaErrors();
// JACK's error and information printers, honouring SoundLogWanted(); set once per process.
void QuietJackMessages();

} // namespace platform
