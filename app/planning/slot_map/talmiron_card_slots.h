#pragma once
// The card's answers for the slot map through TALMIRON's exports, and the files SBWIN.INI records
// for its banks (the bank panel reads the same keys).
#include "slot_map.h"
#include "talmiron_api.h"

namespace kestravo {

class TalmironCardSlots : public CardSlots {
public:
    explicit TalmironCardSlots(const TalmironApi& talmiron) : talmiron_(talmiron) {}
    std::string InstrumentName(int bank, int program) override;
    std::string BankName(int bank) override;
    std::string RecordedBankFile(int bank) override;
    std::string EmulationFile() override;

private:
    const TalmironApi& talmiron_;
};

} // namespace kestravo
