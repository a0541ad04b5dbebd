// The AWE32 bank panel without a window: the bank and instrument lines, the DRAM line and the
// popup menu's operations against the recording TALMIRON.
#include "app/panels/awe32/awe32_panel.h"
#include "app/panels/awe32/bank_lines.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::FakeTalmiron;
using testing::ScriptedPrompts;
using testing::TempHome;

// Drives the panel with everything around it replaced: the fake card records calls and answers
// from its tables, prompts are scripted, and the three callbacks to other parts of the program
// append to peerCalls. A test sets what the card and SBWIN.INI report, calls the panel, then
// compares the models, the recorded calls, the status texts and the peer calls. The panel is
// declared last because it is built from the members above it.
class Awe32PanelTest : public ::testing::Test {
protected:
    Awe32PanelTest() : api(talmiron.Install()) {
        status.setChangeHandler([this] { statusTexts.push_back(status.text()); });
        // The memory word holds the total KB in the upper 16 bits and the free KB in the lower 16,
        // here 2048 and 1024.
        talmiron.dram = (2048u << 16) | 1024u;
    }
    void Sbwin(const std::string& text) { home.Write("windows/SBWIN.INI", text); }
    std::vector<std::string> Instruments() const {
        std::vector<std::string> lines;
        for (int i = 0; i < model.instruments.count(); ++i) {
            lines.push_back(model.instruments.text(i));
        }
        return lines;
    }
    // Brings the panel to a bank and then drops what that recorded, so that calls.front() and
    // statusTexts.front() in a test belong to the operation under test. peerCalls and
    // prompts.shown are not cleared and add up over a test.
    void Show(int bank) {
        panel.UpdateBankList(bank);
        talmiron.calls.clear();
        statusTexts.clear();
    }

    TempHome home;
    FakeTalmiron talmiron;
    TalmironApi api;
    ScriptedPrompts prompts;
    BankComboModel bankCombo;
    Awe32Model model;
    BankListModel entries;
    OptionBoxes options;
    std::string sbkPath = "C:\\SOUNDS\\";
    StatusLine status;
    std::vector<std::string> statusTexts;
    std::vector<std::string> peerCalls;
    // The keyboard callback gets the program first and the bank second, so "keyboard 42,7" means
    // program 42 in bank 7.
    Awe32Panel panel{{bankCombo, model, entries, options, sbkPath, status},
                     api,
                     prompts,
                     {[this] { peerCalls.push_back("upload"); }, [this] { peerCalls.push_back("check"); },
                      [this](int program, int bank) {
                          peerCalls.push_back("keyboard " + std::to_string(program) + "," +
                                              std::to_string(bank));
                      }}};
};

