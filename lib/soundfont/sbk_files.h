#pragma once
// The SoundFont and WAV operations on files named by DOS paths, as the library's exports offer them.
#include <cstdint>

namespace soundfont {

// SBK result code of copying the "phdr" chunk into the buffer (at most `capacity` bytes).
uint32_t GetSbkInstruments(const char* file, uint8_t* buffer, uint32_t capacity);
// SBK result code of copying the INFO sub-chunk named by the first four characters of `chunkId`.
uint32_t GetSbkInfo(const char* file, const char* chunkId, uint8_t* buffer, uint32_t capacity);
// 1 when the WAV file can be converted with the conversion mode, else 0.
int16_t TestWaveFileAt(const char* file, int16_t mode);
// Changes the shared generator table (id -1 empties it).
void SetGeneratorTableEntry(int16_t id, int16_t value);
// Writes the one-preset SBK file of a WAV file; an SbkWriteResult.
int16_t WriteSbkFile(const char* outFile, const char* wavFile, const char* presetName, int16_t mode);

} // namespace soundfont
