/*
 * Assembles a SoundFont 2 file from presets of one or more banks. ReadExtras pulls from a source
 * what its bank tables lack; AddPreset then walks from preset zones through instruments down to
 * samples, and each level tells the one above whether anything plays, so zones with a silent
 * target are dropped. The maps in Sf2Source remember the new index of each old one, so presets
 * share instruments and samples only when they are added through the same Sf2Source object. Write
 * or TakePieces comes after the last AddPreset and turns the gathered lists into RIFF chunks.
 */
#include "lib/soundfont/format/sf2_builder.h"

#include "lib/soundfont/format/little_endian.h"
#include "lib/soundfont/format/riff_writer.h"

#include <algorithm>
#include <cstring>

namespace soundfont {

namespace {

constexpr size_t kSf2SampleHeaderSize = 46;
constexpr uint32_t kGuardWords = kSf2GuardWords;
constexpr uint8_t kUnpitched = 255;
constexpr int kSoundFont1NaturalPitch = 6000; // the SoundFont 1 pitch of a sample recorded at 44100 Hz
constexpr int kMaxCoarseTune = 120;
// Flags in a sample's type; SampleIndex leaves out a sample that has either one set.
constexpr uint16_t kRomSample = 0x8000;
constexpr uint16_t kCompressedSample = 0x10;
constexpr const char* kUnnamedBank = "Kestravo";

namespace gen = contracts::sf2;

// The generators SoundFont 2 defines; the instrument and the sample end a zone and are written by
// the builder itself.
bool KnownToSoundFont2(uint16_t generator) {
    // The first test refuses ids above the overriding root key, the others the gaps below it. The
    // instrument and sample links are refused too, because AddZones appends them itself with new
    // indexes; letting them through would give a zone two links, the first with an index of the
    // source.
    return generator <= gen::kOverridingRootKey && generator != gen::kUnused1 &&
           (generator < gen::kUnused2 || generator > gen::kUnused4) && generator != gen::kReserved1 &&
           generator != gen::kReserved2 && generator != gen::kReserved3 && generator != gen::kInstrument &&
           generator != gen::kSampleId;
}

// An absent chunk gives an empty vector. The second resize cuts the buffer to what was really
// read, so a short read never leaves made-up zero records at the end.
std::vector<uint8_t> ChunkBytes(RiffReader& riff, const std::optional<ChunkInfo>& chunk) {
    if (!chunk) {
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(chunk->AvailableSize()));
    bytes.resize(riff.ReadData(*chunk, 0, bytes));
    return bytes;
}

// The division drops an incomplete record at the end: 25 bytes give 2 records of 10, and the last
// 5 bytes are ignored.
std::vector<ModulatorRecord> ModulatorTable(const std::vector<uint8_t>& bytes) {
    std::vector<ModulatorRecord> records(bytes.size() / kSf2ModulatorSize);
    for (size_t i = 0; i < records.size(); ++i) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kSf2ModulatorSize), kSf2ModulatorSize,
                    records[i].begin());
    }
    return records;
}

// Takes only the modulator column of the bags, so that AddZones can look up a zone's modulators by
// the same bag number it uses for the generators. The count is that of the records really read.
ZoneIndex ModulatorZones(const std::vector<Bag>& bags, size_t modulatorCount) {
    std::vector<uint16_t> indexes;
    indexes.reserve(bags.size());
    for (const Bag& bag : bags) {
        indexes.push_back(bag.modulatorIndex);
    }
    return ZoneIndex(indexes, static_cast<uint32_t>(modulatorCount));
}

} // namespace