TEST_F(Awe32PanelTest, BankLinesForEveryKindOfBank) {
    // Fifty characters is the length passed with the name request, as in AWEGETUSERBANK(127,50),
    // so this name must come through without losing its end.
    const std::string fifty(50, 'N');
    talmiron.bankNames = {{0, "General MIDI"}, {1, "  Strings  "}, {3, "Drums"}, {7, fifty}};
    Sbwin("[UserBank]\r\nUser00=C:\\GM.SBK\r\nUser03=C:\\SB\\DRUMS.SBK\r\nUser05=C:\\SB\\FIVE.SBK\r\n"
          "User98=C:\\SB\\LAST.SBK\r\nUser99=C:\\SB\\TOO.SBK\r\nUser120=C:\\SB\\FAR.SBK\r\n");
    // In an entry's text the second number is the bank and the sign after it says whether the
    // entry is loaded. Bank 6 has a "+" entry and gets the patches text, while bank 9 has a "-"
    // entry and gets nothing.
    entries.Add("000:006 + C:\\SB\\A.SBK/Piano [000]");
    entries.Add("001:001 + C:\\SB\\A.SBK/Piano [001]");
    entries.Add("002:009 - C:\\SB\\A.SBK/Piano [002]");
    panel.UpdateBankList(0);

    struct Case {
        int bank;
        std::string line;
    };
    const Case cases[] = {
        {0, "000 + General MIDI"},              // bank 0 never shows a recorded path
        {1, "001 + Strings"},                   // name trimmed; a loaded entry adds nothing
        {2, "002"},                             // nothing at all
        {3, "003 + Drums [C:\\SB\\DRUMS.SBK]"}, // name and recorded file
        {5, "005 +  [C:\\SB\\FIVE.SBK]"},       // no name: " [" right after " + "
        {6, "006 + Bank has uploaded patches"}, // only an entry marked as loaded
        {9, "009"},                             // an entry not loaded
        {7, "007 + " + fifty},                  // a name that fills the whole buffer
        {98, "098 +  [C:\\SB\\LAST.SBK]"},      // the last bank SBWIN.INI records
        {99, "099"},                            // never a path from 99 on
        {120, "120"},
    };
    // An ASSERT, because the loop below indexes the lines by bank number up to 120.
    ASSERT_EQ(bankCombo.lines().size(), 128u);
    for (const Case& c : cases) {
        EXPECT_EQ(bankCombo.lines()[c.bank], c.line) << "bank " << c.bank;
    }
    EXPECT_EQ(talmiron.CallsStartingWith("AWEGETUSERBANK"), 128);
    EXPECT_TRUE(talmiron.Called("AWEGETUSERBANK(127,50)"));
    EXPECT_EQ(bankCombo.selectedBank(), 0);
}

// A nonzero result makes the name count as empty, even though the fake has "Refused" for bank 5.
// The recorded path comes from SBWIN.INI and is still shown; bank 6 has neither and keeps its bare
// number.
TEST_F(Awe32PanelTest, AFailingBankNameIsAnEmptyText) {
    talmiron.bankNames = {{5, "Refused"}};
    talmiron.bankNameResult = 101;
    Sbwin("[UserBank]\r\nUser05=C:\\SB\\FIVE.SBK\r\n");
    panel.UpdateBankList(0);
    EXPECT_EQ(bankCombo.lines()[5], "005 +  [C:\\SB\\FIVE.SBK]");
    EXPECT_EQ(bankCombo.lines()[6], "006");
}

TEST_F(Awe32PanelTest, InstrumentLinesAreMarkedWhenTheVirtualBankHasThatInstrumentInThatSlot) {
    // The names are keyed by bank and slot. "Bass" stands in slot 4 of banks 2 and 3, but the
    // entry for it belongs to bank 3, so the line shown for bank 2 stays unmarked.
    talmiron.slotNames = {{{2, 0}, "Piano"},     {{2, 1}, " Strings "}, {{2, 2}, "Organ"},
                          {{2, 3}, "PIANO.WAV"}, {{2, 4}, "Bass"},      {{3, 4}, "Bass"}};
    // The entries for bank 2 carry "-", the sign for not loaded, and still lead to marked lines:
    // the mark depends on bank, slot and name and not on that sign.
    entries.Add("000:002 - C:\\SB\\A.SBK/Piano [000]");              // same slot, same name: marked
    entries.Add("001:002 - C:\\SB\\A.SBK/Strings [001]");            // the reported name is compared trimmed
    entries.Add("002:002 - C:\\SB\\A.SBK/Flute [002]");              // another name
    entries.Add("003:002 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]"); // a WAV entry by its file name
    entries.Add("004:003 - C:\\SB\\A.SBK/Bass [004]");               // another bank
    panel.UpdateBankList(2);
    const auto lines = Instruments();
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines[0], "000 + Piano");
    EXPECT_EQ(lines[1], "001 +  Strings ") << "shown as the card reports it";
    EXPECT_EQ(lines[2], "002 - Organ");
    EXPECT_EQ(lines[3], "003 + PIANO.WAV");
    EXPECT_EQ(lines[4], "004 - Bass");
    // A slot without a name is still listed while the option for used patches is off.
    EXPECT_EQ(lines[5], "005 - ");
    EXPECT_TRUE(talmiron.Called("AWEGETUSERINSTRUMENT(2,127,60)"));
}

