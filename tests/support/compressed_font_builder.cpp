#include "tests/support/compressed_font_builder.h"

#include "contracts/riff_ids.h"
#include "contracts/sf2_generators.h"
#include "tests/support/audio_file_builder.h"

#include <sndfile.h>

namespace testsupport {

namespace {

namespace riff = contracts::riff;
constexpr int kRate = 44100;

Bytes Generator(uint16_t id, uint16_t amount) {
    Bytes out;
    PutU16(out, id);
    PutU16(out, amount);
    return out;
}

Bytes Bag(uint16_t generator) {
    Bytes out;
    PutU16(out, generator);
    PutU16(out, 0);
    return out;
}

Bytes Named(std::string_view name, uint16_t index, size_t width = 20) {
    Bytes out;
    PutText(out, name, width);
    PutU16(out, index);
    return out;
}

Bytes PresetHeader(std::string_view name, uint16_t bag) {
    Bytes out;
    PutText(out, name, 20);
    PutU16(out, 0); // program
    PutU16(out, 0); // bank
    PutU16(out, bag);
    for (int i = 0; i < 3; ++i) {
        PutU32(out, 0);
    }
    return out;
}

Bytes SampleHeader(std::string_view name, uint32_t end, uint32_t loopEnd, uint16_t type) {
    Bytes out;
    PutText(out, name, 20);
    for (uint32_t value : {0u, end, 0u, loopEnd, type ? uint32_t{kRate} : 0u}) {
        PutU32(out, value);
    }
    Append(out, {type ? uint8_t{60} : uint8_t{0}, 0});
    PutU16(out, 0);
    PutU16(out, type);
    return out;
}

} // namespace

CompressedFont CompressedSoundFont(double hertz, double seconds) {
    const Bytes ogg = EncodeAudio({SF_FORMAT_OGG | SF_FORMAT_VORBIS, kRate, 1, seconds, hertz});
    CompressedFont font;
    font.frames = static_cast<uint32_t>(seconds * kRate);
    font.oggBytes = static_cast<uint32_t>(ogg.size());
    const Bytes info =
        ListChunk(riff::kList, riff::kInfo,
                  {Chunk(riff::kIfil, {3, 0, 1, 0}), Chunk(riff::kIsng, ZeroTerminated("EMU8000")),
                   Chunk(riff::kInam, ZeroTerminated("Compressed Tone"))});
    const Bytes sdta = ListChunk(riff::kList, riff::kSdta, {Chunk(riff::kSmpl, ogg)});
    const Bytes pdta =
        ListChunk(riff::kList, riff::kPdta,
                  {Chunk(riff::kPhdr, Concat({PresetHeader("Tone", 0), PresetHeader("EOP", 1)})),
                   Chunk(riff::kPbag, Concat({Bag(0), Bag(1)})), Chunk(riff::kPmod, Bytes(10, 0)),
                   Chunk(riff::kPgen, Concat({Generator(contracts::sf2::kInstrument, 0), Generator(0, 0)})),
                   Chunk(riff::kInst, Concat({Named("Tone", 0), Named("EOI", 1)})),
                   Chunk(riff::kIbag, Concat({Bag(0), Bag(2)})), Chunk(riff::kImod, Bytes(10, 0)),
                   Chunk(riff::kIgen, Concat({Generator(contracts::sf2::kSampleModes, 0),
                                              Generator(contracts::sf2::kSampleId, 0), Generator(0, 0)})),
                   Chunk(riff::kShdr, Concat({SampleHeader("Tone", font.oggBytes, font.frames - 1, 0x11),
                                              SampleHeader("EOS", 0, 0, 0)}))});
    font.bytes = ListChunk(riff::kRiff, riff::kSfbk, {info, sdta, pdta});
    return font;
}

} // namespace testsupport