// The result has one SampleDetails for each of the bank's samples, even when chunks are absent or
// short, because SampleIndex uses the same index for both lists. Entries the file does not supply
// keep the defaults of SampleDetails, apart from the names made up for SoundFont 1.
Extras ReadExtras(RiffReader& riff, const SoundFontBank& bank) {
    Extras extras;
    extras.samples.resize(bank.samples.size());
    const auto form = riff.FindList(riff.WholeFile(), ids::kRiff, ids::kSfbk);
    // Without the form there is no sample chunk either, and SampleIndex then finds every sample
    // silent.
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
        // A header is used only if all 46 bytes of it are there: with 100 bytes read, samples 0
        // and 1 get their details and sample 2 keeps the defaults.
        for (size_t i = 0; i < extras.samples.size() && (i + 1) * kSf2SampleHeaderSize <= headers.size();
             ++i) {
            const uint8_t* record = headers.data() + i * kSf2SampleHeaderSize;
            SampleDetails& details = extras.samples[i];
            std::copy_n(record, kSampleNameSize, details.name.begin());
            // The name takes 20 bytes and the four positions 16, so the rate starts at 36. Bytes
            // 42 and 43, the link to another sample, are passed over because links are not kept.
            details.rate = LoadU32(record + 36);
            details.rootKey = record[40];
            details.correction = static_cast<int8_t>(record[41]);
            details.type = LoadU16(record + 44);
        }
        if (pdta) {
            extras.presetModulators =
                ModulatorTable(ChunkBytes(riff, riff.Find(pdta->Children(), ids::kPmod)));
            extras.instrumentModulators =
                ModulatorTable(ChunkBytes(riff, riff.Find(pdta->Children(), ids::kImod)));
        }
    } else {
        // SoundFont 1 keeps sample names in a chunk of their own, 20 bytes each in sample order. A
        // sample past the end of that chunk is named by its place, counted from 1: index 2 becomes
        // "Sample 3".
        const std::vector<uint8_t> names =
            ChunkBytes(riff, sdta ? riff.Find(sdta->Children(), ids::kSnam) : std::nullopt);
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
    // Built for both versions. A SoundFont 1 source has read no modulators by now, so its count
    // here is 0.
    extras.presetModulatorZones = ModulatorZones(bank.presetBags, extras.presetModulators.size());
    extras.instrumentModulatorZones = ModulatorZones(bank.instrumentBags, extras.instrumentModulators.size());
    return extras;
}

// The members are initialised in the order they are declared, and ReadExtras needs riff and bank,
// so extras has to stay declared after both. The bank is held by reference and must outlive the
// source.
Sf2Source::Sf2Source(ByteSource& bytes, const SoundFontBank& bank)
    : riff(bytes), bank(bank), extras(ReadExtras(riff, bank)), soundFont1(bank.majorVersion < 2) {}

