/*
 * Finds the decoded length of a stretch of a byte source by showing it to libsndfile as a complete
 * file. The callbacks share one Range, passed to them as the user pointer, and DecodedFrames reads
 * the frame count that opening the file fills in.
 */
#include "card/aweman/compressed_samples.h"

#include <algorithm>
#include <limits>
#include <sndfile.h>

namespace card {

namespace {

// A byte range of the source as a file of its own, for libsndfile's virtual I/O.
struct Range {
    soundfont::ByteSource& source;
    uint64_t begin;
    uint64_t size;
    // Counted from begin and kept between 0 and size, so size - at in RangeRead cannot wrap.
    uint64_t at = 0;
};

sf_count_t RangeLength(void* user) {
    return static_cast<sf_count_t>(static_cast<Range*>(user)->size);
}

sf_count_t RangeSeek(sf_count_t offset, int whence, void* user) {
    auto& range = *static_cast<Range*>(user);
    const sf_count_t base = whence == SEEK_CUR   ? static_cast<sf_count_t>(range.at)
                            : whence == SEEK_END ? static_cast<sf_count_t>(range.size)
                                                 : 0;
    // With a size of 100, -10 from the end gives 90. A target outside the range returns -1 and
    // leaves the position alone.
    const sf_count_t to = base + offset;
    if (to < 0 || static_cast<uint64_t>(to) > range.size) {
        return -1;
    }
    range.at = static_cast<uint64_t>(to);
    return to;
}

sf_count_t RangeRead(void* out, sf_count_t count, void* user) {
    auto& range = *static_cast<Range*>(user);
    const uint64_t wanted =
        std::min<uint64_t>(static_cast<uint64_t>(std::max<sf_count_t>(count, 0)), range.size - range.at);
    // Seeks before each read, since the source has a position of its own that need not match at.
    if (wanted == 0 || !range.source.Seek(range.begin + range.at)) {
        return 0;
    }
    const size_t got = range.source.Read({static_cast<uint8_t*>(out), static_cast<size_t>(wanted)});
    range.at += got;
    return static_cast<sf_count_t>(got);
}

sf_count_t RangeWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t RangeTell(void* user) {
    return static_cast<sf_count_t>(static_cast<Range*>(user)->at);
}

} // namespace

uint32_t DecodedFrames(soundfont::ByteSource& source, uint64_t begin, uint64_t end) {
    // Cutting the end first and then refusing an empty or reversed range keeps end - begin from
    // wrapping.
    end = std::min(end, source.Size());
    if (end <= begin) {
        return 0;
    }
    Range range{source, begin, end - begin};
    SF_VIRTUAL_IO io{RangeLength, RangeSeek, RangeRead, RangeWrite, RangeTell};
    SF_INFO info{};
    // The file keeps using io and range until it is closed, so both must live past sf_close.
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &range);
    if (file == nullptr) {
        return 0;
    }
    sf_close(file);
    return static_cast<uint32_t>(
        std::clamp<sf_count_t>(info.frames, 0, std::numeric_limits<uint32_t>::max()));
}

} // namespace card
