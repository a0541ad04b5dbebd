#include "lib/soundfont/generator_table.h"

namespace soundfont {

void GeneratorTable::Set(int16_t id, int16_t value) {
    if (id == kEmptyingId) {
        count_ = 0;
        return;
    }
    if (count_ < kCapacity) {
        slots_[count_++] = {id, value};
    }
}

GeneratorTable& SharedGeneratorTable() {
    static GeneratorTable table;
    return table;
}

} // namespace soundfont
