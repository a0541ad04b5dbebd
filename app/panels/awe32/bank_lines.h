#pragma once
// The texts of the AWE32 bank panel: the lines of cbBank and lstAWE and the DRAM line.
#include <cstdint>
#include <optional>
#include <string>

namespace kestravo {

// The text after a bank's number: its name (trimmed), " [" path "]" for a bank recorded in SBWIN.INI,
// or "Bank has uploaded patches" when it has neither and an entry of the virtual bank is loaded into it.
std::string BankText(const std::string& name, const std::string& recordedPath, bool holdsLoadedEntries);
// "005" or "005 + " followed by the text.
std::string BankLine(int bank, const std::string& text);
// "012 + Grand Piano": the number, the mark ("+" when the virtual bank has this instrument in this slot,
// "-" otherwise) and the name as the card reports it.
std::string InstrumentLine(int instrument, bool inVirtualBank, const std::string& name);

// The card's sample memory as AWEQUERYDRAM reports it: total KB in the high 16 bits, free KB in the low.
struct DramAmounts {
    int totalKb = 0;
    int freeKb = 0;
    int usedKb() const { return totalKb - freeKb; }
};
DramAmounts DramFrom(uint32_t reported);
// "1024KB used, 1024KB free, 2048KB total DRAM."
std::string DramLine(const DramAmounts& dram);
// The part in use, in whole percent from 0 to 100; nullopt when the card reports no memory at all.
std::optional<int> DramUsedPercent(const DramAmounts& dram);

} // namespace kestravo
