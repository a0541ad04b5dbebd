// Small SBK and WAV files, whole and damaged.
#include "tests/fuzz/seeds/seeds.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wav_builder.h"

using namespace testsupport;

void fuzzseeds::WriteSoundFontSeeds(const std::filesystem::path& folder) {
    const auto bank =
        SbkBuilder().AddPreset("Piano", 0, 0, 8).AddPreset("Bass", 33, 128, 4).SetInfo("ICMT", "seed");
    const Bytes sbk = bank.Build();
    const Bytes stereo = BuildWav({}, Pcm16({1, -1, 2, -2, 3, -3, 4, -4}));
    WriteBytes(folder / "bank.sbk", sbk);
    WriteBytes(folder / "bank-cut.sbk", Bytes(sbk.begin(), sbk.end() - 40));
    WriteBytes(folder / "bank-no-info.sbk", SbkBuilder(bank).WithoutInfo().PdtaBeforeSdta().Build());
    WriteBytes(folder / "stereo16.wav", stereo);
    WriteBytes(folder / "mono8.wav",
               BuildWav({.channels = 1, .sampleRate = 22050, .bitsPerSample = 8}, {1, 128, 255}));
    WriteBytes(folder / "data-first.wav", BuildWav({.dataBeforeFmt = true}, Pcm16({5, 6})));
    WriteBytes(folder / "odd-chunk.wav", BuildWav({.chunksBeforeFmt = Chunk("LIST", {'x'})}, Pcm16({7, 8})));
    WriteBytes(folder / "lying-size.wav", BuildWav({.channels = 1, .dataSizeField = 100000}, Pcm16({9})));
    WriteBytes(folder / "wide-frames.wav",
               BuildWav({.channels = 6, .sampleRate = 48000}, Pcm16(std::vector<int16_t>(60, 3))));
}
