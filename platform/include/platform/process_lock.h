#pragma once
// Locks that are one per process, whichever library takes them. The program and the card's library
// each link their own copy of the code that needs them (the card's synthesizer), so a lock in that
// code would be two locks; the one shared object holds the one lock.
#include <mutex>

namespace platform {

// Taken around the making of a FluidSynth synthesizer: FluidSynth fills its shared tables and default
// modulators when its first synthesizer is made, and one made meanwhile on another thread does not
// wait for them (it starts without the velocity and controller modulators, louder and with other
// effect sends).
std::mutex& SynthesizerMakingLock();

} // namespace platform
