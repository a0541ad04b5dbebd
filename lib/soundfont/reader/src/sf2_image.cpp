#include "soundfont/sf2_image.h"

#include "soundfont/little_endian.h"
#include "soundfont/riff_reader.h"
#include "soundfont/riff_writer.h"

#include <algorithm>
#include <array>
#include <map>

namespace soundfont {

namespace {

constexpr size_t kSf2SampleHeaderSize = 46;
constexpr size_t kSf2ModulatorSize = 10;
constexpr size_t kSampleNameSize = 20;
constexpr uint32_t kGuardWords = 46; // zero words after each sample, as SoundFont 2 asks
constexpr uint32_t kSoundFont1Rate = 44100;
constexpr uint8_t kDefaultRootKey = 60;
constexpr uint8_t kUnpitched = 255;
constexpr int kSoundFont1NaturalPitch = 6000; // generator 55 of a sample recorded at 44100 Hz
constexpr int kMaxCoarseTune = 120;
constexpr uint16_t kMonoSample = 1;
constexpr uint16_t kRomSample = 0x8000;
constexpr uint16_t kCompressedSample = 0x10;
constexpr const char* kUnnamedBank = "Kestravo";

namespace gen {
constexpr uint16_t kKeyRange = 43;
constexpr uint16_t kVelocityRange = 44;
constexpr uint16_t kCoarseTune = 51;
constexpr uint16_t kFineTune = 52;
constexpr uint16_t kSoundFont1Pitch = 55;
constexpr uint16_t kLast = 58;
} // namespace gen

namespace id {
constexpr FourCC kSnam = FourCC::Of("snam");
constexpr FourCC kPmod = FourCC::Of("pmod");
constexpr FourCC kImod = FourCC::Of("imod");
constexpr FourCC kIsng = FourCC::Of("isng");
} // namespace id

// The generators SoundFont 2 defines; 41 and 53 end a zone and are written by the builder itself.
bool KnownToSoundFont2(uint16_t generator) {
    return generator <= gen::kLast && generator != 14 && (generator < 18 || generator > 20) &&
           generator != 42 && generator != 49 && generator != gen::kSoundFont1Pitch &&
           generator != generators::kInstrument && generator != generators::kSampleId;
}

// What SoundFont 2 keeps of a sample beside its four positions.
struct SampleDetails {
    std::array<uint8_t, kSampleNameSize> name{};
    uint32_t rate = kSoundFont1Rate;
    uint8_t rootKey = kDefaultRootKey;
    int8_t correction = 0;
    uint16_t type = kMonoSample;
};

using ModulatorRecord = std::array<uint8_t, kSf2ModulatorSize>;

std::vector<uint8_t> ChunkBytes(RiffReader& riff, const std::optional<ChunkInfo>& chunk) {
    if (!chunk) {
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(chunk->AvailableSize()));
    bytes.resize(riff.ReadData(*chunk, 0, bytes));
    return bytes;
}

std::vector<ModulatorRecord> ModulatorTable(const std::vector<uint8_t>& bytes) {
    std::vector<ModulatorRecord> records(bytes.size() / kSf2ModulatorSize);
    for (size_t i = 0; i < records.size(); ++i) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kSf2ModulatorSize), kSf2ModulatorSize,
                    records[i].begin());
    }
    return records;
}

ZoneIndex ModulatorZones(const std::vector<Bag>& bags, size_t modulatorCount) {
    std::vector<uint16_t> indexes;
    indexes.reserve(bags.size());
    for (const Bag& bag : bags) {
        indexes.push_back(bag.modulatorIndex);
    }
    return ZoneIndex(indexes, static_cast<uint32_t>(modulatorCount));
}

// What the bank's tables do not hold: sample names and details, modulators, the sample data chunk.
struct Extras {
    std::vector<SampleDetails> samples; // one per sample header
    std::vector<ModulatorRecord> presetModulators;
    std::vector<ModulatorRecord> instrumentModulators;
    ZoneIndex presetModulatorZones;
    ZoneIndex instrumentModulatorZones;
    std::optional<ChunkInfo> smpl;
};

