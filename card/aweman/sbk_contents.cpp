#include "sbk_contents.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string_view>

namespace card {

namespace {
constexpr uint32_t kChunkHeader = 8;
constexpr uint32_t kPresetRecord = 38;
constexpr uint32_t kBagRecord = 4;
constexpr uint32_t kGeneratorRecord = 4;
constexpr uint32_t kInstrumentRecord = 22;
constexpr uint32_t kSampleRecordVersion1 = 16;
constexpr uint32_t kSampleRecordVersion2 = 46;
constexpr uint16_t kInstrumentGenerator = 41;
constexpr uint16_t kSampleGenerator = 53;
// A preset-data chunk larger than this is not a real one; refusing it keeps a damaged size field
// from allocating gigabytes.
constexpr uint32_t kMaxPresetDataChunk = 64u << 20;

using Bytes = std::vector<uint8_t>;

uint16_t U16(const Bytes& data, size_t offset) {
    return static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
}

uint32_t U32(const Bytes& data, size_t offset) {
    return static_cast<uint32_t>(U16(data, offset)) | static_cast<uint32_t>(U16(data, offset + 2)) << 16;
}

// The text up to its first zero byte; an empty field (an INAM chunk of size 0) is "".
std::string FixedText(const Bytes& data, size_t offset, size_t width) {
    const auto begin = data.begin() + static_cast<std::ptrdiff_t>(offset);
    return std::string(begin, std::find(begin, begin + static_cast<std::ptrdiff_t>(width), uint8_t{0}));
}

class ChunkFile {
public:
    explicit ChunkFile(const std::filesystem::path& path) : in_(path, std::ios::binary) {
        if (in_) {
            in_.seekg(0, std::ios::end);
            size_ = static_cast<uint64_t>(in_.tellg());
            in_.seekg(0);
        }
    }

    bool Ok() const { return static_cast<bool>(in_); }
    uint64_t Size() const { return size_; }

    struct Chunk {
        std::string id;
        uint32_t size = 0;
        uint64_t data = 0; // offset of the data
    };

    // The chunk at `offset`, if its header and data lie within `end`.
    std::optional<Chunk> ChunkAt(uint64_t offset, uint64_t end) {
        if (offset + kChunkHeader > end) {
            return std::nullopt;
        }
        Bytes header;
        if (!Read(offset, kChunkHeader, header)) {
            return std::nullopt;
        }
        Chunk chunk{std::string(header.begin(), header.begin() + 4), U32(header, 4), offset + kChunkHeader};
        if (chunk.data + chunk.size > end) {
            return std::nullopt;
        }
        return chunk;
    }

    std::string TypeOf(const Chunk& chunk) {
        Bytes type;
        if (chunk.size < 4 || !Read(chunk.data, 4, type)) {
            return {};
        }
        return std::string(type.begin(), type.end());
    }

    bool Read(uint64_t offset, uint32_t count, Bytes& out) {
        out.resize(count);
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(out.data()), count);
        return static_cast<uint32_t>(in_.gcount()) == count;
    }

    // Every sub-chunk of a list, padded to even offsets.
    template <typename Visit> void ForEachSubChunk(const Chunk& list, Visit visit) {
        const uint64_t end = list.data + list.size;
        uint64_t offset = list.data + 4;
        while (auto chunk = ChunkAt(offset, end)) {
            visit(*chunk);
            offset = chunk->data + chunk->size + (chunk->size & 1);
        }
    }

private:
    std::ifstream in_;
    uint64_t size_ = 0;
};

struct PresetData {
    Bytes phdr, pbag, pgen, inst, ibag, igen, shdr;
};

// Records [first, end) of a table whose record i starts its range at the value at offset 0 of
// record i and ends it at the value of record i + 1 (or the size of the ranged table).
struct Range {
    uint32_t first = 0;
    uint32_t end = 0;
};

Range RangeOf(const Bytes& table, uint32_t recordSize, uint32_t fieldOffset, uint32_t index,
              uint32_t rangedCount) {
    const uint32_t count = static_cast<uint32_t>(table.size() / recordSize);
    if (index >= count) {
        return {};
    }
    const uint32_t first = U16(table, index * recordSize + fieldOffset);
    const uint32_t end = index + 1 < count ? U16(table, (index + 1) * recordSize + fieldOffset) : rangedCount;
    return {std::min(first, rangedCount), std::min(std::max(first, end), rangedCount)};
}

// The first generator with this id in the generators of a bag, if any.
std::optional<uint16_t> GeneratorOf(const Bytes& bags, const Bytes& generators, uint32_t bag, uint16_t id) {
    const uint32_t generatorCount = static_cast<uint32_t>(generators.size() / kGeneratorRecord);
    const Range range = RangeOf(bags, kBagRecord, 0, bag, generatorCount);
    for (uint32_t g = range.first; g < range.end; ++g) {
        if (U16(generators, g * kGeneratorRecord) == id) {
            return U16(generators, g * kGeneratorRecord + 2);
        }
    }
    return std::nullopt;
}

uint32_t PresetSampleWords(const PresetData& data, uint32_t preset, uint32_t sampleRecord,
                           uint32_t smplWords) {
    const uint32_t pbagCount = static_cast<uint32_t>(data.pbag.size() / kBagRecord);
    const uint32_t ibagCount = static_cast<uint32_t>(data.ibag.size() / kBagRecord);
    const uint32_t sampleCount = static_cast<uint32_t>(data.shdr.size() / sampleRecord);
    const uint32_t startField = sampleRecord == kSampleRecordVersion2 ? 20 : 0;
    std::set<uint16_t> samples;
    const Range presetBags = RangeOf(data.phdr, kPresetRecord, 24, preset, pbagCount);
    for (uint32_t pbag = presetBags.first; pbag < presetBags.end; ++pbag) {
        const auto instrument = GeneratorOf(data.pbag, data.pgen, pbag, kInstrumentGenerator);
        if (!instrument) {
            continue;
        }
        const Range zones = RangeOf(data.inst, kInstrumentRecord, 20, *instrument, ibagCount);
        for (uint32_t ibag = zones.first; ibag < zones.end; ++ibag) {
            if (const auto sample = GeneratorOf(data.ibag, data.igen, ibag, kSampleGenerator)) {
                if (*sample < sampleCount) {
                    samples.insert(*sample);
                }
            }
        }
    }
    uint64_t words = 0;
    for (uint16_t sample : samples) {
        const uint32_t start = std::min(U32(data.shdr, sample * sampleRecord + startField), smplWords);
        const uint32_t end = std::min(U32(data.shdr, sample * sampleRecord + startField + 4), smplWords);
        words += end > start ? end - start : 0;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(words, smplWords));
}
} // namespace

