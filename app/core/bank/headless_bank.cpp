#include "app/core/bank/headless_bank.h"

#include "platform/paths.h"

namespace kestravo {

void HeadlessBankPeers::ShowMessage(const std::string& text) {
    if (onMessage) {
        onMessage(text);
    }
}

std::string HeadlessBankPeers::FindSbkFile(const std::string& dosPath) {
    if (platform::FileExists(dosPath)) {
        return dosPath;
    }
    missing.insert(dosPath);
    return {};
}

} // namespace kestravo