Extras ReadExtras(RiffReader& riff, const SoundFontBank& bank) {
    Extras extras;
    extras.samples.resize(bank.samples.size());
    const auto form = riff.FindList(riff.WholeFile(), ids::kRiff, ids::kSfbk);
    if (!form) {
        return extras;
    }
    const auto sdta = riff.FindList(form->Children(), ids::kList, ids::kSdta);
    const auto pdta = riff.FindList(form->Children(), ids::kList, ids::kPdta);
    if (sdta) {
        extras.smpl = riff.Find(sdta->Children(), ids::kSmpl);
    }
    if (bank.majorVersion >= 2) {
        const std::vector<uint8_t> headers =
            ChunkBytes(riff, pdta ? riff.Find(pdta->Children(), ids::kShdr) : std::nullopt);
        for (size_t i = 0; i < extras.samples.size() && (i + 1) * kSf2SampleHeaderSize <= headers.size();
             ++i) {
            const uint8_t* record = headers.data() + i * kSf2SampleHeaderSize;
            SampleDetails& details = extras.samples[i];
            std::copy_n(record, kSampleNameSize, details.name.begin());
            details.rate = LoadU32(record + 36);
            details.rootKey = record[40];
            details.correction = static_cast<int8_t>(record[41]);
            details.type = LoadU16(record + 44);
        }
        if (pdta) {
            extras.presetModulators =
                ModulatorTable(ChunkBytes(riff, riff.Find(pdta->Children(), id::kPmod)));
            extras.instrumentModulators =
                ModulatorTable(ChunkBytes(riff, riff.Find(pdta->Children(), id::kImod)));
        }
    } else {
        const std::vector<uint8_t> names =
            ChunkBytes(riff, sdta ? riff.Find(sdta->Children(), id::kSnam) : std::nullopt);
        for (size_t i = 0; i < extras.samples.size(); ++i) {
            SampleDetails& details = extras.samples[i];
            if ((i + 1) * kSampleNameSize <= names.size()) {
                std::copy_n(names.begin() + static_cast<std::ptrdiff_t>(i * kSampleNameSize), kSampleNameSize,
                            details.name.begin());
            } else {
                details.name = NameField::Of("Sample " + std::to_string(i + 1)).bytes;
            }
        }
    }
    extras.presetModulatorZones = ModulatorZones(bank.presetBags, extras.presetModulators.size());
    extras.instrumentModulatorZones = ModulatorZones(bank.instrumentBags, extras.instrumentModulators.size());
    return extras;
}

struct Sf2Sample {
    SampleHeader positions;
    SampleDetails details;
};

class ImageBuilder {
public:
    ImageBuilder(RiffReader& riff, const SoundFontBank& bank)
        : riff_(riff), bank_(bank), extras_(ReadExtras(riff, bank)), soundFont1_(bank.majorVersion < 2) {}

    void AddPreset(uint32_t preset);
    std::optional<Sf2Image> Write() const;

private:
    struct Zone {
        std::vector<Generator> generators;
        std::vector<ModulatorRecord> modulators;
    };

    // The zone's generators in SoundFont 2 order, without its instrument or sample.
    std::vector<Generator> ZoneGenerators(const std::vector<Generator>& table, RecordRange range) const;
    std::vector<ModulatorRecord> ZoneModulators(const std::vector<ModulatorRecord>& table,
                                                RecordRange range) const;
    // The new index of an instrument or sample, nullopt when it plays nothing.
    std::optional<uint16_t> InstrumentIndex(uint16_t instrument);
    std::optional<uint16_t> SampleIndex(uint16_t sample);

    RiffReader& riff_;
    const SoundFontBank& bank_;
    const Extras extras_;
    const bool soundFont1_;

    std::vector<Sf2Preset> presets_;
    std::vector<PresetHeader> presetHeaders_;
    std::vector<Zone> presetZones_;
    std::vector<Instrument> instruments_;
    std::vector<Zone> instrumentZones_;
    std::vector<Sf2Sample> samples_;
    std::vector<uint8_t> sampleData_;
    std::map<uint16_t, std::optional<uint16_t>> instrumentIndexes_;
    std::map<uint16_t, std::optional<uint16_t>> sampleIndexes_;
};

