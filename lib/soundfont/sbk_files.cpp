/*
 * Turns C-style arguments (raw pointers, 16-bit codes) into sources, spans and conversion modes,
 * hands them to the chunk readers, the WAV test or the SBK writer, and narrows the outcome to an
 * integer code. Files are opened per call and released on return. What lasts between calls is the
 * shared generator table: SetGeneratorTableEntry changes it, and a later WriteSbkFile copies its
 * entries into the new file.
 */
#include "lib/soundfont/sbk_files.h"

#include "lib/soundfont/format/sbk_reader.h"
#include "lib/soundfont/sbk_writer.h"
#include "lib/soundfont/wave_probe.h"
#include "platform/file_replace.h"
#include "platform/paths.h"

#include <cstring>

namespace soundfont {

namespace {

// Null stands for a null path, an unresolved path and a failed open alike, so callers test one
// case.
std::unique_ptr<FileSource> OpenDosFile(const char* dosPath) {
    if (dosPath == nullptr) {
        return nullptr;
    }
    const auto host = platform::ResolveDosPath(dosPath);
    return host ? FileSource::Open(*host) : nullptr;
}

// A null buffer becomes an empty span whatever `capacity` says, so a size never travels with a
// null pointer.
std::span<uint8_t> CallerBuffer(uint8_t* buffer, uint32_t capacity) {
    return buffer == nullptr ? std::span<uint8_t>() : std::span<uint8_t>(buffer, capacity);
}

// The id named by a chunk id argument; a text shorter than four characters names no chunk.
std::optional<FourCC> ChunkIdArgument(const char* chunkId) {
    // strnlen looks at no more than four characters, so the text needs no terminator after them:
    // "INAMxyz" gives INAM, "INA" gives nothing.
    if (chunkId == nullptr || ::strnlen(chunkId, 4) < 4) {
        return std::nullopt;
    }
    return FourCC::Of(std::string_view(chunkId, 4));
}

// Writes through the platform's replace, so a failed or interrupted write never leaves a half file
// (nor destroys a file of that name), and two writers of one file never mix their bytes.
SbkWriteResult WriteCompleteFile(const std::filesystem::path& target, ByteSource* wav,
                                 std::string_view presetName, ConversionMode mode) {
    const auto replacement = platform::FileReplacement::Begin(target);
    auto sink = replacement ? FileSink::Over(replacement->Descriptor()) : nullptr;
    if (!sink) {
        return SbkWriteResult::CannotCreate;
    }
    bool complete = false;
    try {
        RiffWriter riff(*sink);
        WriteSbk(riff, wav, presetName, mode, SharedGeneratorTable().Entries());
        complete = riff.Ok();
    } catch (...) {
        complete = false;
    }
    // Close stands first so that it runs even after a failed write; its own failure also keeps
    // Commit from being reached.
    complete = sink->Close() && complete;
    if (!complete) {
        return SbkWriteResult::WriteFailed;
    }
    return replacement->Commit() ? SbkWriteResult::Written : SbkWriteResult::CannotCreate;
}

} // namespace

uint32_t GetSbkInstruments(const char* file, uint8_t* buffer, uint32_t capacity) {
    const auto source = OpenDosFile(file);
    if (!source) {
        return static_cast<uint32_t>(SbkResult::CannotOpen);
    }
    return static_cast<uint32_t>(ReadPresetHeaders(*source, CallerBuffer(buffer, capacity)));
}

uint32_t GetSbkInfo(const char* file, const char* chunkId, uint8_t* buffer, uint32_t capacity) {
    const auto source = OpenDosFile(file);
    if (!source) {
        return static_cast<uint32_t>(SbkResult::CannotOpen);
    }
    return static_cast<uint32_t>(
        ReadInfoChunk(*source, ChunkIdArgument(chunkId), CallerBuffer(buffer, capacity)));
}

int16_t TestWaveFileAt(const char* file, int16_t mode) {
    const auto conversion = ConversionMode::FromCode(mode);
    // An unknown mode leaves the source null, which also guards the dereference of `conversion`
    // below.
    const auto source = conversion ? OpenDosFile(file) : nullptr;
    return source && TestWaveFile(*source, *conversion) ? 1 : 0;
}

void SetGeneratorTableEntry(int16_t id, int16_t value) {
    SharedGeneratorTable().Set(id, value);
}

int16_t WriteSbkFile(const char* outFile, const char* wavFile, const char* presetName, int16_t mode) {
    const auto conversion = ConversionMode::FromCode(mode);
    const auto target = outFile != nullptr ? platform::HostPathForWrite(outFile) : std::nullopt;
    if (!conversion || !target) {
        return static_cast<int16_t>(SbkWriteResult::CannotCreate);
    }
    // A WAV file that cannot be opened is no error here: null is passed on and the result can
    // still be Written.
    const auto wav = OpenDosFile(wavFile);
    return static_cast<int16_t>(
        WriteCompleteFile(*target, wav.get(), presetName != nullptr ? presetName : "", *conversion));
}

} // namespace soundfont