// Sorts the zone's generators into key range, velocity range and the rest, since SoundFont 2 wants
// the ranges first. Of a repeated range or SoundFont 1 tuning value the first one counts; the
// others keep their order and their repeats. Ids SoundFont 2 does not define are dropped.
std::vector<Generator> Sf2Builder::ZoneGenerators(const Sf2Source& source,
                                                  const std::vector<Generator>& table,
                                                  RecordRange range) const {
    std::optional<Generator> keyRange;
    std::optional<Generator> velocityRange;
    std::optional<int> coarse;
    std::optional<int> fine;
    std::optional<int> pitch;
    std::vector<Generator> rest;
    // The second bound keeps a damaged bag, whose range runs past the table, from reading outside
    // it.
    for (uint32_t g = range.begin; g < range.end && g < table.size(); ++g) {
        const Generator& generator = table[g];
        if (generator.id == gen::kKeyRange) {
            keyRange = keyRange.value_or(generator);
        } else if (generator.id == gen::kVelocityRange) {
            velocityRange = velocityRange.value_or(generator);
        } else if (source.soundFont1 && generator.id == gen::kSoundFont1Pitch) {
            pitch = pitch.value_or(generator.amount);
        } else if (source.soundFont1 && generator.id == gen::kCoarseTune) {
            coarse = coarse.value_or(generator.amount);
        } else if (source.soundFont1 && generator.id == gen::kFineTune) {
            fine = fine.value_or(generator.amount);
        } else if (KnownToSoundFont2(generator.id)) {
            rest.push_back(generator);
        }
    }
    // The three SoundFont 1 tuning values become one coarse and one fine value. Coarse 1, fine 50
    // and pitch 5900 give 100 + 50 + 100 = 250 cents, written as 2 semitones and 50 cents.
    // Division and remainder both round toward zero, so -130 cents become -1 and -30, which still
    // add up. A zone with none of the three gets no tuning generator at all.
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

std::vector<ModulatorRecord> Sf2Builder::ZoneModulators(const Sf2Source& source,
                                                        const std::vector<ModulatorRecord>& table,
                                                        RecordRange range) const {
    if (source.soundFont1) {
        return {};
    }
    // Both ends are held to the table size, and begin to end, so a range that is reversed or lies
    // past the table gives an empty list, not an invalid pair of iterators.
    const auto end = std::min<size_t>(range.end, table.size());
    const auto begin = std::min<size_t>(range.begin, end);
    return {table.begin() + static_cast<std::ptrdiff_t>(begin),
            table.begin() + static_cast<std::ptrdiff_t>(end)};
}

// Without `as` the preset is added even when nothing in it plays, and false then only reports the
// silence. With `as`, false means that nothing was added.
bool Sf2Builder::AddPreset(Sf2Source& source, uint32_t preset, const std::optional<Sf2Preset>& as) {
    const SoundFontBank& bank_ = source.bank;
    if (preset >= bank_.PresetCount()) {
        return false;
    }
    // A copy of the source's header, so library, genre and morphology carry over whether or not
    // `as` replaces the name and numbers.
    PresetHeader header = bank_.presetHeaders[preset];
    if (as) {
        header.name = NameField::Of(as->name);
        header.bank = as->bank;
        header.preset = as->program;
    }
    // Has to be taken before AddZones appends, as it names the preset's first zone. The cast can
    // wrap, but Write refuses a builder with that many zones.
    header.bagIndex = static_cast<uint16_t>(presetZones_.size());
    const size_t firstZone = presetZones_.size();
    const size_t firstInstrument = instruments_.size();
    const size_t firstSample = samples_.size();
    const bool plays = AddZones(source, ZoneLevel::Preset, bank_.PresetZones(preset));
    if (as && !plays) {
        // A global first zone may have been appended even though nothing plays. Instruments and
        // samples need no such undoing, since a silent preset has added none.
        presetZones_.resize(firstZone); // a preset taken on its own must play
        return false;
    }
    // Only what this call appended lies past firstInstrument and firstSample. An instrument or
    // sample shared with an earlier preset keeps the name it already has.
    if (as && !as->soundName.empty()) {
        NameAfter(as->soundName, firstInstrument, firstSample);
    }
    presetHeaders_.push_back(header);
    presets_.push_back({header.name.Text(), header.bank, header.preset});
    return plays;
}

// At preset level the walk nests: InstrumentIndex calls AddZones again for the instrument's own
// zones. Those go to instrumentZones_, so the preset's zones stay side by side in presetZones_,
// which they must, because a header stores only its first zone and the next header's index ends
// the run.
bool Sf2Builder::AddZones(Sf2Source& source, ZoneLevel level, RecordRange zones) {
    const SoundFontBank& bank = source.bank;
    const bool ofPreset = level == ZoneLevel::Preset;
    const std::vector<Generator>& table = ofPreset ? bank.presetGenerators : bank.instrumentGenerators;
    const std::vector<ModulatorRecord>& modulators =
        ofPreset ? source.extras.presetModulators : source.extras.instrumentModulators;
    const ZoneIndex& modulatorZones =
        ofPreset ? source.extras.presetModulatorZones : source.extras.instrumentModulatorZones;
    const uint16_t link = ofPreset ? gen::kInstrument : gen::kSampleId;
    std::vector<Zone>& added = ofPreset ? presetZones_ : instrumentZones_;
    bool plays = false;
    for (uint32_t bag = zones.begin; bag < zones.end; ++bag) {
        const RecordRange generators =
            ofPreset ? bank.PresetZoneGenerators(bag) : bank.InstrumentZoneGenerators(bag);
        Zone zone{ZoneGenerators(source, table, generators),
                  ZoneModulators(source, modulators, modulatorZones.Zone(bag))};
        // Looked up in the source table, because ZoneGenerators has already left the link out of
        // its result.
        const auto linked = SoundFontBank::FindGenerator(table, generators, link);
        if (linked) {
            const auto index = ofPreset ? InstrumentIndex(source, *linked) : SampleIndex(source, *linked);
            if (!index) {
                continue;
            }
            // Appended last because the instrument or sample generator ends a SoundFont 2 zone;
            // generators after it would be ignored.
            zone.generators.push_back({link, static_cast<int16_t>(*index)});
            plays = true;
        } else if (bag != zones.begin) {
            continue; // only the first zone may be a global one
        }
        added.push_back(std::move(zone));
    }
    return plays;
}

namespace {

// The name of one of `count` records named after a sound, cut so that a number still fits.
NameField Numbered(const std::string& name, size_t count, size_t number) {
    // A single record takes the name as it is. Otherwise the name gives way to the number: for
    // record 12 the suffix " 12" takes 3 of the 20 characters, so at most 17 of the name remain
    // and the numbered names stay distinct.
    if (count == 1) {
        return NameField::Of(name);
    }
    const std::string suffix = " " + std::to_string(number);
    return NameField::Of(name.substr(0, kSampleNameSize - std::min(suffix.size(), kSampleNameSize)) + suffix);
}

} // namespace

// Numbers start at 1 and run separately for instruments and samples. With firstInstrument 4 and 6
// instruments in all, numbers 4 and 5 get the suffixes 1 and 2.
void Sf2Builder::NameAfter(const std::string& name, size_t firstInstrument, size_t firstSample) {
    for (size_t i = firstInstrument; i < instruments_.size(); ++i) {
        instruments_[i].name = Numbered(name, instruments_.size() - firstInstrument, i - firstInstrument + 1);
    }
    for (size_t i = firstSample; i < samples_.size(); ++i) {
        samples_[i].details.name = Numbered(name, samples_.size() - firstSample, i - firstSample + 1).bytes;
    }
}

// The answer is remembered even when it is nullopt, so a silent or out-of-range instrument is
// walked only once per source.
std::optional<uint16_t> Sf2Builder::InstrumentIndex(Sf2Source& source, uint16_t instrument) {
    const SoundFontBank& bank_ = source.bank;
    auto& instrumentIndexes_ = source.instrumentIndexes;
    if (const auto known = instrumentIndexes_.find(instrument); known != instrumentIndexes_.end()) {
        return known->second;
    }
    std::optional<uint16_t> index;
    if (instrument < bank_.InstrumentCount()) {
        // The instrument's zones are appended before its record exists, so their start is noted
        // first; it serves as the bag index on success and as the point to cut back to on failure.
        const size_t firstZone = instrumentZones_.size();
        if (AddZones(source, ZoneLevel::Instrument, bank_.InstrumentZones(instrument))) {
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

// Checks the sample, takes its data in the way samplesMode_ asks, and appends a record with
// positions moved to the new file. A failure at any step is remembered as nullopt, and the zones
// that use the sample are then left out.
std::optional<uint16_t> Sf2Builder::SampleIndex(Sf2Source& from, uint16_t sample) {
    const SoundFontBank& bank_ = from.bank;
    const Extras& extras_ = from.extras;
    auto& sampleIndexes_ = from.sampleIndexes;
    if (const auto known = sampleIndexes_.find(sample); known != sampleIndexes_.end()) {
        return known->second;
    }
    std::optional<uint16_t> index;
    if (sample < bank_.samples.size() && extras_.smpl) {
        const SampleHeader& source = bank_.samples[sample];
        SampleDetails details = extras_.samples[sample];
        // Rules out empty or reversed samples, ones that end past the bank's sample data, and
        // those in ROM or compressed, whose positions do not describe plain words in this file.
        const bool usable = source.start < source.end && source.end <= bank_.sampleWords &&
                            (details.type & (kRomSample | kCompressedSample)) == 0;
        if (usable) {
            const uint32_t words = source.end - source.start;
            // sampleBytes_ is the end of the data placed so far, in all three modes. In Copied
            // mode it also equals the size of sampleData_, which is why the resize below adds
            // exactly this sample.
            const auto offset = static_cast<size_t>(sampleBytes_);
            const size_t size = (static_cast<size_t>(words) + kGuardWords) * 2;
            size_t read = 0;
            if (samplesMode_ == Samples::StayInSource) {
                // Within the sample data, which the bank's sample count ensures.
                sampleRanges_.push_back({extras_.smpl->dataBegin + uint64_t{source.start} * 2, words});
                read = size_t{words} * 2;
            } else if (samplesMode_ == Samples::Streamed) {
                // Read when the file is written; a sample the file does not hold whole is left out
                // now, as a short read would be.
                read = uint64_t{source.end} * 2 <= extras_.smpl->AvailableSize() ? size_t{words} * 2 : 0;
            } else {
                sampleData_.resize(offset + size); // not zeroed: the sample is read over it
                read = from.riff.ReadData(*extras_.smpl, static_cast<uint64_t>(source.start) * 2,
                                          std::span<uint8_t>(sampleData_.data() + offset, size_t{words} * 2));
            }
            if (read == size_t{words} * 2) {
                if (samplesMode_ == Samples::Copied) {
                    // The resize left these bytes unset, so the zero words after the sample have
                    // to be written explicitly.
                    std::memset(sampleData_.data() + offset + size_t{words} * 2, 0, size_t{kGuardWords} * 2);
                }
                sampleBytes_ += size;
                const auto start = static_cast<uint32_t>(offset / 2);
                // A loop counts only if it is not empty and lies within the sample; otherwise the
                // whole sample becomes the loop. A sample at 1000 to 5000 with loop 2000 to 4000,
                // placed at word 100, gets positions 100 to 4100 and loop 1100 to 3100.
                const bool loopInside = source.loopStart >= source.start &&
                                        source.loopStart < source.loopEnd && source.loopEnd <= source.end;
                SampleHeader positions{start, start + words,
                                       loopInside ? start + (source.loopStart - source.start) : start,
                                       loopInside ? start + (source.loopEnd - source.start) : start + words};
                if (from.soundFont1 || details.rate == 0) {
                    details.rate = kSoundFont1Rate;
                }
                // Keys run from 0 to 127, and 255 marks a sample without pitch and is kept; values
                // between them are replaced by key 60.
                if (details.rootKey > 127 && details.rootKey != kUnpitched) {
                    details.rootKey = kDefaultRootKey;
                }
                details.type = kMonoSample; // links between samples are not kept: each zone plays its own
                index = static_cast<uint16_t>(samples_.size());
                // Keeps the address of the source, not a copy, so in Streamed mode the Sf2Source
                // must neither move nor be destroyed before Write has run.
                samples_.push_back({positions, details, &from, uint64_t{source.start} * 2, words});
            } else if (samplesMode_ == Samples::Copied) {
                // Takes back the room of a sample that was read short, so the next one starts at
                // the same offset and sampleData_ again matches sampleBytes_.
                sampleData_.resize(offset);
            }
        }
    }
    sampleIndexes_[sample] = index;
    return index;
}

namespace {

// An INFO text: zero-terminated, even size, at most 256 bytes as SoundFont 2 asks.
void WriteInfoText(RiffWriter& out, FourCC id, const std::string& text) {
    // Leaves room for the zero: 255 characters give (255 + 2) & ~1 = 256 bytes. Lengths 4 and 5
    // both give 6, so there is at least one zero and the size is even.
    const std::string cut = text.substr(0, 255);
    LittleEndianWriter bytes;
    bytes.Text(cut, (cut.size() + 2) & ~size_t{1});
    out.WriteChunk(id, bytes.Data());
}

// Writes one level's three tables together, because the bags hold running counts into the other
// two. Both outer vectors must have an entry for each zone.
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
    // The closing bag carries the totals and so ends the last zone: zones with 3 and 2 generators
    // give bags starting at 0, 3 and 5. One zero modulator and one zero generator follow as the
    // closing records of their tables.
    Bag{static_cast<uint16_t>(generatorCount), static_cast<uint16_t>(modulatorCount)}.WriteTo(bags);
    modulators.Zeros(kSf2ModulatorSize);
    Generator{}.WriteTo(generators);
    out.WriteChunk(bagId, bags.Data());
    out.WriteChunk(modulatorId, modulators.Data());
    out.WriteChunk(generatorId, generators.Data());
}

// The builder's zone type is private and cannot be named here, so it is deduced. Split appends to
// its outputs and does not clear them.
template <typename Zones>
void Split(const Zones& zones, std::vector<std::vector<Generator>>& generators,
           std::vector<std::vector<ModulatorRecord>>& modulators) {
    for (const auto& zone : zones) {
        generators.push_back(zone.generators);
        modulators.push_back(zone.modulators);
    }
}

} // namespace

// The sample chunk: the image's copies (Copied), nothing (StayInSource: TakePieces puts them in), or
// each sample straight from its source into the sink a block at a time, then its zero words
// (Streamed). False when a source reads short.
bool Sf2Builder::WriteSampleData(RiffWriter& out) const {
    // In StayInSource mode sampleData_ was never filled, so this writes a chunk of size 0, which
    // TakePieces relies on.
    if (samplesMode_ != Samples::Streamed) {
        out.WriteChunk(ids::kSmpl, sampleData_);
        return true;
    }
    constexpr size_t kBlockBytes = size_t{1} << 20;
    static constexpr std::array<uint8_t, kGuardWords * 2> kGuard{};
    std::vector<uint8_t> block(kBlockBytes);
    out.CreateChunk(ids::kSmpl);
    for (const Sample& sample : samples_) {
        const uint64_t bytes = uint64_t{sample.words} * 2;
        // A sample of 3,000,000 bytes goes out as two blocks of 1,048,576 and one of 902,848. A
        // failing sink only ends the loop; Write reports it through its last check of the writer.
        for (uint64_t done = 0; done < bytes && out.Ok();) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlockBytes, bytes - done));
            const std::span<uint8_t> piece(block.data(), want);
            if (sample.from->riff.ReadData(*sample.from->extras.smpl, sample.sourceOffset + done, piece) !=
                want) {
                return false;
            }
            out.Write(piece);
            done += want;
        }
        out.Write(kGuard);
    }
    out.CloseChunk();
    return true;
}