TEST_F(Awe32PanelTest, ListingStopsAtTheFirstFailingRequestAndStillShowsTheDram) {
    talmiron.slotNames = {{{4, 0}, "A"}, {{4, 1}, "B"}, {{4, 3}, "D"}};
    // Slot 2 fails, so slot 3 is not asked for and its "D" does not appear. The two lines read
    // before the failure are kept, and the DRAM line is still filled in.
    talmiron.slotResults = {{{4, 2}, 5}};
    panel.UpdateBankList(4);
    EXPECT_EQ(Instruments(), (std::vector<std::string>{"000 - A", "001 - B"}));
    EXPECT_FALSE(talmiron.Called("AWEGETUSERINSTRUMENT(4,3,60)"));
    EXPECT_EQ(model.dramText, "1024KB used, 1024KB free, 2048KB total DRAM.");

    // With slot 0 failing, the lines of the previous listing have to be removed as well, not just
    // left without additions.
    talmiron.slotResults = {{{4, 0}, 101}};
    panel.ShowBankInformation(4);
    EXPECT_TRUE(Instruments().empty()) << "an empty bank whose first request fails";
    EXPECT_EQ(model.dramText, "1024KB used, 1024KB free, 2048KB total DRAM.");
}

TEST_F(Awe32PanelTest, OnlyUsedPatchesKeepTheirNumbers) {
    // A name of one blank is not empty, so slot 127 counts as used and its line ends in two
    // blanks. Used slots keep their own numbers, which means that a line's position no longer
    // equals its slot.
    talmiron.slotNames = {{{1, 0}, "A"}, {{1, 5}, "F"}, {{1, 127}, " "}};
    options.set(Option::DisplayUsed, true);
    panel.UpdateBankList(1);
    EXPECT_EQ(Instruments(), (std::vector<std::string>{"000 - A", "005 - F", "127 -  "}));
    options.set(Option::DisplayUsed, false);
    panel.ShowBankInformation(1);
    EXPECT_EQ(Instruments().size(), 128u);
}

TEST_F(Awe32PanelTest, DramLineAndTheUsedPartOfTheFill) {
    struct Case {
        uint32_t totalKb, freeKb;
        const char* text;
        int percent; // the fill shown afterwards
    };
    // The percentage is the used part of the total, rounded: (3 - 1) * 100 / 3 is 66.7 and gives
    // 67. The order of the cases matters, because a total of 0 cannot be divided by and leaves the
    // 67 of the case before it. More free than total gives a negative used figure in the text, but
    // a fill of 0.
    const Case cases[] = {
        {2048, 1024, "1024KB used, 1024KB free, 2048KB total DRAM.", 50},
        {2048, 2048, "0KB used, 2048KB free, 2048KB total DRAM.", 0},
        {28672, 0, "28672KB used, 0KB free, 28672KB total DRAM.", 100},
        {3, 1, "2KB used, 1KB free, 3KB total DRAM.", 67},
        {0, 0, "0KB used, 0KB free, 0KB total DRAM.", 67}, // no memory reported: the fill stays
        {1024, 2048, "-1024KB used, 2048KB free, 1024KB total DRAM.", 0},
    };
    int changes = 0;
    model.onDramChange = [&] { ++changes; };
    for (const Case& c : cases) {
        talmiron.dram = c.totalKb << 16 | c.freeKb;
        panel.ShowBankInformation(0);
        EXPECT_EQ(model.dramText, c.text);
        EXPECT_EQ(model.dramUsedPercent, c.percent) << c.text;
    }
    // One notification for each of the six cases, including the one that leaves the fill as it
    // was.
    EXPECT_EQ(changes, 6);
}

TEST_F(Awe32PanelTest, StatusTextsAreNestedAndRestored) {
    panel.UpdateBankList(0);
    // The bank information is loaded inside the list update, so its text covers the outer one and
    // the outer one comes back before "Ready". Depth 0 shows that each text set was also taken
    // back.
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"Updating Bank list", "Loading Bank Information",
                                                     "Updating Bank list", "Ready"}));
    EXPECT_EQ(status.depth(), 0);
}

