#pragma once
// The card's answers for the slot map through TALMIRON's exports, and the files SBWIN.INI records
// for its banks (the bank panel reads the same keys).
#include "app/core/common/talmiron_api.h"
#include "app/planning/slot_map/slot_map.h"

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
