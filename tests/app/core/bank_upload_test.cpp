// The upload walk against a recording TALMIRON: progress texts and counts, the General MIDI
// instrument before each entry, the stop at the first refused entry with the steps after the walk,
// WAV entries through their converter.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/bank_upload.h"
#include "app/core/bank/entry_text.h"
#include "app/core/bank/virtual_bank.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>
#include <set>

namespace kestravo {
namespace {

using testing::FakeTalmiron;
using testing::RecordingPeers;
using testing::ScriptedPrompts;
using testing::TempHome;

// Agrees to discard and ignores the rest; the tests here look at the card calls, the status line
// and the prompts instead.
class NoWindow : public BankWindow {
public:
    bool ConfirmDiscard() override { return true; }
    void AddRecentFile(const std::string&) override {}
    void UpdateTitle() override {}
    void ProcessPendingEvents() override {}
    void RequestAutomaticUpload() override {}
    void ShowMessage(const std::string&) override {}
};

// Converts nothing; records the WAV entries it was given and answers `result`.
class RecordingWaves : public WaveEntryLoader {
public:
    bool LoadWaveEntry(const std::string& entryText) override {
        entries.push_back(entryText);
        return result;
    }
    std::vector<std::string> entries;
    bool result = true;
};

// Holds the entries it is told to; logs what the walk asks and tells it.
class ScriptedLedger : public UploadLedger {
public:
    // Display names, not whole entry texts, because SlotHolds() compares by displayName(). For a
    // WAV entry that is the file's name, such as "K.WAV". The question itself leaves no trace in
    // the log.
    std::set<std::string> held;
    std::vector<std::string> log;
    void WalkStarting() override { log.push_back("start"); }
    bool SlotHolds(const std::string& entryText) override {
        return held.count(BankEntry(entryText).displayName()) > 0;
    }
    void Loading(const std::string& entryText) override {
        log.push_back("loading " + BankEntry(entryText).displayName());
    }
    void Loaded(const std::string& entryText, bool loaded) override {
        log.push_back((loaded ? "loaded " : "refused ") + BankEntry(entryText).displayName());
    }
    void WalkEnded() override { log.push_back("end"); }
};

// A virtual bank and its upload over the same models, with bank 2 selected. The members are
// initialised in the order they are declared, and several are built from earlier ones, so moving
// one can hand an object something not yet constructed.
class BankUploadTest : public ::testing::Test {
protected:
    // Works because fake is declared before api, so it is complete when Install() is called.
    BankUploadTest() : api(fake.Install()) {
        // Names the General MIDI file for the walk. Its path is what the tests expect in the card
        // call that comes before an entry's own load.
        home.Write("windows/SBWIN.INI", "[AWE32]\r\nGM=C:\\SBK\\GM.SBK\r\n");
        bankCombo.setLines(std::vector<std::string>(128, "bank"));
        bankCombo.select(2);
        upload.setVirtualBank(&bank);
        // Keeps each text the status line passes through; status.text() alone would show only the
        // last one, "Ready".
        status.setChangeHandler([this] { statusTexts.push_back(status.text()); });
    }

    // The slot is `patch` of bank 2, while `number` is the preset's number inside the source file.
    // AddEntry(3, f, "P", 5) therefore puts preset 5 of f into slot 003:002.
    void AddEntry(int patch, const std::string& file, const std::string& name, int number) {
        list.Add(BankEntry::Make(patch, 2, file, name, number).text());
    }

