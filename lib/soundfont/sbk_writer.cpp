/*
 * Writes a SoundFont bank as nested RIFF chunks: the INFO list, the sample data, then the preset
 * tables. WriteSbk drives the order, and it matters: WriteSamples converts the WAV data straight
 * into the open chunk and returns the sample bounds, from which WritePresetData derives its zone
 * count, bag indexes and sample headers. The small tables are built in memory and written as whole
 * chunks. Every list or chunk that is opened needs its own CloseChunk, innermost first.
 */
#include "lib/soundfont/sbk_writer.h"

#include "contracts/sf2_generators.h"
#include "lib/soundfont/wave_converter.h"

#include <algorithm>

namespace soundfont {

namespace {

// Generator ids the writer sets in every zone.
constexpr uint16_t kGenPan = contracts::sf2::kPan;
constexpr uint16_t kGenInstrument = contracts::sf2::kInstrument;
constexpr uint16_t kGenKeyRange = contracts::sf2::kKeyRange;
constexpr uint16_t kGenSampleId = contracts::sf2::kSampleId;
constexpr uint16_t kGenSampleRate = contracts::sf2::kSoundFont1Pitch;
constexpr uint8_t kLowestKey = 12;
constexpr uint8_t kHighestKey = 119;
// Counts the generators WritePresetData adds to each zone after the caller's settings: key range,
// pan, sample rate and sample id. Adding or removing one there must change this number, or the bag
// indexes point into the wrong zone.
constexpr size_t kFixedZoneGenerators = 4;

void WriteVersion(RiffWriter& out, FourCC id, uint16_t major, uint16_t minor) {
    LittleEndianWriter bytes;
    bytes.U16(major);
    bytes.U16(minor);
    out.WriteChunk(id, bytes.Data());
}

void WriteText(RiffWriter& out, FourCC id, std::string_view text, size_t size) {
    LittleEndianWriter bytes;
    bytes.Text(text, size);
    out.WriteChunk(id, bytes.Data());
}

// Generator 55 by target rate: 1200 more for each halving of the rate.
int16_t SampleRateAmount(uint32_t targetRate) {
    // A rate not listed gets 6000, which fits 44100 (7200 less 1200); another rate needs its own
    // case.
    switch (targetRate) {
    case 22050:
        return 7200;
    case 11025:
        return 8400;
    default:
        return 6000;
    }
}

// Returns the bytes converted; 0 for a null source leaves the slot's end at 0, so the sample is
// not counted.
uint32_t Convert(ByteSink& sink, ByteSource* wav, uint32_t targetRate, ChannelChoice selector) {
    return wav == nullptr ? 0 : ConvertWaveSamples(sink, *wav, targetRate, selector);
}

// Bounds are in 16-bit words from the start of the sample data, hence the halved byte counts. The
// loop spans the whole sample.
SampleSlots WriteSamples(RiffWriter& out, ByteSource* wav, ConversionMode mode) {
    SampleSlots samples{};
    ByteSink& sink = out.Sink();
    if (mode.channels != ChannelChoice::Stereo) {
        const uint32_t words = Convert(sink, wav, mode.targetRate, mode.channels) / 2;
        samples[0].end = samples[0].loopEnd = words;
        return samples;
    }
    const uint64_t smplStart = sink.Tell();
    const uint32_t leftWords = Convert(sink, wav, mode.targetRate, ChannelChoice::Left) / 2;
    samples[0].end = samples[0].loopEnd = leftWords;
    // The start comes from the sink's position, not from leftWords, so it holds even if the
    // converter writes more than it reports. With 2000 bytes reported but 2092 written, the right
    // sample starts at word 1046, not 1000.
    samples[1].start = samples[1].loopStart = static_cast<uint32_t>((sink.Tell() - smplStart) / 2);
    const uint32_t rightWords = Convert(sink, wav, mode.targetRate, ChannelChoice::Right) / 2;
    samples[1].end = samples[1].loopEnd = samples[1].start + rightWords;
    return samples;
}

template <typename Record>
void WriteRecords(RiffWriter& out, FourCC id, std::initializer_list<Record> records) {
    LittleEndianWriter bytes;
    for (const Record& record : records) {
        record.WriteTo(bytes);
    }
    out.WriteChunk(id, bytes.Data());
}

} // namespace

void WriteInfoList(RiffWriter& out) {
    out.CreateList(ids::kList, ids::kInfo);
    WriteVersion(out, ids::kIfil, 1, 0);
    // The text sizes are even and leave room for a closing zero: "EMU8000" is 7 characters in 8
    // bytes.
    WriteText(out, ids::kIsng, "EMU8000", 8);
    WriteText(out, ids::kIrom, "1MGM", 6);
    WriteVersion(out, ids::kIver, 2, 8);
    WriteText(out, ids::kInam, "Kestravo V 1.50", 16);
    WriteText(out, ids::kIprd, "RARIZ32", 8);
    out.CloseChunk();
}

void WritePresetData(RiffWriter& out, std::string_view presetName, const SampleSlots& samples,
                     std::span<const GeneratorSetting> generators, uint32_t targetRate) {
    // Counting stops at the first slot whose end is 0, so used slots must be consecutive from slot
    // 0.
    const auto sampleCount = static_cast<uint16_t>(
        std::find_if(samples.begin(), samples.end(), [](const SampleHeader& s) { return s.end == 0; }) -
        samples.begin());
    const auto zoneSize = static_cast<uint16_t>(generators.size() + kFixedZoneGenerators);

    out.CreateList(ids::kList, ids::kPdta);

    PresetHeader preset;
    preset.name = NameField::Of(presetName);
    PresetHeader terminal;
    terminal.name = NameField::Of("EOP");
    terminal.bagIndex = 1;
    WriteRecords<PresetHeader>(out, ids::kPhdr, {preset, terminal});
    WriteRecords<Bag>(out, ids::kPbag, {{0, 0}, {1, 0}});
    // The inner braces make one default record, the closing one; a single empty pair would write
    // no record.
    WriteRecords<Modulator>(out, ids::kPmod, {{}});
    // The only preset zone plays instrument 0; the second record closes the table, matching
    // generator index 1 in the last preset bag.
    WriteRecords<Generator>(out, ids::kPgen, {{kGenInstrument, 0}, {0, 0}});
    WriteRecords<Instrument>(out, ids::kInst,
                             {{NameField::Of("Generated Instr."), 0}, {NameField::Of("EOI"), sampleCount}});

    LittleEndianWriter bags;
    // One bag more than there are zones, since a zone ends where the next bag begins. With 3
    // caller settings zoneSize is 7, and two samples give indexes 0, 7 and 14. Without samples the
    // single bag 0 remains.
    for (uint16_t zone = 0; zone <= sampleCount; ++zone) {
        Bag{static_cast<uint16_t>(zone * zoneSize), 0}.WriteTo(bags);
    }
    out.WriteChunk(ids::kIbag, bags.Data());
    WriteRecords<Modulator>(out, ids::kImod, {{}});

    LittleEndianWriter zones;
    for (uint16_t zone = 0; zone < sampleCount; ++zone) {
        for (const GeneratorSetting& setting : generators) {
            Generator{static_cast<uint16_t>(setting.id), setting.value}.WriteTo(zones);
        }
        // A lone sample sits in the middle at 64; of a pair, zone 0 goes fully left and zone 1
        // fully right.
        const int16_t pan = sampleCount == 1 ? 64 : (zone == 0 ? 0 : 127);
        Generator::Range(kGenKeyRange, kLowestKey, kHighestKey).WriteTo(zones);
        Generator{kGenPan, pan}.WriteTo(zones);
        Generator{kGenSampleRate, SampleRateAmount(targetRate)}.WriteTo(zones);
        // SoundFont requires the sample id to be the last generator of a zone. The zone number
        // serves as the id because the headers below are written in the same order.
        Generator{kGenSampleId, static_cast<int16_t>(zone)}.WriteTo(zones);
    }
    out.WriteChunk(ids::kIgen, zones.Data());

    LittleEndianWriter headers;
    for (uint16_t sample = 0; sample < sampleCount; ++sample) {
        samples[sample].WriteTo(headers);
    }
    out.WriteChunk(ids::kShdr, headers.Data());

    out.CloseChunk();
}

void WriteSbk(RiffWriter& out, ByteSource* wav, std::string_view presetName, ConversionMode mode,
              std::span<const GeneratorSetting> generators) {
    out.CreateList(ids::kRiff, ids::kSfbk);
    WriteInfoList(out);

    out.CreateList(ids::kList, ids::kSdta);
    // The names follow the mode, not the conversion result, so they are written even when no
    // sample comes out: 20 bytes, or 40 for stereo.
    LittleEndianWriter names;
    names.Text("Sample 1", 20);
    if (mode.channels == ChannelChoice::Stereo) {
        names.Text("Sample 2", 20);
    }
    out.WriteChunk(ids::kSnam, names.Data());
    // Stays open during conversion because the length is known only afterwards; the two closes
    // below end this chunk and then its list.
    out.CreateChunk(ids::kSmpl);
    const SampleSlots samples = WriteSamples(out, wav, mode);
    out.CloseChunk();
    out.CloseChunk();

    WritePresetData(out, presetName, samples, generators, mode.targetRate);
    out.CloseChunk();
}

} // namespace soundfont
