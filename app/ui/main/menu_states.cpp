#include "app/ui/main/menu_states.h"

#include "app/core/bank/bank_combo_model.h"
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/startup/app_state.h"
#include "app/ui/main/menu_layout.h"

namespace kestravo {

MenuInputs MenuInputsFrom(const AppState& state, const SortedListModel& bankList,
                          const BankComboModel& bankCombo) {
    MenuInputs inputs;
    inputs.currentBankFile = state.currentBankFile;
    inputs.midiActive = state.midiActive;
    inputs.recentFiles = state.recentFiles;
    inputs.bankEntries = bankList.count();
    inputs.bankSelected = bankList.selectedCount();
    inputs.currentEntryText =
        bankList.currentIndex() >= 0 ? bankList.text(bankList.currentIndex()) : std::string();
    inputs.selectedBank = bankCombo.selectedBank();
    inputs.sbkEditor = state.sbkEditor;
    inputs.wavEditor = state.wavEditor;
    return inputs;
}

MenuStates ComputeMenuStates(const MenuInputs& in) {
    MenuStates states;
    for (const auto* menus : {&MenuBar(), &PopupMenus()}) {
        for (const MenuDescription& menu : *menus) {
            for (const MenuItemDescription& item : menu.items) {
                states[item.name] = MenuItemState{};
            }
        }
    }

    // File menu: Save only for a bank that was saved before; the recent files.
    states["mnuFile(2)"].enabled = in.currentBankFile != kNewBankFile;
    const RecentMenu recent = BuildRecentMenu(in.recentFiles);
    states["mnuFile(6)"].visible = recent.separatorVisible;
    for (int n = 1; n <= RecentFiles::kPlaces; ++n) {
        MenuItemState& item = states[MenuItemName("mnuFile", 6 + n)];
        item.visible = recent.items[n - 1].visible;
        item.caption = recent.items[n - 1].caption;
    }

    states[kExportSf2Item].enabled = in.bankEntries > 0;
    states[kUndoItem].enabled = in.canUndo;
    states[kRedoItem].enabled = in.canRedo;
    states[kExportBnkItem].enabled = in.bankEntries > 0;

    MenuItemState& keyboard = states["mnuUtil(2)"];
    keyboard.enabled = in.midiActive;
    keyboard.checked = in.keyboardOpen;

    // The virtual bank popup.
    const bool hasEntries = in.bankEntries > 0;
    const bool hasCurrent = !in.currentEntryText.empty();
    states["poplstBank(0)"].enabled = hasEntries;
    states[kUploadWholeItem].enabled = hasEntries;
    states["poplstBank(2)"].enabled = in.bankSelected > 0;
    states["poplstBank(3)"].enabled = hasEntries && hasCurrent;
    states["poplstBank(4)"].enabled = hasEntries && hasCurrent;
    states["poplstBank(5)"].enabled = hasCurrent && BankEntry(in.currentEntryText).isWave();

    // The instrument popup.
    const bool instruments = in.instrumentsSelected > 0;
    states["poplstInstr(0)"].enabled = instruments;
    states["poplstInstr(1)"].enabled = instruments && !IsWavFile(in.browserFile);
    states["poplstInstr(2)"].enabled = instruments && in.bankSelected > 0;

    // The AWE32 bank popup.
    const bool userBank = in.selectedBank > 0;
    states["poplstAWE(0)"].enabled = hasEntries;
    states["poplstAWE(2)"].enabled = userBank;
    states["poplstAWE(3)"].enabled = userBank;

    // The folder popup: one place per drive of the drive list.
    for (int p = 0; p < 10; ++p) {
        MenuItemState& place = states[MenuItemName("poplstDir", 3 + p)];
        place.visible = p < static_cast<int>(in.drives.size());
        if (place.visible) {
            place.caption = "&" + UpperCase(in.drives[p]);
        }
    }

    // The sound file popup.
    const bool sbkFile = !in.browserFile.empty() && IsSbkFile(in.browserFile);
    states["poplstSBK(0)"].enabled = sbkFile;
    states["poplstSBK(1)"].enabled =
        !in.browserFile.empty() &&
        ((sbkFile && !in.sbkEditor.empty()) || (IsWavFile(in.browserFile) && !in.wavEditor.empty()));
    MenuItemState& loadSbk = states["poplstSBK(2)"];
    loadSbk.enabled = sbkFile && userBank;
    loadSbk.caption = "Load into bank " + std::to_string(in.selectedBank < 0 ? 0 : in.selectedBank);

    // The FX set popup.
    states["poplstFX(0)"].enabled = in.fxSetsListed > 0;
    states["poplstFX(2)"].enabled = in.fxSetSelected;
    states["poplstFX(3)"].enabled = in.fxSetsListed > 1;
    return states;
}

} // namespace kestravo
