#include "app/core/bank/bank_switch.h"

#include <limits>

namespace kestravo {

std::string BankSwitchPath(const TalmironApi& talmiron, intptr_t value) {
    const auto* text = reinterpret_cast<const char*>(value);
    std::string path;
    for (uint32_t position = 0; position <= std::numeric_limits<uint16_t>::max(); ++position) {
        const uint16_t code = talmiron.AWEUTILGETCHAR(text, static_cast<uint16_t>(position));
        if (code == 0) {
            break;
        }
        path += static_cast<char>(code);
    }
    return path;
}

} // namespace kestravo
