#pragma once
// The card state file: a text file of tab-separated lines, always written whole (see
// StateFileWriter), so a crash never leaves half a state.
#include "card/aweman/card_model.h"

#include <filesystem>
#include <string>

namespace card {

inline constexpr const char* kCardStateFileName = "AWECARD.DAT";
// Beside it: the samples of what was loaded into single slots, as the synthesizer plays them.
inline constexpr const char* kSampleStoreFolder = "AWEDRAM";

// nullopt when the file is missing, no regular file of a sensible size or not a card state file;
// damaged lines are skipped.
std::optional<CardContents> ReadCardState(const std::filesystem::path& file);
std::string FormatCardState(const CardContents& contents);

} // namespace card
