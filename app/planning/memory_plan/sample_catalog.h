#pragma once
// What the bank's files put into the card's sample memory, read from the files themselves with the
// shared SoundFont reader: for a bank file, the samples each preset plays (each once); for a WAV
// file, the words each conversion mode makes. A file is read once and reused while its size and
// time stay the same.
#include "lib/soundfont/format/preset_samples.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestravo {

struct PresetSamples {
    uint16_t bank = 0;
    uint16_t program = 0;
    std::string name;
    std::vector<soundfont::SampleUse> samples; // in index order, each once
    uint64_t Words() const;
};

struct BankFileSamples {
    // The file as it is now (device, inode, size, time): two entries share samples only within one.
    std::string identity;
    std::vector<PresetSamples> presets;
    // The preset a source number names (a plain program: its lowest bank), nullptr when none.
    const PresetSamples* Find(int32_t sourceNumber) const;
};

inline constexpr int kConversionModes = 12;

// The words of a WAV file at each conversion mode, nullopt for a mode that cannot convert it.
struct WaveFileWords {
    std::array<std::optional<uint64_t>, kConversionModes> byMode;
};

class SampleCatalog {
public:
    // nullptr when the file cannot be read as a bank file. Takes a DOS path.
    std::shared_ptr<const BankFileSamples> BankFile(const std::string& dosPath);
    // nullopt when the file is no WAV file the converter takes.
    std::optional<WaveFileWords> WaveFile(const std::string& dosPath);

    // Files read (not reused) so far: the cache's work, for the tests.
    int reads() const { return reads_; }

private:
    struct Stamp {
        std::filesystem::path host;
        std::string identity;
    };
    std::optional<Stamp> StampOf(const std::string& dosPath);

    std::map<std::string, std::shared_ptr<const BankFileSamples>> banks_; // by identity
    std::map<std::string, std::optional<WaveFileWords>> waves_;           // by identity
    int reads_ = 0;
};

// The words a conversion mode makes of a located WAV file (both channels for a stereo mode),
// nullopt when the mode cannot convert it.
struct WaveShape {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint64_t frames = 0;
};
std::optional<uint64_t> WaveModeWords(const WaveShape& shape, uint64_t wordsPerChannel, int mode);

} // namespace kestravo