    TempHome home;
    FakeTalmiron fake;
    TalmironApi api;
    BankListModel list;
    WaveParameterSets waveSets;
    SoundFontParameterTable parameters;
    AppState state;
    BankChanges changes;
    OptionBoxes options;
    BankComboModel bankCombo;
    StatusLine status;
    std::vector<std::string> statusTexts;
    ScriptedPrompts prompts;
    RecordingPeers peers;
    NoWindow window;
    RecordingWaves waves;
    // Must stay below the models it gathers and above bank and upload, which are both built from
    // it. Sharing it lets a test read the walk's results, such as changed markers, straight from
    // list.
    BankModels models{list, waveSets, parameters, state, changes, options, bankCombo, status};
    VirtualBank bank{models, api, peers.Peers(), window};
    VirtualBankUpload upload{models, api, prompts, waves, peers};
};

TEST_F(BankUploadTest, SelectedEntriesShowTheirProgressCountedAmongTheSelection) {
    for (int patch = 0; patch < 10; ++patch)
        AddEntry(patch, "C:\\SBK\\A.SBK", "Preset " + std::to_string(patch), patch);
    // Scattered rows tell the two possible counts apart: row 5 is second of the three selected, so
    // it must show "[2 of 3]" and not its place among ten.
    for (int i : {2, 5, 7})
        list.setSelected(i, true);

    upload.UploadSelectedEntries();

    std::vector<std::string> progress;
    // The presets are all named "Preset n", so the prefix with a capital P leaves out the opening
    // text "Loading instruments".
    for (const std::string& text : statusTexts)
        if (text.rfind("Loading P", 0) == 0)
            progress.push_back(text);
    EXPECT_EQ(progress, (std::vector<std::string>{"Loading Preset 2 [1 of 3]", "Loading Preset 5 [2 of 3]",
                                                  "Loading Preset 7 [3 of 3]"}));
    EXPECT_EQ(statusTexts.front(), "Loading instruments");
    EXPECT_EQ(status.text(), "Ready");
    // Each entry: instrument 0 of the General MIDI file first, then its own preset.
    EXPECT_EQ(fake.CallsStartingWith("AWELOADUSERINSTRUMENT(2,5,C:\\SBK\\GM.SBK,0)"), 1);
    EXPECT_TRUE(fake.Called("AWELOADUSERINSTRUMENT(2,5,C:\\SBK\\A.SBK,5)"));
    // Row 4 lies between selected rows but is not selected itself, so its preset must not reach
    // the card.
    EXPECT_FALSE(fake.Called("AWELOADUSERINSTRUMENT(2,4,C:\\SBK\\A.SBK,4)"));
    EXPECT_TRUE(prompts.shown.empty());
}

// With a ledger, the walk leaves out the entries whose slot holds them and counts only those it
// sends; the whole walk sends every one; the ledger hears each load and the walk's end.
TEST_F(BankUploadTest, AWalkOfChangesCountsOnlyWhatItSendsAndTheWholeWalkSendsAll) {
    // The list's count is read before the entry is added, which gives the three names the slots 0,
    // 1 and 2.
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        AddEntry(static_cast<int>(list.count()), "C:\\SBK\\A.SBK", name, 0);
    ScriptedLedger ledger;
    ledger.held = {"Beta"};
    upload.setLedger(&ledger);
    const struct {
        UploadWalk walk;
        std::vector<std::string> progress;
        std::vector<std::string> log;
    } cases[] = {
        {UploadWalk::ChangedOnly,
         {"Loading Alpha [1 of 2]", "Loading Gamma [2 of 2]"},
         {"start", "loading Alpha", "loaded Alpha", "loading Gamma", "loaded Gamma", "end"}},
        {UploadWalk::Whole,
         {"Loading Alpha [1 of 3]", "Loading Beta [2 of 3]", "Loading Gamma [3 of 3]"},
         {"start", "loading Alpha", "loaded Alpha", "loading Beta", "loaded Beta", "loading Gamma",
          "loaded Gamma", "end"}},
    };
    // The recorders are emptied for each walk, but ledger.held stays as it is. Beta is thus still
    // held during the whole walk, which must send it regardless.
    for (const auto& c : cases) {
        statusTexts.clear();
        fake.calls.clear();
        ledger.log.clear();
        upload.UploadOnCommand(c.walk);
        std::vector<std::string> progress;
        for (const std::string& text : statusTexts)
            if (text.rfind("Loading ", 0) == 0 && text != "Loading instruments")
                progress.push_back(text);
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(ledger.log, c.log);
        // Slot 1 is Beta's. A whole walk makes two loads there, the General MIDI instrument and
        // then the preset; a walk of changes makes none, so even the first of the two is left out.
        EXPECT_EQ(fake.CallsStartingWith("AWELOADUSERINSTRUMENT(2,1,"), c.walk == UploadWalk::Whole ? 2 : 0);
    }
    // A refused load is told as such, and the walk still ends with the ledger.
    ledger.log.clear();
    ledger.held.clear();
    // The refusal comes from the converter this time, not from the card. The ledger must hear
    // "refused" and then "end", since a failed load stops the walk without skipping its closing
    // call.
    waves.result = false;
    list.Clear();
    AddEntry(0, "C:\\SBK\\K.WAV", "K", 5);
    upload.UploadOnCommand();
    EXPECT_EQ(ledger.log, (std::vector<std::string>{"start", "loading K.WAV", "refused K.WAV", "end"}));
}

TEST_F(BankUploadTest, TheWalkStopsAtTheFirstRefusedEntryAndStillChecksEveryEntry) {
    // Slots 0 to 4 get the files A.SBK to E.SBK, so the file in a card call shows which entry it
    // belongs to.
    for (int patch = 0; patch < 5; ++patch)
        AddEntry(patch, "C:\\SBK\\" + std::string(1, static_cast<char>('A' + patch)) + ".SBK", "P", 0);
    // The result is set anew for each call. Only B's own preset is refused; the General MIDI load
    // into the same slot just before it succeeds, which places the stop at the second step of the
    // entry.
    fake.onCardChange = [this](const std::string& call) {
        fake.cardResult = call == "AWELOADUSERINSTRUMENT(2,1,C:\\SBK\\B.SBK,0)" ? 3 : 0;
    };
    // The card reports the entry's own name for slot 0 of bank 2 and has no name set for the
    // others. This is why the first marker ends as '+' and the second as '-'.
    fake.slotNames[{2, 0}] = "P";

    upload.UploadVirtualBank();

    EXPECT_TRUE(fake.Called("AWELOADUSERINSTRUMENT(2,0,C:\\SBK\\A.SBK,0)"));
    EXPECT_TRUE(fake.Called("AWELOADUSERINSTRUMENT(2,1,C:\\SBK\\GM.SBK,0)"));
    // The prefix ends at the slot number, so it also rules out the General MIDI load for entries
    // after the stop.
    for (int patch = 2; patch < 5; ++patch)
        EXPECT_EQ(fake.CallsStartingWith("AWELOADUSERINSTRUMENT(2," + std::to_string(patch)), 0) << patch;
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], "Error loading instrument 001:002 - C:\\SBK\\B.SBK/P [000]");
    // After the walk: the emulation again, every entry's marker from the card, the bank list.
    EXPECT_TRUE(fake.Called("AWESETEMULATION(-1)"));
    // Five questions for five entries, although the walk tried only two: the marker check covers
    // the whole list and does not depend on how far the loading came.
    EXPECT_EQ(fake.CallsStartingWith("AWEGETUSERINSTRUMENT"), 5);
    EXPECT_EQ(BankEntry(list.text(0)).marker(), '+');
    EXPECT_EQ(BankEntry(list.text(1)).marker(), '-');
    EXPECT_TRUE(peers.Called("UpdateBankList 2"));
}

