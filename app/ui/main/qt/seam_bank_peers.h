#pragma once
// What the virtual bank asks of the parts of the program that are still seams: the AWE32 bank
// panel, the effects tab and the browser. Each part replaces its piece of BankPeers with its own
// class as it lands. The keyboard is the main window's own, which it puts in; the upload is the
// controller's own.
#include "bank_peers.h"
#include "browser_commands.h"
#include "existing_file_finder.h"
#include "seams.h"

namespace kestravo::ui {

class SeamBankPeers : public SynthBanks, public EffectSelection, public EntrySource {
public:
    SeamBankPeers(Seams seams, BrowserCommands& browser, UserPrompts& prompts)
        : seams_(seams), browser_(browser), prompts_(prompts) {}

    BankPeers Peers() { return {nullptr, this, nullptr, this, this, &finder_}; }

    void UpdateBankList(int bank) override { seams_.bankPanel->UpdateBankList(bank); }
    void ClearAllUserBanks() override { seams_.bankPanel->ClearAllUserBanks(); }
    void RefreshAllBanks() override { seams_.bankPanel->RefreshAllBanks(); }
    // Until the effects tab takes them, the selections of a loaded bank are kept as they were read,
    // so that saving the bank writes them back.
    int reverbType() const override { return reverbType_; }
    int chorusType() const override { return chorusType_; }
    void SelectReverbType(int position) override { reverbType_ = position; }
    void SelectChorusType(int position) override { chorusType_ = position; }
    std::string reverbSetName() const override { return reverbSet_; }
    std::string chorusSetName() const override { return chorusSet_; }
    void ApplyReverbSet(const std::string& name) override { reverbSet_ = name; }
    void ApplyChorusSet(const std::string& name) override { chorusSet_ = name; }
    void ShowEntrySource() override;

private:
    Seams seams_;
    BrowserCommands& browser_;
    UserPrompts& prompts_;
    ExistingFileFinder finder_;
    int reverbType_ = -1;
    int chorusType_ = -1;
    std::string reverbSet_;
    std::string chorusSet_;
};

} // namespace kestravo::ui
