#pragma once
// The builder behind SoundFont 2 images: presets taken from one or more source banks, each source
// read once, each of its instruments and samples copied once however many presets use them.
#include "lib/soundfont/format/riff_reader.h"
#include "lib/soundfont/format/riff_writer.h"
#include "lib/soundfont/format/sf2_image.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace soundfont {

inline constexpr size_t kSf2ModulatorSize = 10;
inline constexpr size_t kSampleNameSize = 20;
inline constexpr uint32_t kSoundFont1Rate = 44100;
inline constexpr uint8_t kDefaultRootKey = 60;
inline constexpr uint16_t kMonoSample = 1;

// Bytes that a resize leaves as they are: sample data is read over them at once, so filling them
// with zeros first would only cost time.
template <typename T> struct UninitializedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <typename U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Arguments> void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
};
using SampleBytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

using ModulatorRecord = std::array<uint8_t, kSf2ModulatorSize>;

// What SoundFont 2 keeps of a sample beside its four positions.
struct SampleDetails {
    std::array<uint8_t, kSampleNameSize> name{};
    uint32_t rate = kSoundFont1Rate;
    uint8_t rootKey = kDefaultRootKey;
    int8_t correction = 0;
    uint16_t type = kMonoSample;
};

// What the bank's tables do not hold: sample names and details, modulators, the sample data chunk.
struct Extras {
    std::vector<SampleDetails> samples; // one per sample header
    std::vector<ModulatorRecord> presetModulators;
    std::vector<ModulatorRecord> instrumentModulators;
    ZoneIndex presetModulatorZones;
    ZoneIndex instrumentModulatorZones;
    std::optional<ChunkInfo> smpl;
};

Extras ReadExtras(RiffReader& riff, const SoundFontBank& bank);

// One source bank and where its instruments and samples went in the image (nullopt: plays nothing).
struct Sf2Source {
    Sf2Source(ByteSource& bytes, const SoundFontBank& bank);

    RiffReader riff;
    const SoundFontBank& bank;
    const Extras extras;
    const bool soundFont1;
    std::map<uint16_t, std::optional<uint16_t>> instrumentIndexes;
    std::map<uint16_t, std::optional<uint16_t>> sampleIndexes;
};

class Sf2Builder {
public:
    // Copied: the image holds the samples. StayInSource: only where they lie in the source is
    // kept, for TakePieces (Write then gives an image without sample data). Streamed: where they lie
    // is kept and Write reads them from their sources on the way into the sink (an export: no
    // image of all samples is ever held).
    enum class Samples { Copied, StayInSource, Streamed };
    explicit Sf2Builder(Samples samples = Samples::Copied) : samplesMode_(samples) {}

    // Adds the preset as the source has it, or under the bank, program and name of `as`; a preset
    // taken under new numbers that plays nothing is left out. True when the preset plays.
    bool AddPreset(Sf2Source& source, uint32_t preset, const std::optional<Sf2Preset>& as = std::nullopt);
    // Writes the file into `sink` (Streamed: each sample read from its source on the way, so the
    // sources must outlive the call); false when it would not fit a RIFF file, a source no longer
    // reads whole or the sink failed.
    bool Write(const Sf2Info& info, ByteSink& sink) const;
    // The same file in memory; nullopt where Write gives false.
    std::optional<Sf2Image> Write(const Sf2Info& info) const;
    // The image as Write makes it, in pieces, the samples where they lie in the source (a builder
    // made with Samples::StayInSource).
    std::optional<Sf2Pieces> TakePieces(const Sf2Info& info) &&;

private:
    struct Zone {
        std::vector<Generator> generators;
        std::vector<ModulatorRecord> modulators;
    };
    struct Sample {
        SampleHeader positions; // in the written file
        SampleDetails details;
        Sf2Source* from = nullptr; // Streamed: where its data is read when the file is written
        uint64_t sourceOffset = 0; // in bytes, within the source's sample data
        uint32_t words = 0;
    };

    // The zone's generators in SoundFont 2 order, without its instrument or sample.
    std::vector<Generator> ZoneGenerators(const Sf2Source& source, const std::vector<Generator>& table,
                                          RecordRange range) const;
    std::vector<ModulatorRecord> ZoneModulators(const Sf2Source& source,
                                                const std::vector<ModulatorRecord>& table,
                                                RecordRange range) const;
    enum class ZoneLevel { Preset, Instrument };
    // Appends the zones of a preset or an instrument to that level's zones, one walk for both: each
    // zone's generators and modulators, and the generator that ends it (the instrument of a preset
    // zone, the sample of an instrument zone) pointed at its new index. A zone whose instrument or
    // sample plays nothing is left out; only the first zone may be a global one (without it). True
    // when some zone plays.
    bool AddZones(Sf2Source& source, ZoneLevel level, RecordRange zones);
    // The new index of an instrument or sample, nullopt when it plays nothing.
    std::optional<uint16_t> InstrumentIndex(Sf2Source& source, uint16_t instrument);
    std::optional<uint16_t> SampleIndex(Sf2Source& source, uint16_t sample);
    bool WriteSampleData(RiffWriter& out) const;
    // Names the instruments and samples added from these indexes on after a sound.
    void NameAfter(const std::string& name, size_t firstInstrument, size_t firstSample);

    std::vector<Sf2Preset> presets_;
    std::vector<PresetHeader> presetHeaders_;
    std::vector<Zone> presetZones_;
    std::vector<Instrument> instruments_;
    std::vector<Zone> instrumentZones_;
    std::vector<Sample> samples_;
    Samples samplesMode_;
    SampleBytes sampleData_;                   // Samples::Copied
    std::vector<Sf2SampleRange> sampleRanges_; // Samples::StayInSource
    uint64_t sampleBytes_ = 0;                 // of the image's sample data, either way
};

} // namespace soundfont
