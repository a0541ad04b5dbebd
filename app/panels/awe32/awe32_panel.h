#pragma once
// The AWE32 bank panel: what the card's 128 banks hold, the instruments of the selected bank and the
// card's sample memory, and the operations of its popup menu. Every refresh asks the card again.
#include "app/core/bank/bank_combo_model.h"
#include "app/core/bank/bank_peers.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/status_line.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/common/user_prompts.h"
#include "app/core/startup/options.h"
#include "app/panels/awe32/awe32_model.h"
#include "platform/profile.h"

#include <functional>
#include <string>

namespace kestravo {

// The models the panel shows and reads; the main window's model owns them.
struct Awe32Models {
    BankComboModel& bankCombo;         // cbBank
    Awe32Model& panel;                 // lstAWE and the DRAM line
    const BankListModel& entries;      // lstBank, for the load markers and the instrument marks
    const OptionBoxes& options;        // chkDisplayUsed
    const std::string& sbkDefaultPath; // where "Load SBK-File" starts
    StatusLine& status;
};

// What the panel asks of the rest of the program.
struct Awe32Peers {
    std::function<void()> uploadVirtualBank;      // "Upload virtual Bank"
    std::function<void()> checkLoadedInstruments; // after every item of the popup menu
    std::function<void(int program, int bank)> selectKeyboardInstrument;
};

// The items of poplstAWE, by position.
enum class Awe32MenuItem {
    UploadVirtualBank = 0,
    RefreshBank = 1,
    ClearBank = 2,
    LoadSbkFile = 3,
    RefreshAllBanks = 6,
    ClearAllUserBanks = 7,
};

// "Load SBK-File": the open dialog starting in the default path of SBK files.
FileDialogRequest LoadSbkDialogRequest(const std::string& sbkDefaultPath);

class Awe32Panel : public SynthBanks {
public:
    Awe32Panel(Awe32Models models, const TalmironApi& talmiron, UserPrompts& prompts, Awe32Peers peers);

    // Rebuilds cbBank from the card and selects `bank` (a number the list does not have keeps the
    // selection), which shows that bank's instruments.
    void UpdateBankList(int bank) override;
    // Fills lstAWE with the instruments of `bank` up to the first failing request, and the DRAM line.
    void ShowBankInformation(int bank);
    // The user picked a line of cbBank.
    void ChooseBank(int bank);
    // Loads an SBK file into the selected bank, asking for the file when `dosPath` is empty. Bank 0
    // makes it the bank of the user synth emulation.
    void LoadSbkIntoBank(const std::string& dosPath);
    // A click on a line of lstAWE: the keyboard plays that instrument.
    void SelectInstrument(int line);

    // An item of poplstAWE, then the check of the loaded entries.
    void MenuItemChosen(Awe32MenuItem item);
    // An item of its submenu "Synth Emulation" (0 General MIDI to 3 User Synth).
    void EmulationChosen(int emulation);

    // The single operations; the virtual bank file refreshes and clears all banks too.
    void RefreshBank();
    void ClearBank();
    void RefreshAllBanks() override;
    void ClearAllUserBanks() override;

private:
    std::string BankLineOf(int bank, bool holdsLoadedEntries, const platform::ProfileReader& sbwin) const;
    void ShowDram();
    int currentBank() const { return m_.bankCombo.selectedBank(); }

    Awe32Models m_;
    const TalmironApi& talmiron_;
    UserPrompts& prompts_;
    Awe32Peers peers_;
};

} // namespace kestravo
