#include "tests/support/sbk_builder.h"

#include "contracts/riff_ids.h"
#include "contracts/sf2_generators.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace testsupport {

namespace {
constexpr uint32_t kGuardWords = 16;
namespace riff = contracts::riff;
constexpr uint16_t kGenInstrument = contracts::sf2::kInstrument;
constexpr uint16_t kGenSampleId = contracts::sf2::kSampleId;

void PutPresetHeader(Bytes& out, std::string_view name, uint16_t preset, uint16_t bank, uint16_t bag) {
    PutText(out, name, 20);
    PutU16(out, preset);
    PutU16(out, bank);
    PutU16(out, bag);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
}

void PutPair(Bytes& out, uint16_t first, uint16_t second) {
    PutU16(out, first);
    PutU16(out, second);
}
} // namespace

SbkBuilder::SbkBuilder() {
    Bytes version;
    PutU16(version, 1);
    PutU16(version, 0);
    info_.emplace_back(riff::kIfil, version);
    info_.emplace_back(riff::kInam, ZeroTerminated("Test Bank"));
}

SbkBuilder& SbkBuilder::AddPreset(std::string name, uint16_t preset, uint16_t bank, uint32_t sampleWords) {
    presets_.push_back({std::move(name), preset, bank, sampleWords});
    return *this;
}

SbkBuilder& SbkBuilder::AddSoundingPreset(std::string name, uint16_t preset, uint16_t bank,
                                          std::vector<int16_t> samples) {
    const auto words = static_cast<uint32_t>(samples.size());
    presets_.push_back({std::move(name), preset, bank, words, std::move(samples)});
    return *this;
}

std::vector<int16_t> SineCycles(uint32_t words, double cyclesPerWord) {
    std::vector<int16_t> samples(words);
    for (uint32_t i = 0; i < words; ++i) {
        samples[i] = static_cast<int16_t>(16000.0 * std::sin(2.0 * M_PI * cyclesPerWord * i));
    }
    return samples;
}

SbkBuilder& SbkBuilder::SetInfo(std::string id, std::string_view text) {
    return SetInfoBytes(std::move(id), ZeroTerminated(text));
}

SbkBuilder& SbkBuilder::SetInfoBytes(std::string id, Bytes data) {
    auto same =
        std::find_if(info_.begin(), info_.end(), [&](const auto& entry) { return entry.first == id; });
    if (same != info_.end()) {
        same->second = std::move(data);
    } else {
        info_.emplace_back(std::move(id), std::move(data));
    }
    withInfo_ = true;
    return *this;
}

SbkBuilder& SbkBuilder::WithoutInfo() {
    withInfo_ = false;
    return *this;
}

SbkBuilder& SbkBuilder::PdtaBeforeSdta() {
    pdtaFirst_ = true;
    return *this;
}

Bytes SbkBuilder::PhdrData() const {
    Bytes out;
    uint16_t bag = 0;
    for (const auto& preset : presets_) {
        PutPresetHeader(out, preset.name, preset.preset, preset.bank, bag++);
    }
    PutPresetHeader(out, "EOP", 0, 0, bag);
    return out;
}

Bytes SbkBuilder::InfoList() const {
    std::vector<Bytes> children;
    for (const auto& [id, data] : info_) {
        children.push_back(Chunk(id, data));
    }
    return ListChunk(riff::kList, riff::kInfo, children);
}

Bytes SbkBuilder::SmplData() const {
    Bytes out;
    for (const auto& preset : presets_) {
        for (int16_t word : preset.samples) {
            PutU16(out, static_cast<uint16_t>(word));
        }
        out.resize(out.size() + 2 * (preset.sampleWords - preset.samples.size() + kGuardWords), 0);
    }
    return out;
}

Bytes SbkBuilder::SdtaList() const {
    Bytes names;
    for (size_t i = 0; i < presets_.size(); ++i) {
        PutText(names, "Sample " + std::to_string(i + 1), 20);
    }
    return ListChunk(riff::kList, riff::kSdta, {Chunk(riff::kSnam, names), Chunk(riff::kSmpl, SmplData())});
}

Bytes SbkBuilder::PdtaList() const {
    const auto count = static_cast<uint16_t>(presets_.size());
    Bytes pbag, pgen, inst, ibag, igen, shdr;
    uint32_t start = 0;
    for (uint16_t i = 0; i < count; ++i) {
        PutPair(pbag, i, 0);
        PutPair(pgen, kGenInstrument, i);
        PutText(inst, "Instrument " + std::to_string(i + 1), 20);
        PutU16(inst, i);
        PutPair(ibag, i, 0);
        PutPair(igen, kGenSampleId, i);
        const uint32_t end = start + presets_[i].sampleWords;
        for (uint32_t value : {start, end, start, end}) {
            PutU32(shdr, value);
        }
        start = end + kGuardWords;
    }
    PutPair(pbag, count, 0);
    PutPair(pgen, 0, 0);
    PutText(inst, "EOI", 20);
    PutU16(inst, count);
    PutPair(ibag, count, 0);
    const Bytes modulator(6, 0);
    return ListChunk(riff::kList, riff::kPdta,
                     {Chunk(riff::kPhdr, PhdrData()), Chunk(riff::kPbag, pbag), Chunk(riff::kPmod, modulator),
                      Chunk(riff::kPgen, pgen), Chunk(riff::kInst, inst), Chunk(riff::kIbag, ibag),
                      Chunk(riff::kImod, modulator), Chunk(riff::kIgen, igen), Chunk(riff::kShdr, shdr)});
}

