#pragma once
// FluidSynth reports failures as log lines on stderr. While a FluidLogCapture exists, the card keeps
// them instead and words what went wrong in its own status, so the user's terminal is not cluttered
// with library chatter. The card library can be unloaded while FluidSynth stays: the last capture
// hands FluidSynth's error lines back to its own printer, so no pointer into the card remains.
#include <string>

namespace card::synth {

class FluidLogCapture {
public:
    FluidLogCapture();
    ~FluidLogCapture();
    FluidLogCapture(const FluidLogCapture&) = delete;
    FluidLogCapture& operator=(const FluidLogCapture&) = delete;
};

// Clears the kept error line; the next ones are kept again.
void ForgetFluidError();
// The first error line since the last ForgetFluidError, "" when there was none.
std::string FirstFluidError();

} // namespace card::synth
