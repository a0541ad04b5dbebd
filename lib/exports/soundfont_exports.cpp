// The soundfont exports: each forwards in one line to the core; nothing thrown crosses the boundary.
#include "lib/exports/boundary.h"
#include "lib/exports/talmiron.h"
#include "lib/soundfont/sbk_files.h"
#include "lib/soundfont/sf2_export.h"

namespace {
constexpr uint32_t kSbkCannotOpen = 1;
constexpr int16_t kSbkCannotCreate = 1;
} // namespace

// SBK result code (0 read whole, 1 to 5 the failing step) of copying the preset header chunk.
uint32_t AWEGETSBKINSTRUMENTS(const char* file, uint8_t* buffer, uint32_t capacity) {
    return talmiron::Guarded<uint32_t>(kSbkCannotOpen,
                                       [&] { return soundfont::GetSbkInstruments(file, buffer, capacity); });
}

// SBK result code of copying the INFO sub-chunk named by the first four characters of chunkId.
uint32_t AWEGETSBKINFO(const char* file, const char* chunkId, uint8_t* buffer, uint32_t capacity) {
    return talmiron::Guarded<uint32_t>(
        kSbkCannotOpen, [&] { return soundfont::GetSbkInfo(file, chunkId, buffer, capacity); });
}

// 1 when the WAV file can be converted with the conversion mode (0 to 11), else 0.
int16_t AWETESTWAVEFILE(const char* file, int16_t mode) {
    return talmiron::Guarded<int16_t>(0, [&] { return soundfont::TestWaveFileAt(file, mode); });
}

// Nothing: appends a generator setting to the shared table, or empties it for id -1.
void AWESETGENTABLE(int16_t id, int16_t value) {
    talmiron::Guarded([&] { soundfont::SetGeneratorTableEntry(id, value); });
}

// 0 when the SBK file was written, 1 when it cannot be created, 2 when writing it failed.
int16_t AWEWRITESBK(const char* outFile, const char* wavFile, const char* presetName, int16_t mode) {
    return talmiron::Guarded<int16_t>(
        kSbkCannotCreate, [&] { return soundfont::WriteSbkFile(outFile, wavFile, presetName, mode); });
}

// 0 when the SoundFont 2 file was written, 1 cannot be created, 2 writing failed, 3 nothing to write.
int16_t AWEWRITESF2(const char* outFile, const char* bankName, const AWESF2PRESET* presets, uint16_t count,
                    int16_t* results) {
    return talmiron::Guarded<int16_t>(kSbkCannotCreate, [&] {
        return soundfont::WriteSf2File(outFile, bankName, presets, count, results);
    });
}