const SbkPreset* SbkContents::FindProgram(int32_t program) const {
    const SbkPreset* best = nullptr;
    for (const SbkPreset& preset : presets) {
        if (preset.program == program && (best == nullptr || preset.bank < best->bank)) {
            best = &preset;
        }
    }
    return best;
}

std::optional<SbkContents> ReadSbkContents(const std::filesystem::path& path) {
    ChunkFile file(path);
    if (!file.Ok()) {
        return std::nullopt;
    }
    const auto riff = file.ChunkAt(0, file.Size());
    if (!riff || riff->id != "RIFF" || file.TypeOf(*riff) != "sfbk") {
        return std::nullopt;
    }
    SbkContents contents;
    PresetData data;
    bool havePresetData = false;
    uint16_t majorVersion = 1;
    file.ForEachSubChunk(*riff, [&](const ChunkFile::Chunk& list) {
        if (list.id != "LIST") {
            return;
        }
        const std::string type = file.TypeOf(list);
        file.ForEachSubChunk(list, [&](const ChunkFile::Chunk& chunk) {
            Bytes bytes;
            if (type == "INFO" && chunk.id == "INAM" && chunk.size <= 256 &&
                file.Read(chunk.data, chunk.size, bytes)) {
                contents.bankName = FixedText(bytes, 0, bytes.size());
            } else if (type == "INFO" && chunk.id == "ifil" && chunk.size >= 2 &&
                       file.Read(chunk.data, 2, bytes)) {
                majorVersion = U16(bytes, 0);
            } else if (type == "sdta" && chunk.id == "smpl") {
                contents.sampleWords = chunk.size / 2;
            } else if (type == "pdta" && chunk.size <= kMaxPresetDataChunk) {
                const std::string_view id = chunk.id;
                Bytes* target = id == "phdr"   ? &data.phdr
                                : id == "pbag" ? &data.pbag
                                : id == "pgen" ? &data.pgen
                                : id == "inst" ? &data.inst
                                : id == "ibag" ? &data.ibag
                                : id == "igen" ? &data.igen
                                : id == "shdr" ? &data.shdr
                                               : nullptr;
                if (target != nullptr && file.Read(chunk.data, chunk.size, *target)) {
                    havePresetData = havePresetData || target == &data.phdr;
                }
            }
        });
    });
    // A preset list needs at least its terminal record.
    if (!havePresetData || data.phdr.size() < kPresetRecord) {
        return std::nullopt;
    }
    const uint32_t sampleRecord = majorVersion >= 2 ? kSampleRecordVersion2 : kSampleRecordVersion1;
    const uint32_t presetCount = static_cast<uint32_t>(data.phdr.size() / kPresetRecord) - 1;
    for (uint32_t i = 0; i < presetCount; ++i) {
        const size_t record = static_cast<size_t>(i) * kPresetRecord;
        contents.presets.push_back(SbkPreset{FixedText(data.phdr, record, 20), U16(data.phdr, record + 20),
                                             U16(data.phdr, record + 22),
                                             PresetSampleWords(data, i, sampleRecord, contents.sampleWords)});
    }
    return contents;
}

} // namespace card
