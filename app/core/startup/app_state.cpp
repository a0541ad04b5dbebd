#include "app/core/startup/app_state.h"

#include "platform/text_helpers.h"

namespace kestravo {

std::string TitleFor(const std::string& currentBankFile) {
    return platform::FileTitle(currentBankFile) + " - KESTRAVO V " + kVersion;
}

} // namespace kestravo
