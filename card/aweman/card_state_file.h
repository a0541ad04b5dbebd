#pragma once
// The card state file: a text file of tab-separated lines, written whole to a temporary file and
// renamed over the old one, so a crash never leaves half a state.
#include <filesystem>

#include "card_model.h"

namespace card {

inline constexpr const char* kCardStateFileName = "AWECARD.DAT";

// nullopt when the file is missing or not a card state file; damaged lines are skipped.
std::optional<CardContents> ReadCardState(const std::filesystem::path& file);
bool WriteCardState(const std::filesystem::path& file, const CardContents& contents);

} // namespace card
