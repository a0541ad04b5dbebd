// Standard MIDI Files: one and two tracks, running status, meta and SysEx events, and damaged ones.
#include "tests/fuzz/seeds/seeds.h"
#include "tests/support/riff_builder.h"

using testsupport::Bytes;

namespace {

void PutBigEndian(Bytes& out, uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

Bytes Chunk(const char* id, const Bytes& data) {
    Bytes chunk(id, id + 4);
    PutBigEndian(chunk, static_cast<uint32_t>(data.size()), 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
    Bytes data;
    PutBigEndian(data, format, 2);
    PutBigEndian(data, tracks, 2);
    PutBigEndian(data, division, 2);
    return Chunk("MThd", data);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace

void fuzzseeds::WriteMidiFileSeeds(const std::filesystem::path& folder) {
    const Bytes notes = Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // tempo
                                       0x00, 0xC0, 0x05,                         // program change
                                       0x00, 0x90, 0x3C, 0x64, 0x60, 0x3C, 0x00, // note, running status
                                       0x00, 0xF0, 0x03, 0x43, 0x12, 0xF7,       // SysEx
                                       0x81, 0x00, 0xB0, 0x07, 0x64,             // two-byte delta
                                       0x00, 0xFF, 0x2F, 0x00});                 // end of track
    const Bytes bend = Chunk("MTrk", {0x00, 0xE1, 0x00, 0x40, 0x10, 0xD1, 0x20, 0x00, 0xFF, 0x2F, 0x00});
    testsupport::WriteBytes(folder / "format0.mid", Join({Header(0, 1, 96), notes}));
    testsupport::WriteBytes(folder / "format1.mid", Join({Header(1, 2, 480), notes, bend}));
    testsupport::WriteBytes(folder / "other-chunk.mid",
                            Join({Header(1, 2, 96), Chunk("XFIH", {1, 2, 3}), notes, bend}));
    testsupport::WriteBytes(folder / "smpte.mid", Join({Header(0, 1, 0xE728), notes}));
    Bytes cut = Join({Header(0, 1, 96), notes});
    cut.resize(cut.size() - 5);
    testsupport::WriteBytes(folder / "cut.mid", cut);
}
