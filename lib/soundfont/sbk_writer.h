#pragma once
// Writing a one-preset SBK file from a WAV file: one preset, one instrument and one or two samples.
#include "lib/soundfont/conversion_mode.h"
#include "lib/soundfont/format/riff_writer.h"
#include "lib/soundfont/format/sbk_records.h"
#include "lib/soundfont/generator_table.h"

#include <string_view>

namespace soundfont {

// Results of writing an SBK file.
enum class SbkWriteResult : int16_t {
    Written = 0,
    CannotCreate = 1, // the output file cannot be created
    WriteFailed = 2,  // writing failed part way; no file is left behind
};

// The sample header records the writer fills: the left (or only) sample, the right sample, and a
// third whose end stays 0 and ends the count of samples.
using SampleSlots = std::array<SampleHeader, 3>;

// The "INFO" list at the current position.
void WriteInfoList(RiffWriter& out);
// The "pdta" list at the current position, with one instrument zone per sample whose end is not 0.
void WritePresetData(RiffWriter& out, std::string_view presetName, const SampleSlots& samples,
                     std::span<const GeneratorSetting> generators, uint32_t targetRate);
// The whole file. `wav` is null when the WAV file cannot be opened; the file is then written
// without samples, as for any WAV file that cannot be converted.
void WriteSbk(RiffWriter& out, ByteSource* wav, std::string_view presetName, ConversionMode mode,
              std::span<const GeneratorSetting> generators);

} // namespace soundfont
