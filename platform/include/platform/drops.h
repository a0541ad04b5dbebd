#pragma once
// Drop handles: the files of one drag-and-drop, held as DOS paths until the drop is finished.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using DropHandle = uint16_t;

DropHandle CreateDrop(std::vector<std::string> dosPaths); // never 0
// index 0xFFFF returns the number of files; otherwise copies file `index` (at most capacity-1
// characters plus a zero) and returns the characters copied, 0 for an unknown handle or index.
uint16_t DragQueryFile(DropHandle drop, uint16_t index, char* buffer, uint16_t capacity);
void DragFinish(DropHandle drop);

} // namespace platform