TEST_F(Awe32PanelTest, RefreshAllSends128RequestsAndClearAll127) {
    Show(3);
    panel.MenuItemChosen(Awe32MenuItem::RefreshAllBanks);
    // Refreshing covers banks 0 to 127, while clearing starts at bank 1 and so sends 127 requests.
    EXPECT_EQ(talmiron.CallsStartingWith("AWEREFRESHBANK"), 128);
    EXPECT_EQ(talmiron.calls.front(), "AWEREFRESHBANK(0)");
    EXPECT_TRUE(talmiron.Called("AWEREFRESHBANK(127)"));
    EXPECT_EQ(statusTexts.front(), "Refreshing all Banks");
    EXPECT_EQ(bankCombo.selectedBank(), 3) << "the list is rebuilt on the current bank";
    EXPECT_EQ(talmiron.CallsStartingWith("AWEGETUSERBANK"), 128);

    talmiron.calls.clear();
    statusTexts.clear();
    // The card now reports failure, yet the clearing goes on through all 127 banks, shows no
    // message and still runs the check callback.
    talmiron.cardResult = 101; // results are ignored
    panel.MenuItemChosen(Awe32MenuItem::ClearAllUserBanks);
    EXPECT_EQ(talmiron.CallsStartingWith("AWECLEARUSERBANK"), 127);
    EXPECT_EQ(talmiron.calls.front(), "AWECLEARUSERBANK(1)");
    EXPECT_FALSE(talmiron.Called("AWECLEARUSERBANK(0)"));
    EXPECT_EQ(statusTexts.front(), "Clear all User Banks");
    EXPECT_EQ(peerCalls, (std::vector<std::string>{"check", "check"}));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(status.depth(), 0);
}

TEST_F(Awe32PanelTest, RefreshAndClearTheCurrentBank) {
    Show(0);
    panel.MenuItemChosen(Awe32MenuItem::ClearBank);
    // Not even the list is rebuilt for bank 0, so no call reaches the card, but the check callback
    // runs all the same. Refreshing bank 0 is allowed, as the next step shows.
    EXPECT_TRUE(talmiron.calls.empty()) << "bank 0 is never cleared";
    EXPECT_EQ(peerCalls, std::vector<std::string>{"check"});

    panel.MenuItemChosen(Awe32MenuItem::RefreshBank);
    EXPECT_EQ(talmiron.calls.front(), "AWEREFRESHBANK(0)");
    EXPECT_EQ(statusTexts.front(), "Refreshing current Bank");

    Show(9);
    panel.MenuItemChosen(Awe32MenuItem::ClearBank);
    EXPECT_EQ(talmiron.calls.front(), "AWECLEARUSERBANK(9)");
    EXPECT_EQ(statusTexts.front(), "Clear Current Bank");
    EXPECT_EQ(talmiron.CallsStartingWith("AWEGETUSERBANK"), 128);
    EXPECT_EQ(bankCombo.selectedBank(), 9);
}

TEST_F(Awe32PanelTest, LoadIntoAUserBankRecordsAndListsIt) {
    Show(2);
    // Changes what the fake card reports once the load reaches it. The new name, instrument and
    // memory can therefore show up only if the list is rebuilt after the load; 2048 - 1948 gives
    // the 100KB used.
    talmiron.onCardChange = [&](const std::string&) {
        talmiron.bankNames[2] = "Concert Pianos";
        talmiron.slotNames[{2, 0}] = "Grand Piano";
        talmiron.dram = (2048u << 16) | 1948u;
    };
    panel.LoadSbkIntoBank("C:\\SOUNDS\\PIANO.SBK");
    EXPECT_EQ(talmiron.calls.front(), "AWELOADUSERBANK(2,C:\\SOUNDS\\PIANO.SBK)");
    EXPECT_EQ(bankCombo.lines()[2], "002 + Concert Pianos");
    EXPECT_EQ(Instruments().front(), "000 - Grand Piano");
    EXPECT_EQ(model.dramText, "100KB used, 1948KB free, 2048KB total DRAM.");
    EXPECT_EQ(statusTexts.front(), "Loading SBK-File");
    EXPECT_TRUE(prompts.openRequests.empty()) << "a given file needs no dialog";

    talmiron.calls.clear();
    // Any earlier rebuild is out of the recorded calls by now, so a count of 0 name requests means
    // that the failed load left the list alone.
    talmiron.cardResult = 3;
    panel.LoadSbkIntoBank("C:\\SOUNDS\\BAD.SBK");
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"Could not load the SBK-file !"});
    EXPECT_EQ(talmiron.CallsStartingWith("AWEGETUSERBANK"), 0) << "no list rebuilt after a failure";
    EXPECT_EQ(status.depth(), 0);
}