// Each preset reaches the card by its bank and program; one whose bank cannot be named is refused
// before the card is asked, never loaded as another bank's preset.
TEST_F(BankUploadTest, PresetsOfOtherBanksAreNamedToTheCardByTheirSourceNumber) {
    list.Add(BankEntry::Make(0, 2, "C:\\SF2\\GM.SF2", "Piano 1", 0).text());
    list.Add(BankEntry::Make(1, 2, "C:\\SF2\\GM.SF2", "Standard", 0, 128).text());
    list.Add(BankEntry::Make(2, 2, "C:\\SF2\\GM.SF2", "Detuned EP 1", 4, 8).text());
    list.Add(BankEntry::Make(3, 2, "C:\\SF2\\ODD.SF2", "Far Away", 1, 300).text());

    upload.UploadVirtualBank();

    EXPECT_TRUE(fake.Called("AWELOADUSERINSTRUMENT(2,0,C:\\SF2\\GM.SF2,0)"));
    // The source number is bank * 256 + program. For bank 128 that is 32768, which as a signed
    // 16-bit value reads -32768.
    EXPECT_TRUE(fake.Called("AWELOADUSERINSTRUMENT(2,1,C:\\SF2\\GM.SF2,-32768)"));
    EXPECT_TRUE(fake.Called("AWELOADUSERINSTRUMENT(2,2,C:\\SF2\\GM.SF2,2052)")); // 8 * 256 + 4
    // Bank 300 would give 300 * 256 + 1 = 76801, more than 16 bits can hold. Cut to size it would
    // name a preset of bank 44, so no call for this file may appear.
    EXPECT_EQ(fake.CallsStartingWith("AWELOADUSERINSTRUMENT(2,3,C:\\SF2\\ODD.SF2"), 0);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"Error loading instrument " + list.text(3)});
}

TEST_F(BankUploadTest, AnEntryRefusedForMemorySaysWhatItNeedsAndWhatIsFree) {
    AddEntry(0, "C:\\SBK\\FLUTE.SF2", "Flute", 73);
    fake.onCardChange = [this](const std::string& call) {
        const bool refused = call == "AWELOADUSERINSTRUMENT(2,0,C:\\SBK\\FLUTE.SF2,73)";
        fake.cardResult = refused ? 7 : 0;
        // The refusal packs two sizes in KB into one number: the need in the upper 16 bits and the
        // free memory in the lower 16. Here 1244 and 590 must come back out in the message. Other
        // calls clear it, so no old refusal lingers.
        fake.refusal = refused ? (1244u << 16 | 590u) : 0;
    };

    upload.UploadVirtualBank();

    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], "Error loading instrument " + list.text(0) +
                                    "\n\nThe card's sample memory is full: the entry needs 1244 KB, 590 KB are "
                                    "free. SBWIN.INI [AWE32] DRAM= sets the card's memory in KB (at most 65535).");
}

TEST_F(BankUploadTest, WavEntriesGoThroughTheConverterAfterTheGeneralMidiInstrument) {
    AddEntry(3, "C:\\WAVES\\KICK.WAV", "22 KHz - Mono", 5);
    // The converter's refusal must lead to the same error prompt as one from the card, with the
    // entry's text in it.
    waves.result = false;

    upload.UploadVirtualBank();

    EXPECT_TRUE(fake.Called("AWELOADUSERINSTRUMENT(2,3,C:\\SBK\\GM.SBK,0)"));
    // The converter receives the whole entry text, not just the file's path, and receives it once.
    EXPECT_EQ(waves.entries, std::vector<std::string>{list.text(0)});
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"Error loading instrument " + list.text(0)});
}

} // namespace
} // namespace kestravo
