#pragma once
// Builds SoundFont 1 bank files (SBK) in code for tests and benchmarks: any number of presets, each
// with one instrument and one sample of a chosen length, an INFO list of chosen sub-chunks, and the
// usual damaged variants (no INFO list, pdta before sdta, truncation through the byte vector).
//
//   auto sbk = testsupport::SbkBuilder().AddPreset("Piano", 0).AddPreset("Strings", 48, 0, 1000).Build();
//
// Records follow the 16-bit layout the card reads: 38-byte preset headers, 4-byte bags and generators,
// 6-byte modulators, 22-byte instruments, 16-byte sample headers (start, end, loop start, loop end).
#include "tests/support/riff_builder.h"

#include <string>
#include <utility>

namespace testsupport {

struct SbkPreset {
    std::string name;
    uint16_t preset = 0;
    uint16_t bank = 0;
    uint32_t sampleWords = 0;       // length of the preset's sample; 16 silent words follow each sample
    std::vector<int16_t> samples{}; // the sample's words; silence when empty
};

// `words` sample words of a sine at half of full scale with `cyclesPerWord` cycles per word (at
// 44100 words per second, 0.01 cycles per word sound 441 Hz).
std::vector<int16_t> SineCycles(uint32_t words, double cyclesPerWord);

class SbkBuilder {
public:
    SbkBuilder();

    SbkBuilder& AddPreset(std::string name, uint16_t preset = 0, uint16_t bank = 0, uint32_t sampleWords = 0);
    // A preset whose sample holds these words.
    SbkBuilder& AddSoundingPreset(std::string name, uint16_t preset, uint16_t bank,
                                  std::vector<int16_t> samples);
    // Sets an INFO sub-chunk (replacing one of the same id); text is stored zero-terminated, even size.
    SbkBuilder& SetInfo(std::string id, std::string_view text);
    SbkBuilder& SetInfoBytes(std::string id, Bytes data);
    // The default INFO list holds "ifil" 1.0 and "INAM" "Test Bank".
    SbkBuilder& WithoutInfo();
    SbkBuilder& PdtaBeforeSdta();

    const std::vector<SbkPreset>& Presets() const { return presets_; }
    // The "phdr" chunk data: one 38-byte record per preset, then "EOP".
    Bytes PhdrData() const;
    Bytes InfoList() const;
    Bytes SdtaList() const;
    Bytes PdtaList() const;
    // The whole file: "RIFF" "sfbk" with INFO, sdta and pdta.
    Bytes Build() const;
    void WriteTo(const std::filesystem::path& path) const;
    // Writes the file with `extraSampleBytes` more zero bytes in "smpl", streamed so that files of
    // hundreds of megabytes need no memory; pdta comes after the sample data as usual.
    void WriteLargeTo(const std::filesystem::path& path, uint64_t extraSampleBytes) const;

private:
    Bytes SmplData() const;
    std::vector<std::pair<std::string, Bytes>> info_;
    std::vector<SbkPreset> presets_;
    bool withInfo_ = true;
    bool pdtaFirst_ = false;
};

// A damaged file of one preset whose zone indexes jump back and forth over 65,535 records at every
// level (preset bags, their generators, instrument bags, theirs), about 1 MB: a walk that takes
// every range as the file states it visits 32,768 x 32,768 x 65,535 records.
Bytes BankWithSpanningZones();

// A compressed SoundFont (SF3) as Debian's MuseScore fonts are written: version 3, Ogg data of an
// odd size in "smpl" with no pad byte after it or after its "sdta" list, sample type flag 0x10.
// Presets "Oboe" (bank 0, program 68) and "Standard" (bank 128, program 0), playing nothing.
Bytes CompressedSoundFontLike();

} // namespace testsupport
