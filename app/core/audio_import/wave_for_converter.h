#pragma once
// Any audio file as the card's WAV converter takes it. FLAC, AIFF and Ogg files, and WAV files the
// converter would not play at their pitch (floating-point or extensible format, a rate other than
// 11025, 22050 or 44100 Hz, more than two channels), become a 16-bit PCM WAV file in a private
// temporary folder: at most two channels, resampled where needed to the lowest of those three rates
// at or above the file's own (44100 Hz for faster files), so every conversion mode the file could
// serve is offered. Other WAV files, and WAV files no library reads, are given to the converter as
// they are: it decides about them as it always did. The copy goes with the object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestravo {

class PrivateTempFolder;

// The audio files that become WAV entries: ".WAV", ".FLAC", ".AIF", ".AIFF", ".AIFC", ".OGG" and
// ".OGA", compared in upper case.
bool IsAudioFileName(std::string_view path);

class WaveForConverter {
public:
    // `frameLimit`: convert no more than that many frames of the file (enough for the probe, which
    // looks at the format and whether there are frames).
    explicit WaveForConverter(const std::string& dosPath, std::optional<uint64_t> frameLimit = std::nullopt);
    ~WaveForConverter();
    WaveForConverter(const WaveForConverter&) = delete;
    WaveForConverter& operator=(const WaveForConverter&) = delete;

    // The path the converter reads: the file itself or its converted copy; "" when the file needs a
    // copy and none could be made (unreadable, empty, no temporary folder).
    const std::string& path() const { return path_; }
    bool converted() const { return folder_ != nullptr; }

private:
    std::unique_ptr<PrivateTempFolder> folder_;
    std::string path_;
};

} // namespace kestravo