std::optional<Sf2Image> Sf2Builder::Write(const Sf2Info& info) const {
    MemorySink sink;
    if (!Write(info, sink)) {
        return std::nullopt;
    }
    return Sf2Image{sink.Bytes(), presets_};
}

// The chunks go out in file order, and each CreateList needs its CloseChunk. The gathered lists
// are only read, so the builder can be written again. A false after the first check may leave an
// unfinished file in the sink.
bool Sf2Builder::Write(const Sf2Info& info, ByteSink& sink) const {
    // Bag, generator and modulator indexes are 16 bits wide.
    if (presetZones_.size() >= UINT16_MAX || instrumentZones_.size() >= UINT16_MAX ||
        samples_.size() >= UINT16_MAX) {
        return false;
    }
    RiffWriter out(sink);
    out.CreateList(ids::kRiff, ids::kSfbk);

    out.CreateList(ids::kList, ids::kInfo);
    LittleEndianWriter version;
    version.U16(2);
    version.U16(1);
    out.WriteChunk(ids::kIfil, version.Data());
    LittleEndianWriter engine;
    // Seven characters and a closing zero make 8 bytes, an even size.
    engine.Text("EMU8000", 8);
    out.WriteChunk(ids::kIsng, engine.Data());
    WriteInfoText(out, ids::kInam, info.name.empty() ? kUnnamedBank : info.name);
    if (!info.created.empty()) {
        WriteInfoText(out, ids::kIcrd, info.created);
    }
    if (!info.software.empty()) {
        WriteInfoText(out, ids::kIsft, info.software);
    }
    out.CloseChunk();

    out.CreateList(ids::kList, ids::kSdta);
    // Must come out in the order of samples_, since the positions written to the sample headers
    // further down were given out in that order.
    if (!WriteSampleData(out)) {
        return false;
    }
    out.CloseChunk();

    out.CreateList(ids::kList, ids::kPdta);
    LittleEndianWriter headers;
    for (const PresetHeader& header : presetHeaders_) {
        header.WriteTo(headers);
    }
    // The closing record's bag index is the total number of zones. A preset's zones end where the
    // next header's begin, so without this record the last preset would have no end.
    PresetHeader terminal;
    terminal.name = NameField::Of("EOP");
    terminal.bagIndex = static_cast<uint16_t>(presetZones_.size());
    terminal.WriteTo(headers);
    out.WriteChunk(ids::kPhdr, headers.Data());
    std::vector<std::vector<Generator>> generators;
    std::vector<std::vector<ModulatorRecord>> modulators;
    Split(presetZones_, generators, modulators);
    WriteBagsAndZones(out, ids::kPbag, ids::kPmod, ids::kPgen, generators, modulators);

    LittleEndianWriter instruments;
    for (const Instrument& instrument : instruments_) {
        instrument.WriteTo(instruments);
    }
    Instrument instrumentTerminal;
    instrumentTerminal.name = NameField::Of("EOI");
    instrumentTerminal.bagIndex = static_cast<uint16_t>(instrumentZones_.size());
    instrumentTerminal.WriteTo(instruments);
    out.WriteChunk(ids::kInst, instruments.Data());
    // Split appends, so without clearing, the preset zones would be written a second time as
    // instrument zones.
    generators.clear();
    modulators.clear();
    Split(instrumentZones_, generators, modulators);
    WriteBagsAndZones(out, ids::kIbag, ids::kImod, ids::kIgen, generators, modulators);

    LittleEndianWriter samples;
    for (const Sample& sample : samples_) {
        samples.Bytes(sample.details.name);
        samples.U32(sample.positions.start);
        samples.U32(sample.positions.end);
        samples.U32(sample.positions.loopStart);
        samples.U32(sample.positions.loopEnd);
        samples.U32(sample.details.rate);
        // The correction keeps its bits as an unsigned byte: -5 is written as 251.
        samples.Bytes(
            std::array<uint8_t, 2>{sample.details.rootKey, static_cast<uint8_t>(sample.details.correction)});
        samples.U16(0); // no link
        samples.U16(sample.details.type);
    }
    samples.Text("EOS", kSf2SampleHeaderSize);
    out.WriteChunk(ids::kShdr, samples.Data());
    out.CloseChunk();

    out.CloseChunk();
    return out.Ok();
}

