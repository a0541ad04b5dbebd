#include "lib/soundfont/format/soundfont_bank.h"

#include "lib/soundfont/format/riff_reader.h"

#include <algorithm>

namespace soundfont {

namespace {

// A name's chunk holds 256 bytes at most; more is not a name.
constexpr uint64_t kLongestName = 256;

// What the file holds of the chunk, at most `limit` bytes; the size is bounded by the file.
std::vector<uint8_t> ChunkBytes(RiffReader& riff, const ChunkInfo& chunk, uint64_t limit = UINT64_MAX) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(chunk.AvailableSize(), limit)));
    bytes.resize(riff.ReadData(chunk, 0, bytes));
    return bytes;
}

template <typename Record, typename ReadRecord>
std::vector<Record> ReadTable(RiffReader& riff, ChunkRange list, FourCC id, size_t recordSize,
                              ReadRecord read) {
    const auto chunk = riff.Find(list, id);
    if (!chunk) {
        return {};
    }
    const std::vector<uint8_t> bytes = ChunkBytes(riff, *chunk);
    std::vector<Record> records;
    records.reserve(bytes.size() / recordSize);
    LittleEndianReader in(bytes);
    for (size_t i = 0; i < bytes.size() / recordSize; ++i) {
        records.push_back(read(in));
    }
    return records;
}

template <typename Record> std::vector<Record> ReadTable(RiffReader& riff, ChunkRange list, FourCC id) {
    return ReadTable<Record>(riff, list, id, Record::kSize,
                             [](LittleEndianReader& in) { return Record::ReadFrom(in); });
}

void ReadInfo(RiffReader& riff, ChunkRange form, SoundFontBank& bank) {
    const auto info = riff.FindList(form, ids::kList, ids::kInfo);
    if (!info) {
        return;
    }
    if (const auto inam = riff.Find(info->Children(), ids::kInam)) {
        const std::vector<uint8_t> text = ChunkBytes(riff, *inam, kLongestName);
        bank.name.assign(text.begin(), std::find(text.begin(), text.end(), uint8_t{0}));
    }
    if (const auto ifil = riff.Find(info->Children(), ids::kIfil)) {
        const std::vector<uint8_t> version = ChunkBytes(riff, *ifil, 2);
        if (version.size() == 2) {
            bank.majorVersion = LoadU16(version.data());
        }
    }
}

void ReadSampleData(RiffReader& riff, ChunkRange form, SoundFontBank& bank) {
    const auto sdta = riff.FindList(form, ids::kList, ids::kSdta);
    const auto smpl = sdta ? riff.Find(sdta->Children(), ids::kSmpl) : std::nullopt;
    if (smpl) {
        bank.sampleDataBegin = smpl->dataBegin;
        bank.sampleWords = static_cast<uint32_t>(smpl->AvailableSize() / 2);
    }
}

template <typename Record, typename Field>
ZoneIndex IndexOf(const std::vector<Record>& records, Field field, uint32_t targetCount) {
    std::vector<uint16_t> indexes;
    indexes.reserve(records.size());
    for (const Record& record : records) {
        indexes.push_back(record.*field);
    }
    return ZoneIndex(indexes, targetCount);
}

uint32_t WithoutTerminal(size_t records) {
    return records == 0 ? 0 : static_cast<uint32_t>(records - 1);
}

} // namespace

ZoneIndex::ZoneIndex(const std::vector<uint16_t>& indexes, uint32_t targetCount) : targetCount_(targetCount) {
    starts_.reserve(indexes.size());
    uint32_t floor = 0;
    for (uint16_t index : indexes) {
        floor = std::min(std::max<uint32_t>(floor, index), targetCount);
        starts_.push_back(floor);
    }
}

RecordRange ZoneIndex::Zone(uint32_t record) const {
    if (record >= starts_.size()) {
        return {};
    }
    const uint32_t end = record + 1 < starts_.size() ? starts_[record + 1] : targetCount_;
    return {starts_[record], end};
}

uint32_t SoundFontBank::PresetCount() const {
    return WithoutTerminal(presetHeaders.size());
}

bool SoundFontBank::HasCompressedSamples() const {
    return std::any_of(samples.begin(), samples.end(), [](const SampleHeader& s) { return s.Compressed(); });
}

uint32_t SoundFontBank::InstrumentCount() const {
    return WithoutTerminal(instruments.size());
}

std::optional<uint16_t> SoundFontBank::FindGenerator(const std::vector<Generator>& generators,
                                                     RecordRange range, uint16_t id) {
    for (uint32_t g = range.begin; g < range.end && g < generators.size(); ++g) {
        if (generators[g].id == id) {
            return static_cast<uint16_t>(generators[g].amount);
        }
    }
    return std::nullopt;
}

void SoundFontBank::IndexZones() {
    const auto count = [](const auto& table) { return static_cast<uint32_t>(table.size()); };
    presetZones_ = IndexOf(presetHeaders, &PresetHeader::bagIndex, count(presetBags));
    presetGenerators_ = IndexOf(presetBags, &Bag::generatorIndex, count(presetGenerators));
    instrumentZones_ = IndexOf(instruments, &Instrument::bagIndex, count(instrumentBags));
    instrumentGenerators_ = IndexOf(instrumentBags, &Bag::generatorIndex, count(instrumentGenerators));
}

SbkResult ReadSoundFontBank(ByteSource& source, SoundFontBank& bank) {
    RiffReader riff(source);
    ChunkInfo phdr;
    if (const SbkResult found = FindSbkChunk(riff, ids::kPdta, ids::kPhdr, phdr); found != SbkResult::Ok) {
        return found;
    }
    if (!phdr.Whole()) {
        return SbkResult::ShortRead;
    }
    const auto form = riff.FindList(riff.WholeFile(), ids::kRiff, ids::kSfbk);
    const auto pdta = riff.FindList(form->Children(), ids::kList, ids::kPdta);
    bank = SoundFontBank{};
    ReadInfo(riff, form->Children(), bank);
    ReadSampleData(riff, form->Children(), bank);
    const ChunkRange tables = pdta->Children();
    bank.presetHeaders = ReadTable<PresetHeader>(riff, tables, ids::kPhdr);
    bank.presetBags = ReadTable<Bag>(riff, tables, ids::kPbag);
    bank.presetGenerators = ReadTable<Generator>(riff, tables, ids::kPgen);
    bank.instruments = ReadTable<Instrument>(riff, tables, ids::kInst);
    bank.instrumentBags = ReadTable<Bag>(riff, tables, ids::kIbag);
    bank.instrumentGenerators = ReadTable<Generator>(riff, tables, ids::kIgen);
    bank.samples = bank.majorVersion >= 2
                       ? ReadTable<SampleHeader>(riff, tables, ids::kShdr, SampleHeader::kSoundFont2Size,
                                                 SampleHeader::ReadSoundFont2From)
                       : ReadTable<SampleHeader>(riff, tables, ids::kShdr);
    bank.IndexZones();
    return SbkResult::Ok;
}

} // namespace soundfont
