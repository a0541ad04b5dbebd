// libFuzzer target: any byte string, read as an SBK file and as a WAV file, through the reader (as
// the library's exports and the card use it), the probe, the converter and the writer. Buffers are exactly as
// large as the capacities given, so the address sanitizer catches any write past them.
#include "card/aweman/sbk_contents.h"
#include "lib/soundfont/format/sbk_reader.h"
#include "lib/soundfont/sbk_writer.h"
#include "lib/soundfont/wave_converter.h"
#include "lib/soundfont/wave_probe.h"

#include <cstdlib>
#include <vector>

using namespace soundfont;

namespace {

void ReadAsSbk(std::span<const uint8_t> bytes) {
    for (size_t capacity : {size_t{6350}, size_t{38}, size_t{0}}) {
        std::vector<uint8_t> buffer(capacity);
        MemorySource source(bytes);
        ReadPresetHeaders(source, buffer);
    }
    for (const char* id : {"INAM", "ICMT", "ifil"}) {
        std::vector<uint8_t> buffer(2048);
        MemorySource source(bytes);
        ReadInfoChunk(source, FourCC::Of(id), buffer);
    }
}

// The card reads the same chunks: it takes a file exactly when its preset headers read whole, and
// no preset needs more sample memory than the file holds.
void ReadAsCardBank(std::span<const uint8_t> bytes) {
    MemorySource probe(bytes);
    std::vector<uint8_t> phdr(bytes.size());
    const bool whole = ReadPresetHeaders(probe, phdr) == SbkResult::Ok;
    MemorySource source(bytes);
    const auto contents = card::ReadSbkContents(source);
    if (contents.has_value() && !whole) {
        std::abort();
    }
    for (const auto& preset : contents ? contents->presets : std::vector<card::SbkPreset>{}) {
        if (preset.sampleWords > contents->sampleWords) {
            std::abort();
        }
    }
}

void ConvertAsWav(std::span<const uint8_t> bytes) {
    for (int16_t mode = 0; mode < 12; ++mode) {
        MemorySource source(bytes);
        TestWaveFile(source, *ConversionMode::FromCode(mode));
    }
    for (uint32_t rate : {44100u, 11025u}) {
        for (auto selector : {ChannelChoice::Mono, ChannelChoice::Left, ChannelChoice::Right}) {
            MemorySource source(bytes);
            MemorySink sink;
            const uint32_t result = ConvertWaveSamples(sink, source, rate, selector);
            const size_t appended = sink.Bytes().size();
            // Either nothing, or the words and the 32 closing zero bytes.
            if (appended != 0 && appended != result + kClosingZeroBytes) {
                std::abort();
            }
        }
    }
}

void WriteFromWav(std::span<const uint8_t> bytes) {
    const int16_t mode = bytes.empty() ? 0 : static_cast<int16_t>(bytes[0] % 12);
    GeneratorTable table;
    table.Set(8, 1000);
    MemorySource wav(bytes);
    MemorySink sink;
    RiffWriter riff(sink);
    WriteSbk(riff, &wav, "FUZZ.WAV", *ConversionMode::FromCode(mode), table.Entries());
    // What was written must read back.
    std::vector<uint8_t> phdr(76);
    MemorySource written(sink.Bytes());
    if (ReadPresetHeaders(written, phdr) != SbkResult::Ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ReadAsSbk(bytes);
    ReadAsCardBank(bytes);
    ConvertAsWav(bytes);
    WriteFromWav(bytes);
    return 0;
}
