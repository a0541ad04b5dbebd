#pragma once
// Everything the virtual bank and its file ask of the rest of the program, for runs without a window
// (the command-line export, benchmarks, fuzzing): messages go to `onMessage`, every question is
// answered No (a fresh bank has nothing to lose), the card's banks are left as they are, and a
// referenced file that is not there is not searched for: it is remembered in `missing`.
#include "app/core/bank/bank_peers.h"
#include "app/core/common/user_prompts.h"

#include <functional>
#include <set>
#include <string>

namespace kestravo {

class HeadlessBankPeers : public BankUpload,
                          public SynthBanks,
                          public KeyboardInstrument,
                          public EffectSelection,
                          public EntrySource,
                          public BankWindow,
                          public UserPrompts,
                          public SbkFileFinder {
public:
    BankPeers All() { return {this, this, this, this, this, this}; }

    void UploadVirtualBank() override {}
    void UploadSelectedEntries() override {}
    void UpdateBankList(int) override {}
    void ClearAllUserBanks() override {}
    void RefreshAllBanks() override {}
    void SelectKeyboardInstrument(int, int) override {}
    int reverbType() const override { return -1; }
    int chorusType() const override { return -1; }
    void SelectReverbType(int) override {}
    void SelectChorusType(int) override {}
    std::string reverbSetName() const override { return {}; }
    std::string chorusSetName() const override { return {}; }
    void ApplyReverbSet(const std::string&) override {}
    void ApplyChorusSet(const std::string&) override {}
    void ShowEntrySource() override {}
    bool ConfirmDiscard() override { return true; }
    void AddRecentFile(const std::string&) override {}
    void UpdateTitle() override {}
    void ProcessPendingEvents() override {}
    void RequestAutomaticUpload() override {}
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string&) override { return false; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::No; }
    std::optional<std::string> ChooseFileToOpen(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> ChooseFileToSave(const FileDialogRequest&) override { return std::nullopt; }
    std::string FindSbkFile(const std::string& dosPath) override;

    std::function<void(const std::string&)> onMessage;
    std::set<std::string> missing;
};

} // namespace kestravo
