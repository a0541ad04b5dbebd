#pragma once
// Audio files of any format libsndfile writes (FLAC, AIFF, Ogg Vorbis, float or extensible WAV,
// 24-bit PCM...) holding a sine, for the tests of audio files taken as WAV entries and of
// compressed SoundFonts.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct AudioFileSpec {
    int format = 0; // SF_FORMAT_... major type | subtype
    int rate = 44100;
    int channels = 1;
    double seconds = 1.0;
    double hertz = 440.0;
};

// Writes a sine at half of full scale on every channel; false when libsndfile refuses.
bool WriteAudioFile(const std::filesystem::path& path, const AudioFileSpec& spec);
// The same sound encoded in memory (for data inside another file, such as an SF3 sample).
std::vector<unsigned char> EncodeAudio(const AudioFileSpec& spec);

struct DecodedAudio {
    int format = 0;
    int rate = 0;
    int channels = 0;
    std::vector<float> firstChannel;
};
// What libsndfile reads of the file; rate 0 when it cannot.
DecodedAudio ReadAudioFile(const std::filesystem::path& path);

} // namespace testsupport
