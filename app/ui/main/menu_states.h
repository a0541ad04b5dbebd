#pragma once
// The enabled, checked and visible states (and changing captions) of every menu item, computed in
// one place whenever a menu or popup menu is about to open.
#include "app/core/startup/recent_files.h"

#include <map>
#include <string>
#include <vector>

namespace kestravo {

class SortedListModel;
class BankComboModel;
struct AppState;

struct MenuItemState {
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    std::string caption; // "" keeps the item's own caption
    bool operator==(const MenuItemState&) const = default;
};

// The facts the states depend on.
struct MenuInputs {
    std::string currentBankFile = "new";
    bool midiActive = false;
    bool keyboardOpen = false;
    RecentFiles recentFiles;
    // lstBank
    int bankEntries = 0;
    int bankSelected = 0;
    std::string currentEntryText; // "" when lstBank has no current entry
    // lstInstr and the browser's current file (the current entry of lstSbk, "" when none)
    int instrumentsSelected = 0;
    std::string browserFile;
    // cbBank: the selected bank, -1 when none
    int selectedBank = -1;
    std::string sbkEditor;
    std::string wavEditor;
    // the drives for the folder popup, as the hidden drive list shows them ("c:", "d: [label]")
    std::vector<std::string> drives;
    // lstFX
    int fxSetsListed = 0;
    bool fxSetSelected = false;
    // the virtual bank's history
    bool canUndo = false;
    bool canRedo = false;
};

// Fills the parts of MenuInputs that the core models hold.
MenuInputs MenuInputsFrom(const AppState& state, const SortedListModel& bankList,
                          const BankComboModel& bankCombo);

// Item name ("mnuFile(2)") to state; every item of every menu is present.
using MenuStates = std::map<std::string, MenuItemState>;
MenuStates ComputeMenuStates(const MenuInputs& inputs);

} // namespace kestravo