TEST_F(Awe32PanelTest, LoadSbkFileAsksForTheFileAndACancelEndsIt) {
    Show(4);
    // The first answer is a cancelled dialog, the second a chosen file. After the cancel no call
    // goes to the card, though the menu item still runs the check callback.
    prompts.files = {std::nullopt, std::string("C:\\SOUNDS\\CHOSEN.SBK")};
    panel.MenuItemChosen(Awe32MenuItem::LoadSbkFile);
    ASSERT_EQ(prompts.openRequests.size(), 1u);
    const FileDialogRequest& request = prompts.openRequests[0];
    EXPECT_EQ(request.title, "Load SBK-File");
    EXPECT_EQ(request.fileName, "*.SBK");
    EXPECT_EQ(request.filter, "Soundfont File (*.SBK;*.SF2;*.SF3)|*.sbk;*.sf2;*.sf3|All files (*.*)|*.*");
    EXPECT_EQ(request.defaultExtension, "SBK");
    // The folder the dialog starts in is the sbkPath handed to the panel.
    EXPECT_EQ(request.initialFolder, "C:\\SOUNDS\\");
    EXPECT_EQ(request.flags, kHideReadOnly | kPathMustExist);
    EXPECT_TRUE(talmiron.calls.empty());
    EXPECT_EQ(peerCalls, std::vector<std::string>{"check"});

    // An empty path makes the panel ask for the file, which takes the second scripted answer and
    // loads it into the current bank 4.
    panel.LoadSbkIntoBank("");
    EXPECT_EQ(talmiron.calls.front(), "AWELOADUSERBANK(4,C:\\SOUNDS\\CHOSEN.SBK)");
}

TEST_F(Awe32PanelTest, LoadIntoBankZeroMakesItTheUserSynthEmulation) {
    Sbwin("[AWE32]\r\nGM=C:\\GM.SBK\r\n");
    Show(0);
    panel.LoadSbkIntoBank("C:\\SOUNDS\\MYSYNTH.SBK");
    // For bank 0 the path is written to SBWIN.INI as USER= and emulation 3 is selected, in place
    // of a load into the bank.
    EXPECT_NE(home.Read("windows/SBWIN.INI").find("USER=C:\\SOUNDS\\MYSYNTH.SBK\r\n"), std::string::npos)
        << home.Read("windows/SBWIN.INI");
    EXPECT_EQ(talmiron.calls.front(), "AWESETEMULATION(3)");
    EXPECT_FALSE(talmiron.Called("AWELOADUSERBANK(0,C:\\SOUNDS\\MYSYNTH.SBK)"));
    EXPECT_EQ(talmiron.CallsStartingWith("AWEGETUSERBANK"), 128) << "the list rebuilt on bank 0";

    talmiron.calls.clear();
    talmiron.cardResult = 101;
    panel.LoadSbkIntoBank("C:\\SOUNDS\\OTHER.SBK");
    // The exact comparison shows that nothing follows a refused emulation: no list rebuild and no
    // load as a substitute.
    EXPECT_EQ(talmiron.calls, std::vector<std::string>{"AWESETEMULATION(3)"});
    EXPECT_TRUE(prompts.shown.empty()) << "no message when the emulation cannot be set";
    EXPECT_EQ(status.depth(), 0);
}

