/*
 * Fetches the first path of a drop into the caller's buffer and then releases the drop handle,
 * which must not be used afterwards.
 */
#include "lib/midi/dropped_file.h"

#include "platform/drops.h"

#include <algorithm>

namespace talmiron {

namespace {
constexpr uint16_t kQueryCount = 0xFFFF;
constexpr uint16_t kDroppedFileLimit = 256;
} // namespace

void GetDroppedFile(uint16_t drop, char* file, uint16_t capacity) {
    const uint16_t limit = std::min(capacity, kDroppedFileLimit);
    if (file != nullptr && limit > 0) {
        // Leaves a valid empty string when the drop holds no files.
        file[0] = '\0';
        if (platform::DragQueryFile(drop, kQueryCount, nullptr, 0) != 0) {
            platform::DragQueryFile(drop, 0, file, limit);
        }
    }
    platform::DragFinish(drop);
}

} // namespace talmiron