std::vector<Generator> ImageBuilder::ZoneGenerators(const std::vector<Generator>& table,
                                                    RecordRange range) const {
    std::optional<Generator> keyRange;
    std::optional<Generator> velocityRange;
    std::optional<int> coarse;
    std::optional<int> fine;
    std::optional<int> pitch;
    std::vector<Generator> rest;
    for (uint32_t g = range.begin; g < range.end && g < table.size(); ++g) {
        const Generator& generator = table[g];
        if (generator.id == gen::kKeyRange) {
            keyRange = keyRange.value_or(generator);
        } else if (generator.id == gen::kVelocityRange) {
            velocityRange = velocityRange.value_or(generator);
        } else if (soundFont1_ && generator.id == gen::kSoundFont1Pitch) {
            pitch = pitch.value_or(generator.amount);
        } else if (soundFont1_ && generator.id == gen::kCoarseTune) {
            coarse = coarse.value_or(generator.amount);
        } else if (soundFont1_ && generator.id == gen::kFineTune) {
            fine = fine.value_or(generator.amount);
        } else if (KnownToSoundFont2(generator.id)) {
            rest.push_back(generator);
        }
    }
    if (coarse || fine || pitch) {
        const int cents =
            coarse.value_or(0) * 100 + fine.value_or(0) + (pitch ? kSoundFont1NaturalPitch - *pitch : 0);
        const int semitones = std::clamp(cents / 100, -kMaxCoarseTune, kMaxCoarseTune);
        rest.push_back({gen::kCoarseTune, static_cast<int16_t>(semitones)});
        rest.push_back({gen::kFineTune, static_cast<int16_t>(cents % 100)});
    }
    std::vector<Generator> ordered;
    ordered.reserve(rest.size() + 2);
    if (keyRange) {
        ordered.push_back(*keyRange);
    }
    if (velocityRange) {
        ordered.push_back(*velocityRange);
    }
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    return ordered;
}

std::vector<ModulatorRecord> ImageBuilder::ZoneModulators(const std::vector<ModulatorRecord>& table,
                                                          RecordRange range) const {
    if (soundFont1_) {
        return {};
    }
    const auto end = std::min<size_t>(range.end, table.size());
    const auto begin = std::min<size_t>(range.begin, end);
    return {table.begin() + static_cast<std::ptrdiff_t>(begin),
            table.begin() + static_cast<std::ptrdiff_t>(end)};
}

void ImageBuilder::AddPreset(uint32_t preset) {
    if (preset >= bank_.PresetCount()) {
        return;
    }
    PresetHeader header = bank_.presetHeaders[preset];
    header.bagIndex = static_cast<uint16_t>(presetZones_.size());
    presetHeaders_.push_back(header);
    presets_.push_back({header.name.Text(), header.bank, header.preset});
    const RecordRange zones = bank_.PresetZones(preset);
    for (uint32_t bag = zones.begin; bag < zones.end; ++bag) {
        const RecordRange generators = bank_.PresetZoneGenerators(bag);
        Zone zone{ZoneGenerators(bank_.presetGenerators, generators),
                  ZoneModulators(extras_.presetModulators, extras_.presetModulatorZones.Zone(bag))};
        const auto instrument =
            SoundFontBank::FindGenerator(bank_.presetGenerators, generators, generators::kInstrument);
        if (instrument) {
            const auto index = InstrumentIndex(*instrument);
            if (!index) {
                continue;
            }
            zone.generators.push_back({generators::kInstrument, static_cast<int16_t>(*index)});
        } else if (bag != zones.begin) {
            continue; // only the first zone may be a global one
        }
        presetZones_.push_back(std::move(zone));
    }
}

std::optional<uint16_t> ImageBuilder::InstrumentIndex(uint16_t instrument) {
    if (const auto known = instrumentIndexes_.find(instrument); known != instrumentIndexes_.end()) {
        return known->second;
    }
    std::optional<uint16_t> index;
    if (instrument < bank_.InstrumentCount()) {
        const size_t firstZone = instrumentZones_.size();
        bool plays = false;
        const RecordRange zones = bank_.InstrumentZones(instrument);
        for (uint32_t bag = zones.begin; bag < zones.end; ++bag) {
            const RecordRange generators = bank_.InstrumentZoneGenerators(bag);
            Zone zone{
                ZoneGenerators(bank_.instrumentGenerators, generators),
                ZoneModulators(extras_.instrumentModulators, extras_.instrumentModulatorZones.Zone(bag))};
            const auto sample =
                SoundFontBank::FindGenerator(bank_.instrumentGenerators, generators, generators::kSampleId);
            if (sample) {
                const auto sampleIndex = SampleIndex(*sample);
                if (!sampleIndex) {
                    continue;
                }
                zone.generators.push_back({generators::kSampleId, static_cast<int16_t>(*sampleIndex)});
                plays = true;
            } else if (bag != zones.begin) {
                continue;
            }
            instrumentZones_.push_back(std::move(zone));
        }
        if (plays) {
            Instrument record = bank_.instruments[instrument];
            record.bagIndex = static_cast<uint16_t>(firstZone);
            index = static_cast<uint16_t>(instruments_.size());
            instruments_.push_back(record);
        } else {
            instrumentZones_.resize(firstZone); // a lone global zone plays nothing
        }
    }
    instrumentIndexes_[instrument] = index;
    return index;
}

