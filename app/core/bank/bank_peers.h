#pragma once
// What the virtual bank and its file ask of the other parts of the program. Each part implements
// its interface: the upload, the AWE32 bank panel, the virtual keyboard, the effects tab, the
// sound-file browser and the main window's services.
#include "app/core/bank/sbk_file_finder.h"
#include "app/core/common/keyboard_control.h"

#include <string>

namespace kestravo {

class BankUpload {
public:
    virtual ~BankUpload() = default;
    virtual void UploadVirtualBank() = 0;
    // The selected entries only (the automatic upload after a change).
    virtual void UploadSelectedEntries() = 0;
};

// The AWE32 bank panel: cbBank and the card's user banks.
class SynthBanks {
public:
    virtual ~SynthBanks() = default;
    // Rebuilds the lines of cbBank from the card and selects `bank`.
    virtual void UpdateBankList(int bank) = 0;
    virtual void ClearAllUserBanks() = 0;
    virtual void RefreshAllBanks() = 0;
};

// The effect selections a bank file keeps: the predefined types of cbReverb and cbChorus and the
// names of the FX sets last applied.
class EffectSelection {
public:
    virtual ~EffectSelection() = default;
    // The selected positions, -1 for none.
    virtual int reverbType() const = 0;
    virtual int chorusType() const = 0;
    // Selects the type as the user choosing it does; a position the list does not have is ignored.
    virtual void SelectReverbType(int position) = 0;
    virtual void SelectChorusType(int position) = 0;
    virtual std::string reverbSetName() const = 0;
    virtual std::string chorusSetName() const = 0;
    // Takes the name as the last applied set and applies the FX set of that name (an empty name, or
    // one that no set has, applies nothing).
    virtual void ApplyReverbSet(const std::string& name) = 0;
    virtual void ApplyChorusSet(const std::string& name) = 0;
};

// The sound-file browser's side of a double click on an entry.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    // The browser goes to the current entry's file and selects its instrument.
    virtual void ShowEntrySource() = 0;
};

// The main window's services the bank file uses.
class BankWindow {
public:
    virtual ~BankWindow() = default;
    // True when the current bank may be thrown away (the user was asked when it changed).
    virtual bool ConfirmDiscard() = 0;
    virtual void AddRecentFile(const std::string& path) = 0;
    virtual void UpdateTitle() = 0;
    // Repaints the window and lets pending window messages be processed.
    virtual void ProcessPendingEvents() = 0;
    // The upload request of the index dialogs.
    virtual void RequestAutomaticUpload() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

class BankHistory;

struct BankPeers {
    BankUpload* upload;
    SynthBanks* synthBanks;
    KeyboardInstrument* keyboard;
    EffectSelection* effects;
    EntrySource* browser;
    SbkFileFinder* finder;
    BankHistory* history = nullptr; // undo and redo: told after every change, save and load
};

// The end of an operation on the bank: the history keeps its result as one step.
void RecordStep(const BankPeers& peers);

} // namespace kestravo
