#include "app/panels/awe32/bank_lines.h"

#include "app/core/bank/entry_text.h"

#include <algorithm>

namespace kestravo {

std::string BankText(const std::string& name, const std::string& recordedPath, bool holdsLoadedEntries) {
    std::string text = TrimBlanks(name);
    if (!recordedPath.empty()) {
        text += " [" + recordedPath + "]";
    }
    if (text.empty() && holdsLoadedEntries) {
        text = "Bank has uploaded patches";
    }
    return text;
}

std::string BankLine(int bank, const std::string& text) {
    return text.empty() ? ThreeDigits(bank) : ThreeDigits(bank) + " + " + text;
}

std::string InstrumentLine(int instrument, bool inVirtualBank, const std::string& name) {
    return ThreeDigits(instrument) + (inVirtualBank ? " + " : " - ") + name;
}

DramAmounts DramFrom(uint32_t reported) {
    return {static_cast<int>(reported >> 16), static_cast<int>(reported & 0xFFFFu)};
}

std::string DramLine(const DramAmounts& dram) {
    return std::to_string(dram.usedKb()) + "KB used, " + std::to_string(dram.freeKb) + "KB free, " +
           std::to_string(dram.totalKb) + "KB total DRAM.";
}

std::optional<int> DramUsedPercent(const DramAmounts& dram) {
    if (dram.totalKb == 0) {
        return std::nullopt;
    }
    const long long used = std::clamp(dram.usedKb(), 0, dram.totalKb);
    return static_cast<int>((used * 100 + dram.totalKb / 2) / dram.totalKb);
}

} // namespace kestravo
