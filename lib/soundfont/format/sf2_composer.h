#pragma once
// One SoundFont 2 file gathered from presets of several banks, each preset under a bank, program and
// name of its own (a virtual bank exported whole). Each bank file is read once, and an instrument or
// sample that several presets use is stored once. SoundFont 1 banks are converted as the card's
// images are (sf2_image.h).
#include "lib/soundfont/format/byte_stream.h"
#include "lib/soundfont/format/sbk_reader.h"
#include "lib/soundfont/format/sf2_image.h"
#include "lib/soundfont/format/soundfont_bank.h"

#include <memory>
#include <optional>
#include <string>

namespace soundfont {

// The preset a source number (source_number.h) names in a bank, as the card loads it.
std::optional<uint32_t> FindSource(const SoundFontBank& bank, int32_t number);

class Sf2Composer {
public:
    Sf2Composer();
    ~Sf2Composer();
    Sf2Composer(const Sf2Composer&) = delete;
    Sf2Composer& operator=(const Sf2Composer&) = delete;

    // Makes the presets of a bank file available under `key` (its path); a key given again is not
    // read again. Ok, or the SBK result code of reading its preset headers.
    SbkResult AddBank(const std::string& key, std::unique_ptr<ByteSource> source);
    // nullptr for a key that is no bank.
    const SoundFontBank* Bank(const std::string& key) const;
    // Takes the preset of that bank under the bank, program and name of `as`; false (and nothing
    // taken) when the bank has no such preset or the preset plays nothing.
    bool AddPreset(const std::string& key, uint32_t preset, const Sf2Preset& as);
    // Writes the file into `sink`, the samples read from their bank files on the way; false when it
    // would not fit a RIFF file, a bank file no longer reads whole or the sink failed.
    bool Write(const Sf2Info& info, ByteSink& sink) const;
    // The same file in memory; nullopt where Write gives false.
    std::optional<Sf2Image> Write(const Sf2Info& info) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace soundfont
