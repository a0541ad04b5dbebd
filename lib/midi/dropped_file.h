#pragma once
// The first file of a drag-and-drop.
#include <cstdint>

namespace talmiron {

// Copies the first dropped path (or "" for a drop without files) into the buffer, within 256 bytes
// and the capacity, terminating zero included, and ends the drop in every case.
void GetDroppedFile(uint16_t drop, char* file, uint16_t capacity);

} // namespace talmiron