std::optional<uint16_t> ImageBuilder::SampleIndex(uint16_t sample) {
    if (const auto known = sampleIndexes_.find(sample); known != sampleIndexes_.end()) {
        return known->second;
    }
    std::optional<uint16_t> index;
    if (sample < bank_.samples.size() && extras_.smpl) {
        const SampleHeader& source = bank_.samples[sample];
        SampleDetails details = extras_.samples[sample];
        const bool usable = source.start < source.end && source.end <= bank_.sampleWords &&
                            (details.type & (kRomSample | kCompressedSample)) == 0;
        if (usable) {
            const uint32_t words = source.end - source.start;
            const size_t offset = sampleData_.size();
            sampleData_.resize(offset + (static_cast<size_t>(words) + kGuardWords) * 2, 0);
            const size_t read =
                riff_.ReadData(*extras_.smpl, static_cast<uint64_t>(source.start) * 2,
                               std::span<uint8_t>(sampleData_.data() + offset, size_t{words} * 2));
            if (read == size_t{words} * 2) {
                const auto start = static_cast<uint32_t>(offset / 2);
                const bool loopInside = source.loopStart >= source.start &&
                                        source.loopStart < source.loopEnd && source.loopEnd <= source.end;
                SampleHeader positions{start, start + words,
                                       loopInside ? start + (source.loopStart - source.start) : start,
                                       loopInside ? start + (source.loopEnd - source.start) : start + words};
                if (soundFont1_ || details.rate == 0) {
                    details.rate = kSoundFont1Rate;
                }
                if (details.rootKey > 127 && details.rootKey != kUnpitched) {
                    details.rootKey = kDefaultRootKey;
                }
                details.type = kMonoSample; // links between samples are not kept: each zone plays its own
                index = static_cast<uint16_t>(samples_.size());
                samples_.push_back({positions, details});
            } else {
                sampleData_.resize(offset);
            }
        }
    }
    sampleIndexes_[sample] = index;
    return index;
}

void WriteBagsAndZones(RiffWriter& out, FourCC bagId, FourCC modulatorId, FourCC generatorId,
                       const std::vector<std::vector<Generator>>& generatorsOf,
                       const std::vector<std::vector<ModulatorRecord>>& modulatorsOf) {
    LittleEndianWriter bags;
    LittleEndianWriter modulators;
    LittleEndianWriter generators;
    uint32_t generatorCount = 0;
    uint32_t modulatorCount = 0;
    for (size_t zone = 0; zone < generatorsOf.size(); ++zone) {
        Bag{static_cast<uint16_t>(generatorCount), static_cast<uint16_t>(modulatorCount)}.WriteTo(bags);
        for (const Generator& generator : generatorsOf[zone]) {
            generator.WriteTo(generators);
        }
        for (const ModulatorRecord& modulator : modulatorsOf[zone]) {
            modulators.Bytes(modulator);
        }
        generatorCount += static_cast<uint32_t>(generatorsOf[zone].size());
        modulatorCount += static_cast<uint32_t>(modulatorsOf[zone].size());
    }
    Bag{static_cast<uint16_t>(generatorCount), static_cast<uint16_t>(modulatorCount)}.WriteTo(bags);
    modulators.Zeros(kSf2ModulatorSize);
    Generator{}.WriteTo(generators);
    out.WriteChunk(bagId, bags.Data());
    out.WriteChunk(modulatorId, modulators.Data());
    out.WriteChunk(generatorId, generators.Data());
}

template <typename Zones>
void Split(const Zones& zones, std::vector<std::vector<Generator>>& generators,
           std::vector<std::vector<ModulatorRecord>>& modulators) {
    for (const auto& zone : zones) {
        generators.push_back(zone.generators);
        modulators.push_back(zone.modulators);
    }
}

