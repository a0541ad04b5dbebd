#pragma once
// FluidSynth reports failures as log lines on stderr. The card keeps them instead and words what
// went wrong in its own status, so the user's terminal is not cluttered with library chatter.
#include <string>

namespace card::synth {

// Takes over FluidSynth's error, warning, information and debug lines (once per process).
void CaptureFluidLog();
// Clears the kept error line; the next ones are kept again.
void ForgetFluidError();
// The first error line since the last ForgetFluidError, "" when there was none.
std::string FirstFluidError();

} // namespace card::synth
