#include "app/core/audio_import/wave_for_converter.h"

#include "app/core/common/private_temp_folder.h"
#include "platform/paths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <samplerate.h>
#include <sndfile.h>
#include <vector>

namespace kestravo {

namespace {

constexpr std::array<int, 3> kConverterRates = {11025, 22050, 44100};
constexpr int kMostChannels = 2;
constexpr sf_count_t kBlockFrames = 8192;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SndfileCloser>;
struct ResamplerCloser {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};
using Resampler = std::unique_ptr<SRC_STATE, ResamplerCloser>;

bool EndsWithUpper(std::string_view path, std::string_view suffix) {
    if (path.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = path.substr(path.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

bool IsWavName(std::string_view path) {
    return EndsWithUpper(path, ".WAV");
}

int TargetRate(int rate) {
    for (int each : kConverterRates) {
        if (rate <= each) {
            return each;
        }
    }
    return kConverterRates.back();
}

// What the converter takes as it is and plays at its pitch.
bool ConverterTakes(const SF_INFO& info) {
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const bool pcm = subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_16 ||
                     subtype == SF_FORMAT_PCM_24 || subtype == SF_FORMAT_PCM_32;
    return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV && pcm && info.channels <= kMostChannels &&
           std::find(kConverterRates.begin(), kConverterRates.end(), info.samplerate) !=
               kConverterRates.end();
}

// At most the first two channels of each frame.
void KeepChannels(std::vector<float>& frames, int channels, sf_count_t count) {
    if (channels <= kMostChannels) {
        return;
    }
    for (sf_count_t frame = 0; frame < count; ++frame) {
        for (int channel = 0; channel < kMostChannels; ++channel) {
            frames[static_cast<size_t>(frame * kMostChannels + channel)] =
                frames[static_cast<size_t>(frame * channels + channel)];
        }
    }
}

// The whole file (or its first `limit` frames) as 16-bit PCM at `rate`; false on any failure.
bool WriteCopy(SNDFILE* in, const SF_INFO& info, const std::string& hostOut, int rate, uint64_t limit) {
    const int channels = std::min(info.channels, kMostChannels);
    SF_INFO outInfo{};
    outInfo.samplerate = rate;
    outInfo.channels = channels;
    outInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const SoundFile out(sf_open(hostOut.c_str(), SFM_WRITE, &outInfo));
    if (out == nullptr) {
        return false;
    }
    sf_command(out.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const double ratio = static_cast<double>(rate) / info.samplerate;
    int error = 0;
    const Resampler resampler(rate == info.samplerate ? nullptr
                                                      : src_new(SRC_SINC_MEDIUM_QUALITY, channels, &error));
    if (rate != info.samplerate && resampler == nullptr) {
        return false;
    }
    std::vector<float> input(static_cast<size_t>(kBlockFrames * info.channels));
    const auto outFrames = static_cast<long>(kBlockFrames * ratio) + 64;
    std::vector<float> output(static_cast<size_t>(outFrames * channels));
    uint64_t read = 0;
    sf_count_t written = 0;
    bool ended = false;
    while (!ended) {
        const sf_count_t want = static_cast<sf_count_t>(std::min<uint64_t>(kBlockFrames, limit - read));
        const sf_count_t got = want > 0 ? sf_readf_float(in, input.data(), want) : 0;
        read += static_cast<uint64_t>(got);
        ended = got < kBlockFrames || read >= limit;
        KeepChannels(input, info.channels, got);
        if (resampler == nullptr) {
            written += sf_writef_float(out.get(), input.data(), got);
            continue;
        }
        SRC_DATA data{};
        data.data_in = input.data();
        data.input_frames = got;
        data.src_ratio = ratio;
        data.end_of_input = ended ? 1 : 0;
        // The resampler keeps some input back until the end: drain it block by block.
        do {
            data.data_out = output.data();
            data.output_frames = outFrames;
            if (src_process(resampler.get(), &data) != 0) {
                return false;
            }
            written += sf_writef_float(out.get(), output.data(), data.output_frames_gen);
            data.data_in += data.input_frames_used * channels;
            data.input_frames -= data.input_frames_used;
        } while (data.input_frames > 0 || (ended && data.output_frames_gen > 0));
    }
    return written > 0 && sf_error(out.get()) == SF_ERR_NO_ERROR;
}

} // namespace

bool IsAudioFileName(std::string_view path) {
    for (std::string_view suffix : {".WAV", ".FLAC", ".AIF", ".AIFF", ".AIFC", ".OGG", ".OGA"}) {
        if (EndsWithUpper(path, suffix)) {
            return true;
        }
    }
    return false;
}

WaveForConverter::WaveForConverter(const std::string& dosPath, std::optional<uint64_t> frameLimit) {
    const bool wav = IsWavName(dosPath);
    const auto host = platform::ResolveDosPath(dosPath);
    SF_INFO info{};
    const SoundFile in(host ? sf_open(host->c_str(), SFM_READ, &info) : nullptr);
    if (in == nullptr || info.channels <= 0 || info.samplerate <= 0 || (wav && ConverterTakes(info))) {
        path_ = wav ? dosPath : "";
        return;
    }
    auto folder = std::make_unique<PrivateTempFolder>();
    if (!folder->ok()) {
        return;
    }
    const std::string copy = folder->PathOf("AUDIO.WAV");
    const auto hostCopy = platform::HostPathForWrite(copy);
    if (hostCopy && WriteCopy(in.get(), info, hostCopy->string(), TargetRate(info.samplerate),
                              frameLimit.value_or(UINT64_MAX))) {
        path_ = copy;
        folder_ = std::move(folder);
    }
}

WaveForConverter::~WaveForConverter() = default;

} // namespace kestravo
