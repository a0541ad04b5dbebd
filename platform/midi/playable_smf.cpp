#include "platform/midi/playable_smf.h"

#include "contracts/midi_status.h"

#include <cstring>

namespace platform::midi {

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }
    size_t Remaining() const { return size_ - pos_; }

    std::optional<uint8_t> Byte() {
        if (AtEnd()) {
            return std::nullopt;
        }
        return data_[pos_++];
    }
    std::optional<uint32_t> BigEndian(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const auto byte = Byte();
            if (!byte) {
                return std::nullopt;
            }
            value = (value << 8) | *byte;
        }
        return value;
    }
    // Variable-length quantity: at most four bytes.
    std::optional<uint32_t> Vlq() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = Byte();
            if (!byte) {
                return std::nullopt;
            }
            value = (value << 7) | (*byte & 0x7F);
            if ((*byte & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }
    bool Skip(size_t count) {
        if (count > Remaining()) {
            return false;
        }
        pos_ += count;
        return true;
    }
    bool Tag(const char* tag) {
        if (Remaining() < 4 || std::memcmp(data_ + pos_, tag, 4) != 0) {
            return false;
        }
        pos_ += 4;
        return true;
    }
    const uint8_t* Here() const { return data_ + pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

int DataBytes(uint8_t status) {
    const uint8_t kind = status & contracts::midi::kKindMask;
    return (kind == contracts::midi::kProgramChange || kind == contracts::midi::kChannelPressure) ? 1 : 2;
}

bool IsWellFormedTrack(Reader track) {
    uint8_t runningStatus = 0;
    while (!track.AtEnd()) {
        if (!track.Vlq()) {
            return false;
        }
        const auto first = track.Byte();
        if (!first) {
            return false;
        }
        uint8_t status = *first;
        int dataToRead = 0;
        if (status == 0xFF) { // meta event: type, length, data
            const auto type = track.Byte();
            const auto length = track.Vlq();
            if (!type || !length || !track.Skip(*length)) {
                return false;
            }
            if (*type == 0x2F) {
                return true; // end of track; anything after it is ignored
            }
            continue;
        }
        if (status == contracts::midi::kSysExStart ||
            status == contracts::midi::kSysExEnd) { // system exclusive: length, data
            const auto length = track.Vlq();
            if (!length || !track.Skip(*length)) {
                return false;
            }
            continue;
        }
        if (status < contracts::midi::kFirstStatus) { // a data byte: running status
            if (runningStatus == 0) {
                return false;
            }
            status = runningStatus;
            dataToRead = DataBytes(status) - 1;
        } else if (status >= contracts::midi::kSysExStart) {
            return false; // system common and real-time messages do not belong in a file
        } else {
            runningStatus = status;
            dataToRead = DataBytes(status);
        }
        for (int i = 0; i < dataToRead; ++i) {
            const auto data = track.Byte();
            if (!data || *data >= contracts::midi::kFirstStatus) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> PlayableSmf(const std::vector<uint8_t>& bytes) {
    constexpr size_t kHeaderChunkSize = 14;
    // Frames-per-second timing: the player cannot time it, so such a file would play nothing.
    constexpr uint32_t kSmpteTiming = 0x8000;
    Reader file(bytes.data(), bytes.size());
    if (!file.Tag("MThd")) {
        return std::nullopt;
    }
    const auto headerLength = file.BigEndian(4);
    const auto format = file.BigEndian(2);
    const auto tracks = file.BigEndian(2);
    const auto division = file.BigEndian(2);
    if (!headerLength || *headerLength < 6 || !format || *format > 2 || !tracks || *tracks == 0 ||
        !division || *division == 0 || (*division & kSmpteTiming) != 0 || !file.Skip(*headerLength - 6)) {
        return std::nullopt;
    }
    std::vector<uint8_t> playable(bytes.begin(), bytes.begin() + kHeaderChunkSize);
    playable[7] = 6; // the header's length: anything beyond its defined fields is dropped
    playable[4] = playable[5] = playable[6] = 0;
    uint32_t found = 0;
    while (found < *tracks) {
        const uint8_t* chunk = file.Here();
        const bool isTrack = file.Tag("MTrk");
        if (!isTrack && !file.Skip(4)) {
            return std::nullopt;
        }
        const auto length = file.BigEndian(4);
        if (!length || *length > file.Remaining()) {
            return std::nullopt;
        }
        if (isTrack) {
            if (!IsWellFormedTrack(Reader(file.Here(), *length))) {
                return std::nullopt;
            }
            playable.insert(playable.end(), chunk, file.Here() + *length);
            ++found;
        }
        file.Skip(*length);
    }
    return playable;
}

} // namespace platform::midi
