#pragma once
// What the "&AWE32" tab shows besides cbBank (which the virtual bank shares): the instruments of the
// selected bank and the use of the card's sample memory.
#include "app/core/common/sorted_list_model.h"

#include <functional>
#include <string>

namespace kestravo {

struct Awe32Model {
    SortedListModel instruments; // lstAWE
    std::string dramText;        // txtDRAM
    int dramUsedPercent = 0;     // the fill of panAWEInfo: the part in use

    // The view re-reads the DRAM line and the fill after they changed.
    std::function<void()> onDramChange;
};

} // namespace kestravo