// Writes the image with an empty sample chunk, adds the sample size to the three enclosing sizes,
// and cuts the bytes where the samples belong. It is callable only on an rvalue because it moves
// the ranges out of the builder.
std::optional<Sf2Pieces> Sf2Builder::TakePieces(const Sf2Info& info) && {
    if (samplesMode_ != Samples::StayInSource) {
        return std::nullopt;
    }
    Sf2Pieces pieces;
    pieces.samples = std::move(sampleRanges_);
    auto image = Write(info); // with an empty sample chunk, whose sizes are mended below
    // Includes the zero words after each sample, while a range in pieces.samples counts only the
    // sample's own words.
    const uint64_t sampleSize = sampleBytes_;
    if (!image || image->bytes.size() + sampleSize > UINT32_MAX) {
        return std::nullopt;
    }
    std::vector<uint8_t>& bytes = image->bytes;
    // RIFF header, INFO list, then "LIST" size "sdta" and "smpl" size: the samples go after that.
    const auto u32 = [&](size_t at) {
        // The top byte is widened to unsigned before the shift; as an int, a value of 128 or more
        // would be shifted into the sign bit.
        return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    const auto add = [&](size_t at, uint64_t size) {
        const uint32_t value = u32(at) + static_cast<uint32_t>(size);
        for (size_t byte = 0; byte < 4; ++byte) {
            bytes[at + byte] = static_cast<uint8_t>(value >> (8 * byte));
        }
    };
    // The top-level chunks after "RIFF" size "sfbk": INFO, then "LIST" size "sdta" "smpl" size.
    size_t list = 12;
    while (list + 20 <= bytes.size() &&
           std::memcmp(bytes.data() + list + 8, ids::kSdta.bytes.data(), 4) != 0) {
        // Steps over the 8 header bytes, the content and the padding byte that follows an odd
        // size: a size of 25 moves on by 34.
        list += 8 + u32(list + 4) + (u32(list + 4) & 1);
    }
    if (list + 20 > bytes.size()) {
        return std::nullopt;
    }
    // Each of these three sizes encloses the samples, so all grow by the same amount. The amount
    // is even, so no padding byte is needed, and the size check above keeps the sums within 32
    // bits.
    add(4, sampleSize);         // the RIFF chunk
    add(list + 4, sampleSize);  // the sdta list
    add(list + 16, sampleSize); // the smpl chunk
    const size_t samplesAt = list + 20;
    pieces.head.assign(bytes.begin(), bytes.begin() + static_cast<long>(samplesAt));
    pieces.tail.assign(bytes.begin() + static_cast<long>(samplesAt), bytes.end());
    pieces.presets = std::move(image->presets);
    return pieces;
}

} // namespace soundfont
