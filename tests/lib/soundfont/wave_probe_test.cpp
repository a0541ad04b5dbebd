// Which conversion modes the probe offers for a WAV file.
#include "lib/soundfont/sbk_files.h"
#include "lib/soundfont/wave_converter.h"
#include "lib/soundfont/wave_probe.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

using namespace soundfont;
using namespace testsupport;

namespace {

// The modes 0 to 11 accepted for the file, as a string of '1' and '0'.
std::string AcceptedModes(const Bytes& wav) {
    std::string accepted;
    for (int16_t mode = 0; mode < 12; ++mode) {
        // A new source for each mode, so that every probe reads the file from its start.
        MemorySource source(wav);
        // FromCode's result is used without a check, which holds because the loop stays within the
        // valid codes 0 to 11. The character's position in the string is the mode's code.
        accepted += TestWaveFile(source, *ConversionMode::FromCode(mode)) ? '1' : '0';
    }
    return accepted;
}

// Eight bytes, which are two 16-bit stereo frames or one frame of four channels.
const Bytes kFrames = Pcm16({1, 2, 3, 4});

} // namespace

// A mode is offered when the file's rate is at least the mode's rate, so a 22050 Hz file loses the
// first four modes and an 8000 Hz file loses all twelve. One-channel files get only the M mode of
// each rate: mono at 22050 Hz is left with codes 5 and 9.
TEST(WaveProbe, AcceptedModesByFile) {
    struct Case {
        const char* name;
        WavLayout layout;
        std::string accepted; // modes 0 to 11: 44 kHz S M L R, 22 kHz S M L R, 11 kHz S M L R
    };
    // Frames must have room for two channels: 24-bit stereo needs 2 * 3 = 6 bytes, so a block
    // align of 4 is refused. The rate 0x80000000 would be negative as a signed number and fall
    // below every target.
    const Case cases[] = {
        {"stereo 44100", {}, "111111111111"},
        {"stereo 48000", {.sampleRate = 48000}, "111111111111"},
        {"stereo 22050", {.sampleRate = 22050}, "000011111111"},
        {"mono 22050", {.channels = 1, .sampleRate = 22050}, "000001000100"},
        {"stereo 8000", {.sampleRate = 8000}, "000000000000"},
        {"8-bit stereo 11025", {.sampleRate = 11025, .bitsPerSample = 8}, "000000001111"},
        {"four channels (8-byte frames)", {.channels = 4}, "111111111111"},
        {"not PCM", {.formatTag = 2}, "000000000000"},
        {"odd chunk before fmt", {.chunksBeforeFmt = Chunk("LIST", {'a', 'b', 'c'})}, "111111111111"},
        {"24-bit stereo", {.bitsPerSample = 24}, "111111111111"},
        {"32-bit mono 22050", {.channels = 1, .sampleRate = 22050, .bitsPerSample = 32}, "000001000100"},
        {"values wider than 32 bits", {.bitsPerSample = 40}, "000000000000"},
        {"24-bit frames too small for two channels", {.bitsPerSample = 24, .blockAlign = 4}, "000000000000"},
        {"fmt of 14 bytes", {.fmtSize = 14}, "000000000000"},
        {"fmt of 18 bytes", {.fmtSize = 18}, "111111111111"},
        {"block align 0", {.blockAlign = 0}, "000000000000"},
        {"frames too small for two channels", {.blockAlign = 2}, "000000000000"},
        {"no channels", {.channels = 0, .blockAlign = 4}, "000000000000"},
        {"rate beyond 2^31 (unsigned)", {.sampleRate = 0x80000000u}, "111111111111"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AcceptedModes(BuildWav(c.layout, kFrames)), c.accepted) << c.name;
    }
}

TEST(WaveProbe, RefusesFilesThatAreNotWaveForms) {
    const Bytes complete = BuildWav({}, kFrames);
    // It has a valid fmt chunk, so only the form type can be the reason for refusing it.
    const Bytes notWave = ListChunk("RIFF", "sfbk", {FmtChunk({})});
    // Keeps the 12-byte RIFF header, the fmt chunk's 8-byte header and 10 of its format bytes, so
    // the file ends inside the chunk.
    const Bytes fmtCut(complete.begin(), complete.begin() + 12 + 8 + 10);
    for (const Bytes& file : {notWave, fmtCut, Bytes{}}) {
        EXPECT_EQ(AcceptedModes(file), "000000000000");
    }
}

TEST(WaveProbe, ThroughFileNames) {
    ScratchFolder folder;
    const std::string wav = folder.File("MONO.WAV");
    WriteBytes(wav, BuildWav({.channels = 1, .sampleRate = 22050}, kFrames));
    // Code 5 is 22 kHz mono, which fits this file. Code 4 is the S mode of the same rate and needs
    // two channels.
    EXPECT_EQ(TestWaveFileAt(wav.c_str(), 5), 1);
    EXPECT_EQ(TestWaveFileAt(wav.c_str(), 4), 0);
    // Here the code arrives as a plain number, so values just outside 0 to 11 must give 0, as a
    // missing file and a null name do below.
    for (int16_t invalidMode : {-1, 12, 100}) {
        EXPECT_EQ(TestWaveFileAt(wav.c_str(), invalidMode), 0) << invalidMode;
    }
    EXPECT_EQ(TestWaveFileAt(folder.File("MISSING.WAV").c_str(), 5), 0);
    EXPECT_EQ(TestWaveFileAt(nullptr, 5), 0);
}

// The probe offers a file exactly when the converter makes samples of it: both find the data the
// same way, so no offered mode uploads an empty instrument.
TEST(WaveProbe, OffersAFileExactlyWhenItsConversionYieldsSamples) {
    struct Case {
        const char* name;
        Bytes file;
        bool offered;
    };
    // Three bytes without padding put the next chunk at an odd offset. A reader that steps only to
    // the padded position would miss its header by one byte.
    const Bytes unpaddedOdd = ChunkWithSize("LIST", 3, {'a', 'b', 'c'});
    const Case cases[] = {
        {"plain", BuildWav({}, kFrames), true},
        {"odd chunk without its pad byte before fmt", BuildWav({.chunksBeforeFmt = unpaddedOdd}, kFrames), true},
        {"odd chunk without its pad byte before data", BuildWav({.chunksBeforeData = unpaddedOdd}, kFrames),
         true},
        {"odd chunk with its pad byte before data",
         BuildWav({.chunksBeforeData = Chunk("junk", {1, 2, 3})}, kFrames), true},
        {"data before fmt", BuildWav({.dataBeforeFmt = true}, kFrames), false},
        {"empty data", BuildWav({}, {}), false},
        {"less than one frame of data", BuildWav({}, Bytes{1, 2}), false},
        {"no data chunk", ListChunk("RIFF", "WAVE", {FmtChunk({})}), false},
        {"data after the end of the form", Concat({ListChunk("RIFF", "WAVE", {FmtChunk({})}), Chunk("data", kFrames)}),
         false},
    };
    for (const auto& c : cases) {
        MemorySource probed(c.file);
        // Code 9 is 11 kHz mono, the same rate and channel choice as the conversion below. The two
        // calls must change together.
        EXPECT_EQ(TestWaveFile(probed, *ConversionMode::FromCode(9)), c.offered) << c.name;
        MemorySource converted(c.file);
        MemorySink sink;
        // The result counts sample bytes alone, so a file with less than one frame gives 0 here
        // even though closing zeros are written, and the probe has to refuse it.
        EXPECT_EQ(ConvertWaveSamples(sink, converted, 11025, ChannelChoice::Mono) > 0, c.offered) << c.name;
    }
}
