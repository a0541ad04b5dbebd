#pragma once
// A Standard MIDI File (format 0, one track) built in code. 500 ticks per quarter note at the
// default tempo of 120 beats per minute: one tick is one millisecond.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

class SmfBuilder {
public:
    static constexpr int kTicksPerQuarter = 500;

    // A short message (status byte lowest, as MidiOutShortMsg takes it) at `millisecond`.
    SmfBuilder& At(uint32_t millisecond, uint32_t message) {
        events_.push_back({millisecond, message, events_.size()});
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<Event> sorted = events_;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
        std::vector<uint8_t> track;
        uint32_t now = 0;
        for (const Event& event : sorted) {
            Delta(track, event.time - now);
            now = event.time;
            const auto status = static_cast<uint8_t>(event.message & 0xFF);
            track.push_back(status);
            track.push_back(static_cast<uint8_t>((event.message >> 8) & 0x7F));
            if ((status & 0xF0) != 0xC0 && (status & 0xF0) != 0xD0) {
                track.push_back(static_cast<uint8_t>((event.message >> 16) & 0x7F));
            }
        }
        track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00}); // end of track
        std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1,
                                     static_cast<uint8_t>(kTicksPerQuarter >> 8),
                                     static_cast<uint8_t>(kTicksPerQuarter & 0xFF), 'M', 'T', 'r', 'k'};
        const auto size = static_cast<uint32_t>(track.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            file.push_back(static_cast<uint8_t>(size >> shift));
        }
        file.insert(file.end(), track.begin(), track.end());
        return file;
    }
    void WriteTo(const std::filesystem::path& path) const {
        const std::vector<uint8_t> bytes = Bytes();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

private:
    struct Event {
        uint32_t time;
        uint32_t message;
        size_t order;
    };
    static void Delta(std::vector<uint8_t>& out, uint32_t value) {
        uint8_t groups[5];
        int count = 0;
        do {
            groups[count++] = static_cast<uint8_t>(value & 0x7F);
            value >>= 7;
        } while (value != 0);
        while (count > 1) {
            out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
        }
        out.push_back(groups[0]);
    }
    std::vector<Event> events_;
};

// A short message from its parts.
inline uint32_t Short(uint8_t status, uint8_t data1, uint8_t data2 = 0) {
    return status | static_cast<uint32_t>(data1) << 8 | static_cast<uint32_t>(data2) << 16;
}

} // namespace testsupport
