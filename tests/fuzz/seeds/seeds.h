#pragma once
// The seed corpus of each fuzz target: small files, whole and damaged, made in code. Each writer
// fills the folder of its target.
#include <filesystem>

namespace fuzzseeds {

void WriteSoundFontSeeds(const std::filesystem::path& folder);
void WriteMidiFileSeeds(const std::filesystem::path& folder);
void WriteProfileSeeds(const std::filesystem::path& folder);
void WriteDataFileSeeds(const std::filesystem::path& folder);
void WriteFxSetSeeds(const std::filesystem::path& folder);
void WriteAwbSeeds(const std::filesystem::path& folder);

} // namespace fuzzseeds
