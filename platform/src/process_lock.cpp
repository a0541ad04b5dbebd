/*
 * Gives all callers the same mutex, made on first use.
 */
#include "platform/process_lock.h"

namespace platform {

std::mutex& SynthesizerMakingLock() {
    static std::mutex lock;
    return lock;
}

} // namespace platform
