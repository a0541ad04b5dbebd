#pragma once
// A SoundFont bank (SBK, or SF2) read whole into its records: the bank's name and version, where its
// sample data lies, and the tables of the "pdta" list. The card reads banks through this, and the
// chunks it finds are the chunks the library's exports copy (the same RIFF rule, the same first
// matches).
//
// Zones: record i of a table with an index field (preset header, instrument, bag) owns the records
// of the next table from its index up to the index of record i + 1. Damaged files may hold indexes
// that go backwards or past the table; here every index is read as at least the one before it and
// at most the size of the table it points into, so the zones of one table never overlap and never
// name a record that does not exist. Walking every zone of a table therefore visits each record of
// the next table at most once.
#include "contracts/sf2_generators.h"
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/sbk_reader.h"
#include "lib/soundfont/format/sbk_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace soundfont {

// Records [begin, end) of a table.
struct RecordRange {
    uint32_t begin = 0;
    uint32_t end = 0;
    uint32_t Size() const { return end - begin; }
};

// The zone starts of a table: entry i is where record i's zone begins in the table it points into.
class ZoneIndex {
public:
    ZoneIndex() = default;
    ZoneIndex(const std::vector<uint16_t>& indexes, uint32_t targetCount);
    // Empty for a record that does not exist.
    RecordRange Zone(uint32_t record) const;

private:
    std::vector<uint32_t> starts_;
    uint32_t targetCount_ = 0;
};

struct SoundFontBank {
    std::string name;          // INAM up to its first zero byte, "" when the file has none
    uint16_t majorVersion = 1; // ifil; 1 without it
    uint64_t sampleDataBegin = 0;
    uint32_t sampleWords = 0; // 16-bit words of "smpl" that the file holds

    // Each table as the file holds it, whole records only; preset headers and instruments end with
    // their terminal record ("EOP", "EOI").
    std::vector<PresetHeader> presetHeaders;
    std::vector<Bag> presetBags;
    std::vector<Generator> presetGenerators;
    std::vector<Instrument> instruments;
    std::vector<Bag> instrumentBags;
    std::vector<Generator> instrumentGenerators;
    std::vector<SampleHeader> samples;

    // Every record but the terminal one.
    uint32_t PresetCount() const;
    // Whether any sample is compressed (an SF3 file): such samples cannot be copied as words.
    bool HasCompressedSamples() const;
    uint32_t InstrumentCount() const;

    RecordRange PresetZones(uint32_t preset) const { return presetZones_.Zone(preset); }
    RecordRange PresetZoneGenerators(uint32_t bag) const { return presetGenerators_.Zone(bag); }
    RecordRange InstrumentZones(uint32_t instrument) const { return instrumentZones_.Zone(instrument); }
    RecordRange InstrumentZoneGenerators(uint32_t bag) const { return instrumentGenerators_.Zone(bag); }

    // The amount of the first generator with that id in the range, if any.
    static std::optional<uint16_t> FindGenerator(const std::vector<Generator>& generators, RecordRange range,
                                                 uint16_t id);
    // Call once the tables are filled.
    void IndexZones();

private:
    ZoneIndex presetZones_, presetGenerators_, instrumentZones_, instrumentGenerators_;
};

// Ok with the bank filled in; otherwise the SBK result code of reading the preset headers, which is
// also what AWEGETSBKINSTRUMENTS answers for the file: a bank whose preset headers cannot be read
// whole is no bank. Tables other than the preset headers may be cut or missing (they are then
// shorter or empty).
SbkResult ReadSoundFontBank(ByteSource& source, SoundFontBank& bank);

} // namespace soundfont