std::optional<Sf2Image> ImageBuilder::Write() const {
    // Bag, generator and modulator indexes are 16 bits wide.
    if (presetZones_.size() >= UINT16_MAX || instrumentZones_.size() >= UINT16_MAX ||
        samples_.size() >= UINT16_MAX) {
        return std::nullopt;
    }
    MemorySink sink;
    RiffWriter out(sink);
    out.CreateList(ids::kRiff, ids::kSfbk);

    out.CreateList(ids::kList, ids::kInfo);
    LittleEndianWriter version;
    version.U16(2);
    version.U16(1);
    out.WriteChunk(ids::kIfil, version.Data());
    LittleEndianWriter engine;
    engine.Text("EMU8000", 8);
    out.WriteChunk(id::kIsng, engine.Data());
    const std::string name = bank_.name.empty() ? kUnnamedBank : bank_.name;
    LittleEndianWriter bankName;
    bankName.Text(name, (name.size() + 2) & ~size_t{1}); // zero-terminated, even size
    out.WriteChunk(ids::kInam, bankName.Data());
    out.CloseChunk();

    out.CreateList(ids::kList, ids::kSdta);
    out.WriteChunk(ids::kSmpl, sampleData_);
    out.CloseChunk();

    out.CreateList(ids::kList, ids::kPdta);
    LittleEndianWriter headers;
    for (const PresetHeader& header : presetHeaders_) {
        header.WriteTo(headers);
    }
    PresetHeader terminal;
    terminal.name = NameField::Of("EOP");
    terminal.bagIndex = static_cast<uint16_t>(presetZones_.size());
    terminal.WriteTo(headers);
    out.WriteChunk(ids::kPhdr, headers.Data());
    std::vector<std::vector<Generator>> generators;
    std::vector<std::vector<ModulatorRecord>> modulators;
    Split(presetZones_, generators, modulators);
    WriteBagsAndZones(out, ids::kPbag, id::kPmod, ids::kPgen, generators, modulators);

    LittleEndianWriter instruments;
    for (const Instrument& instrument : instruments_) {
        instrument.WriteTo(instruments);
    }
    Instrument instrumentTerminal;
    instrumentTerminal.name = NameField::Of("EOI");
    instrumentTerminal.bagIndex = static_cast<uint16_t>(instrumentZones_.size());
    instrumentTerminal.WriteTo(instruments);
    out.WriteChunk(ids::kInst, instruments.Data());
    generators.clear();
    modulators.clear();
    Split(instrumentZones_, generators, modulators);
    WriteBagsAndZones(out, ids::kIbag, id::kImod, ids::kIgen, generators, modulators);

    LittleEndianWriter samples;
    for (const Sf2Sample& sample : samples_) {
        samples.Bytes(sample.details.name);
        samples.U32(sample.positions.start);
        samples.U32(sample.positions.end);
        samples.U32(sample.positions.loopStart);
        samples.U32(sample.positions.loopEnd);
        samples.U32(sample.details.rate);
        samples.Bytes(
            std::array<uint8_t, 2>{sample.details.rootKey, static_cast<uint8_t>(sample.details.correction)});
        samples.U16(0); // no link
        samples.U16(sample.details.type);
    }
    samples.Text("EOS", kSf2SampleHeaderSize);
    out.WriteChunk(ids::kShdr, samples.Data());
    out.CloseChunk();

    out.CloseChunk();
    if (!out.Ok()) {
        return std::nullopt;
    }
    return Sf2Image{sink.Bytes(), presets_};
}

} // namespace

std::optional<uint32_t> FindPreset(const SoundFontBank& bank, uint16_t bankNumber, uint16_t program) {
    for (uint32_t preset = 0; preset < bank.PresetCount(); ++preset) {
        const PresetHeader& header = bank.presetHeaders[preset];
        if (header.bank == bankNumber && header.preset == program) {
            return preset;
        }
    }
    return std::nullopt;
}

std::optional<Sf2Image> BuildSf2Image(ByteSource& source, const SoundFontBank& bank,
                                      std::optional<uint32_t> onlyPreset) {
    RiffReader riff(source);
    ImageBuilder builder(riff, bank);
    if (onlyPreset) {
        builder.AddPreset(*onlyPreset);
    } else {
        for (uint32_t preset = 0; preset < bank.PresetCount(); ++preset) {
            builder.AddPreset(preset);
        }
    }
    return builder.Write();
}

} // namespace soundfont
