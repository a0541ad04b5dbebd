/*
 * Gives tests one set of models that a virtual bank and its file handling share, with recorders in
 * place of the card, the peers and the window. The constructor fills only the bank combo and the
 * parameter table. The first call of bank() installs the fake card interface and builds both
 * objects, and file() goes through bank() to reach the second. Tests then act on either object and
 * look at the shared list through Texts() and Selected(), or at the recorders.
 */
#pragma once
// The virtual bank over its own models, a recording TALMIRON, recording peers and a recording
// window, in a temporary home (drive C:).
#include "app/core/bank/bank_file.h"
#include "app/core/bank/entry_text.h"
#include "app/core/bank/virtual_bank.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>

namespace kestravo::testing {

class RecordingBankWindow : public BankWindow {
public:
    std::vector<std::string> calls;
    // The answer ConfirmDiscard() gives; set it to false to play a user who keeps the unsaved
    // changes. The question is recorded either way.
    bool discard = true;
    bool ConfirmDiscard() override {
        calls.push_back("ConfirmDiscard");
        return discard;
    }
    void AddRecentFile(const std::string& path) override { calls.push_back("AddRecentFile " + path); }
    void UpdateTitle() override { calls.push_back("UpdateTitle"); }
    void ProcessPendingEvents() override { calls.push_back("ProcessPendingEvents"); }
    void RequestAutomaticUpload() override { calls.push_back("RequestAutomaticUpload"); }
    void ShowMessage(const std::string& text) override { calls.push_back("ShowMessage " + text); }
};

class BankFixture : public ::testing::Test {
protected:
    BankFixture() {
        std::vector<std::string> lines;
        for (int b = 0; b < 128; ++b) {
            lines.push_back(ThreeDigits(b) + " + " + (b == 0 ? "General MIDI" : "Empty Bank"));
        }
        combo.setLines(lines);
        combo.select(0);
        parameters = {{8, "Filter Cutoff", "", "FilterCutoff", "13500", 0},
                      {17, "Pan", "", "Pan", "0", 0},
                      {51, "Coarse Tune", "", "CoarseTune", "", 0}};
    }

    BankModels Models() { return {list, sets, parameters, state, changes, options, combo, status}; }
    VirtualBank& bank() {
        // Built on first use, so a test can arrange the models beforehand. The order matters: api
        // must be filled before it is passed on, and file_ takes a reference to the finished
        // bank_.
        if (!bank_) {
            api = talmiron.Install();
            bank_.emplace(Models(), api, peers.Peers(), window);
            file_.emplace(Models(), api, peers.Peers(), window, prompts, *bank_);
        }
        return *bank_;
    }
    BankFile& file() {
        // Called for its effect: it leaves file_ filled, and dereferencing an empty optional would
        // be undefined.
        bank();
        return *file_;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < list.count(); ++i) {
            texts.push_back(list.text(i));
        }
        return texts;
    }
    std::vector<int> Selected() const { return list.selectedIndexes(); }
    // Adds the texts as they are (as a loaded bank has them), nothing selected.
    void Entries(std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            list.Add(text);
        }
    }

    TempHome home;
    FakeTalmiron talmiron;
    TalmironApi api;
    RecordingPeers peers;
    RecordingBankWindow window;
    ScriptedPrompts prompts;
    BankListModel list;
    WaveParameterSets sets;
    SoundFontParameterTable parameters;
    AppState state;
    BankChanges changes;
    OptionBoxes options;
    BankComboModel combo;
    StatusLine status;

private:
    // Declared last so that they are destroyed first, file_ before bank_, while the models and
    // recorders they were built over still exist.
    std::optional<VirtualBank> bank_;
    std::optional<BankFile> file_;
};

// Records of an SBK file and the rows that choose them.
inline InstrumentChoice Choose(const InstrumentRecords& records, std::vector<std::string> rows) {
    return {records, std::move(rows)};
}

} // namespace kestravo::testing
