#pragma once
// Finds bank-switch messages in the bytes of a MIDI input, however the packets cut them. It runs in
// the input's own thread: no allocation after construction, no lock, a fixed amount of work per
// byte and a fixed buffer. Real-time bytes (F8 to FF) may come between the bytes of a message, as
// MIDI allows; any other status byte ends an unfinished message, which is dropped, as is a message
// that outgrows the buffer. Every other System Exclusive message is passed by.
#include "card/pentorix/switch_format.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pentorix {

// The longest path a message may carry; a longer one names nothing this system can open.
inline constexpr size_t kMaxPathLength = 4096;

class SwitchReader {
public:
    explicit SwitchReader(SwitchFormat format);

    // Calls found(std::span<const uint8_t> path) for every message of the format that the packet
    // completes: a path of 1 to kMaxPathLength bytes without a zero byte.
    template <typename Found> void Read(std::span<const uint8_t> packet, Found&& found) {
        for (const uint8_t byte : packet) {
            if (Take(byte)) {
                if (const auto path = Path(); !path.empty()) {
                    found(path);
                }
            }
        }
    }

private:
    // True when the byte ends a System Exclusive message that fitted the buffer.
    bool Take(uint8_t byte);
    // The path of the message just ended, empty when the message is not of the format.
    std::span<const uint8_t> Path() const;

    SwitchFormat format_;
    std::vector<uint8_t> body_; // the data bytes of the message so far, sized once
    size_t length_ = 0;
    bool inMessage_ = false;
    bool overflow_ = false;
};

} // namespace pentorix