Bytes SbkBuilder::Build() const {
    std::vector<Bytes> lists;
    if (withInfo_) {
        lists.push_back(InfoList());
    }
    if (pdtaFirst_) {
        lists.push_back(PdtaList());
        lists.push_back(SdtaList());
    } else {
        lists.push_back(SdtaList());
        lists.push_back(PdtaList());
    }
    return ListChunk(riff::kRiff, riff::kSfbk, lists);
}

void SbkBuilder::WriteTo(const std::filesystem::path& path) const {
    WriteBytes(path, Build());
}

void SbkBuilder::WriteLargeTo(const std::filesystem::path& path, uint64_t extraSampleBytes) const {
    extraSampleBytes += extraSampleBytes % 2;
    const Bytes info = withInfo_ ? InfoList() : Bytes{};
    const Bytes pdta = PdtaList();
    Bytes names;
    for (size_t i = 0; i < presets_.size(); ++i) {
        PutText(names, "Sample " + std::to_string(i + 1), 20);
    }
    const Bytes snam = Chunk(riff::kSnam, names);
    const Bytes smpl = SmplData();
    const uint64_t smplSize = smpl.size() + extraSampleBytes;
    const uint64_t sdtaSize = 4 + snam.size() + 8 + smplSize;
    const uint64_t riffSize = 4 + info.size() + 8 + sdtaSize + pdta.size();
    if (riffSize > UINT32_MAX) {
        throw std::length_error("SBK file larger than 4 GB");
    }
    Bytes head;
    PutText(head, riff::kRiff, 4);
    PutU32(head, static_cast<uint32_t>(riffSize));
    PutText(head, riff::kSfbk, 4);
    Append(head, info);
    PutText(head, riff::kList, 4);
    PutU32(head, static_cast<uint32_t>(sdtaSize));
    PutText(head, riff::kSdta, 4);
    Append(head, snam);
    PutText(head, riff::kSmpl, 4);
    PutU32(head, static_cast<uint32_t>(smplSize));
    Append(head, smpl);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const std::vector<char> zeros(1 << 20, 0);
    for (uint64_t left = extraSampleBytes; left > 0;) {
        const auto piece = static_cast<std::streamsize>(std::min<uint64_t>(left, zeros.size()));
        file.write(zeros.data(), piece);
        left -= static_cast<uint64_t>(piece);
    }
    file.write(reinterpret_cast<const char*>(pdta.data()), static_cast<std::streamsize>(pdta.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

Bytes BankWithSpanningZones() {
    constexpr uint32_t kRecords = 65535;
    const auto spanningBags = [&] {
        Bytes bags;
        for (uint32_t i = 0; i <= kRecords; ++i) {
            PutU16(bags, i % 2 == 0 ? 0 : kRecords);
            PutU16(bags, 0);
        }
        return bags;
    };
    const auto generators = [&](uint16_t firstId) {
        Bytes table;
        for (uint32_t i = 0; i < kRecords; ++i) {
            PutU16(table, i == 0 ? firstId : uint16_t{contracts::sf2::kInitialFilterFc});
            PutU16(table, 0);
        }
        return table;
    };
    Bytes phdr, inst;
    PutText(phdr, "Crafted", 20);
    PutText(phdr, "", 18);
    PutText(phdr, "EOP", 24);
    PutU16(phdr, kRecords);
    PutText(phdr, "", 12);
    PutText(inst, "Instrument", 22);
    PutText(inst, "EOI", 20);
    PutU16(inst, kRecords);
    return ListChunk(riff::kRiff, riff::kSfbk,
                     {SbkBuilder().InfoList(), SbkBuilder().SdtaList(),
                      ListChunk(riff::kList, riff::kPdta,
                                {Chunk(riff::kPhdr, phdr), Chunk(riff::kPbag, spanningBags()),
                                 Chunk(riff::kPgen, generators(kGenInstrument)), Chunk(riff::kInst, inst),
                                 Chunk(riff::kIbag, spanningBags()),
                                 Chunk(riff::kIgen, generators(contracts::sf2::kInitialFilterFc))})});
}

Bytes CompressedSoundFontLike() {
    SbkBuilder builder;
    builder.SetInfoBytes(std::string(riff::kIfil), {3, 0, 1, 0})
        .AddPreset("Oboe", 68, 0)
        .AddPreset("Standard", 0, 128);
    Bytes shdr;
    for (uint32_t record = 0; record < 2; ++record) {
        PutText(shdr, record == 0 ? "Oboe A4" : "EOS", 20);
        for (uint32_t value : {0u, record == 0 ? 77u : 0u, 0u, 0u, 44100u}) {
            PutU32(shdr, value);
        }
        Append(shdr, {69, 0, 0, 0, record == 0 ? uint8_t{0x11} : uint8_t{0}, 0});
    }
    const Bytes ogg = Concat({{'O', 'g', 'g', 'S'}, Bytes(73, 7)}); // 77 bytes
    const Bytes smpl = ChunkWithSize(riff::kSmpl, static_cast<uint32_t>(ogg.size()), ogg);
    const Bytes sdta = ChunkWithSize(riff::kList, static_cast<uint32_t>(4 + smpl.size()),
                                     Concat({{'s', 'd', 't', 'a'}, smpl}));
    const Bytes pdta = ListChunk(riff::kList, riff::kPdta,
                                 {Chunk(riff::kPhdr, builder.PhdrData()), Chunk(riff::kShdr, shdr)});
    return ListChunk(riff::kRiff, riff::kSfbk, {builder.InfoList(), sdta, pdta});
}

} // namespace testsupport