TEST_F(Awe32PanelTest, EmulationSubmenu) {
    Show(5);
    panel.EmulationChosen(1);
    EXPECT_EQ(talmiron.calls.front(), "AWESETEMULATION(1)");
    EXPECT_EQ(statusTexts.front(), "Changing Emulation");
    EXPECT_EQ(talmiron.CallsStartingWith("AWEGETUSERBANK"), 128);
    EXPECT_EQ(peerCalls, std::vector<std::string>{"check"});

    talmiron.calls.clear();
    // On failure the message is shown, but there is no rebuild and no check callback, so peerCalls
    // keeps the single entry of the successful change.
    talmiron.cardResult = 101;
    panel.EmulationChosen(2);
    EXPECT_EQ(talmiron.calls, std::vector<std::string>{"AWESETEMULATION(2)"});
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"Could not change the Synthesizer emulation !"});
    EXPECT_EQ(peerCalls.size(), 1u);
    EXPECT_EQ(status.depth(), 0);
}

TEST_F(Awe32PanelTest, UploadItemAndInstrumentClicksGoToTheirPeers) {
    talmiron.slotNames = {{{7, 0}, "A"}, {{7, 1}, ""}, {{7, 42}, "X"}};
    options.set(Option::DisplayUsed, true);
    Show(7);
    panel.MenuItemChosen(Awe32MenuItem::UploadVirtualBank);
    panel.SelectInstrument(1);
    panel.SelectInstrument(2); // no such line
    EXPECT_EQ(peerCalls, (std::vector<std::string>{"upload", "check", "keyboard 42,7"}));
}

TEST_F(Awe32PanelTest, ABankTheListDoesNotHaveKeepsTheSelection) {
    Show(6);
    // There is no bank 200 in a list of 128, so bank 6 stays selected and its instruments are read
    // again; Show cleared the earlier calls, which makes the request below a new one.
    panel.UpdateBankList(200);
    EXPECT_EQ(bankCombo.selectedBank(), 6);
    EXPECT_TRUE(talmiron.Called("AWEGETUSERINSTRUMENT(6,0,60)"));
    // -1 stands for no line in the list and must not get in the way of the choice of 11 that
    // follows.
    panel.ChooseBank(-1);
    panel.ChooseBank(11);
    EXPECT_EQ(bankCombo.selectedBank(), 11);
    EXPECT_TRUE(talmiron.Called("AWEGETUSERINSTRUMENT(11,0,60)"));
}

TEST_F(Awe32PanelTest, ACardThatFailsEverythingListsWhatItCan) {
    talmiron.bankNameResult = 101;
    talmiron.bankNames = {{1, "never shown"}};
    // Slot 0 fails in each bank, so whichever bank is listed, its listing ends at the first
    // request with no lines.
    for (int bank = 0; bank < 128; ++bank) {
        talmiron.slotResults[{bank, 0}] = 101;
    }
    talmiron.dram = 0;
    talmiron.cardResult = 101;
    Sbwin("[UserBank]\r\nUser01=C:\\SB\\ONE.SBK\r\n");
    panel.UpdateBankList(1);
    EXPECT_EQ(bankCombo.lines()[1], "001 +  [C:\\SB\\ONE.SBK]");
    EXPECT_TRUE(Instruments().empty());
    EXPECT_EQ(model.dramText, "0KB used, 0KB free, 0KB total DRAM.");

    // Four operations fail in a row, but the messages come from the load and the emulation change
    // alone; refresh and clear stay silent. A depth of 0 at the end shows that the failing paths
    // take their status texts back too.
    panel.MenuItemChosen(Awe32MenuItem::RefreshBank);
    panel.MenuItemChosen(Awe32MenuItem::ClearAllUserBanks);
    panel.LoadSbkIntoBank("C:\\SB\\TWO.SBK");
    panel.EmulationChosen(0);
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Could not load the SBK-file !",
                                                       "Could not change the Synthesizer emulation !"}));
    EXPECT_EQ(status.depth(), 0);
}

} // namespace
} // namespace kestravo
