#include "tests/support/audio_file_builder.h"

#include <cmath>
#include <cstring>
#include <sndfile.h>

namespace testsupport {

namespace {

std::vector<float> Sine(const AudioFileSpec& spec) {
    const auto frames = static_cast<size_t>(spec.seconds * spec.rate);
    std::vector<float> samples(frames * static_cast<size_t>(spec.channels));
    for (size_t frame = 0; frame < frames; ++frame) {
        const auto value = static_cast<float>(
            0.5 * std::sin(2 * M_PI * spec.hertz * static_cast<double>(frame) / spec.rate));
        for (int channel = 0; channel < spec.channels; ++channel) {
            samples[frame * static_cast<size_t>(spec.channels) + static_cast<size_t>(channel)] = value;
        }
    }
    return samples;
}

bool WriteSine(SNDFILE* file, const AudioFileSpec& spec) {
    if (file == nullptr) {
        return false;
    }
    const std::vector<float> samples = Sine(spec);
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(spec.channels));
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

struct Memory {
    std::vector<unsigned char> bytes;
    sf_count_t at = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size());
}
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto& memory = *static_cast<Memory*>(user);
    const sf_count_t base = whence == SEEK_CUR   ? memory.at
                            : whence == SEEK_END ? static_cast<sf_count_t>(memory.bytes.size())
                                                 : 0;
    memory.at = base + offset;
    return memory.at;
}
sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    auto& memory = *static_cast<Memory*>(user);
    const sf_count_t size = static_cast<sf_count_t>(memory.bytes.size());
    const sf_count_t got = std::max<sf_count_t>(0, std::min(count, size - memory.at));
    std::memcpy(out, memory.bytes.data() + memory.at, static_cast<size_t>(got));
    memory.at += got;
    return got;
}
sf_count_t MemoryWrite(const void* in, sf_count_t count, void* user) {
    auto& memory = *static_cast<Memory*>(user);
    const auto end = static_cast<size_t>(memory.at + count);
    if (memory.bytes.size() < end) {
        memory.bytes.resize(end);
    }
    std::memcpy(memory.bytes.data() + memory.at, in, static_cast<size_t>(count));
    memory.at += count;
    return count;
}
sf_count_t MemoryTell(void* user) {
    return static_cast<Memory*>(user)->at;
}

} // namespace

bool WriteAudioFile(const std::filesystem::path& path, const AudioFileSpec& spec) {
    SF_INFO info{};
    info.samplerate = spec.rate;
    info.channels = spec.channels;
    info.format = spec.format;
    return WriteSine(sf_open(path.c_str(), SFM_WRITE, &info), spec);
}

std::vector<unsigned char> EncodeAudio(const AudioFileSpec& spec) {
    SF_INFO info{};
    info.samplerate = spec.rate;
    info.channels = spec.channels;
    info.format = spec.format;
    Memory memory;
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    return WriteSine(sf_open_virtual(&io, SFM_WRITE, &info, &memory), spec) ? memory.bytes
                                                                            : std::vector<unsigned char>{};
}

DecodedAudio ReadAudioFile(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    DecodedAudio decoded;
    if (file == nullptr) {
        return decoded;
    }
    std::vector<float> frames(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    decoded = {info.format, info.samplerate, info.channels, {}};
    for (sf_count_t frame = 0; frame < got; ++frame) {
        decoded.firstChannel.push_back(frames[static_cast<size_t>(frame * info.channels)]);
    }
    return decoded;
}

} // namespace testsupport
