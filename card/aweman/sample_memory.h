#pragma once
// How much of the card's sample memory its contents take. A sample is held once, however many
// zones, presets or slots play it: slots loaded from one file (the same file, unchanged) share
// the samples they have in common, and a file loaded into a bank whole holds every sample of it,
// so slots loaded from that file take nothing more. Contents read from an older state file, which
// does not say which samples a slot holds, count each slot whole.
#include "card/aweman/card_model.h"

#include <cstdint>

namespace card {

uint64_t UsedWords(const CardContents& contents);

} // namespace card
