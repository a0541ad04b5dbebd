#include "app/core/bank/entry_text.h"
#include "tests/app/core/bank_fixture.h"

#include <filesystem>
#include <fstream>

namespace kestravo {
namespace {

using testing::BankFixture;

constexpr const char* kGolden = "[AWE]\r\n"
                                "Bank=2\r\n"
                                "Reverb=4\r\n"
                                "Chorus=2\r\n"
                                "ChorusFX=\r\n"
                                "ReverbFX=Big Hall\r\n"
                                "\r\n"
                                "[UserBanks]\r\n"
                                "User1=003 - C:\\SBK\\MINE.SBK\r\n"
                                "User2=009 - C:\\SBK\\[OLD]\\O.SBK\r\n"
                                "\r\n"
                                "[Instrument-List]\r\n"
                                "Instrument1=000:002 - C:\\SND\\GM.SBK/Piano [000]\r\n"
                                "Instrument2=001:002 - C:\\SND\\[A]\\PIANO.WAV/22 KHz - Mono [005]\r\n"
                                "Instrument3=002:002 - C:\\SND\\GM.SBK/Strings [048]\r\n"
                                "\r\n"
                                "[001:002 C:\\SND\\[A]\\PIANO.WAV]\r\n"
                                "FilterCutoff=9000\r\n"
                                "Pan=\r\n"
                                "CoarseTune=-12\r\n";

class BankFileTest : public BankFixture {
protected:
    BankFileTest() {
        home.Write("SND/GM.SBK", "RIFF");
        home.Write("SND/[A]/PIANO.WAV", "RIFF");
        home.Write("SBK/MINE.SBK", "RIFF");
        home.Write("SBK/[OLD]/O.SBK", "RIFF");
        std::filesystem::create_directories(home.root() / "BANKS");
    }

    // The bank the golden text describes.
    void ComposeGoldenBank() {
        std::vector<std::string> lines = combo.lines();
        lines[3] = "003 + My Bank [C:\\SBK\\MINE.SBK]";
        lines[5] = "005 + Bank has uploaded patches";
        lines[9] = "009 + Other [C:\\SBK\\[OLD]\\O.SBK]";
        combo.setLines(lines);
        combo.select(2);
        options.set(Option::SaveLoadBank, true);
        peers.reverb = 4;
        peers.chorus = 2;
        peers.reverbSet = "Big Hall";
        Entries({"000:002 + C:\\SND\\GM.SBK/Piano [000]",
                 "001:002 - C:\\SND\\[A]\\PIANO.WAV/22 KHz - Mono [005]",
                 "002:002 - C:\\SND\\GM.SBK/Strings [048]"});
        WaveParameterSet& set = sets.at(sets.FindOrCreate("001:002 C:\\SND\\[A]\\PIANO.WAV", parameters));
        set.values[8] = "9000";
        set.values[17] = "";
        set.values[51] = "-12";
        changes.MarkChanged();
    }
    std::string Saved(const char* relative = "BANKS/MINE.AWB") const { return home.Read(relative); }
};

TEST_F(BankFileTest, WrittenFileHasEverySectionAndKeyInItsOrder) {
    ComposeGoldenBank();
    ASSERT_TRUE(file().WriteBankFile("C:\\BANKS\\MINE.AWB"));
    EXPECT_EQ(Saved(), kGolden);
    EXPECT_FALSE(changes.changed());
    EXPECT_EQ(state.currentBankFile, "C:\\BANKS\\MINE.AWB");
    EXPECT_EQ(window.calls, (std::vector<std::string>{"AddRecentFile C:\\BANKS\\MINE.AWB", "UpdateTitle"}));
    EXPECT_EQ(list.text(0), "000:002 + C:\\SND\\GM.SBK/Piano [000]") << "the list keeps its marker";
    EXPECT_EQ(status.depth(), 0);
    for (const auto& entry : std::filesystem::directory_iterator(home.root() / "BANKS")) {
        EXPECT_EQ(entry.path().filename(), "MINE.AWB") << "no temporary file is left";
    }
}

TEST_F(BankFileTest, GoldenFileLoadsBackAndIsWrittenAgainUnchanged) {
    home.Write("BANKS/GOLDEN.AWB", kGolden);
    options.set(Option::SaveLoadBank, true);
    file().LoadBank("C:\\BANKS\\GOLDEN.AWB");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"000:002 - C:\\SND\\GM.SBK/Piano [000]",
                                                 "001:002 - C:\\SND\\[A]\\PIANO.WAV/22 KHz - Mono [005]",
                                                 "002:002 - C:\\SND\\GM.SBK/Strings [048]"}));
    ASSERT_EQ(sets.count(), 1);
    EXPECT_EQ(sets.at(0).values[8], "9000");
    EXPECT_EQ(sets.at(0).values[17], "") << "stored empty: not the default";
    EXPECT_EQ(sets.at(0).values[51], "-12");
    EXPECT_EQ(peers.calls,
              (std::vector<std::string>{"FindSbkFile C:\\SBK\\MINE.SBK", "FindSbkFile C:\\SBK\\[OLD]\\O.SBK",
                                        "UpdateBankList 2", "SelectReverbType 4", "SelectChorusType 2",
                                        "ApplyReverbSet Big Hall", "ApplyChorusSet ",
                                        "FindSbkFile C:\\SND\\GM.SBK", "FindSbkFile C:\\SND\\[A]\\PIANO.WAV",
                                        "FindSbkFile C:\\SND\\GM.SBK", "ShowEntrySource"}));
    EXPECT_TRUE(talmiron.Called("AWELOADUSERBANK(3,C:\\SBK\\MINE.SBK)"));
    EXPECT_TRUE(talmiron.Called("AWELOADUSERBANK(9,C:\\SBK\\[OLD]\\O.SBK)"));
    EXPECT_TRUE(talmiron.Called("AWEGETUSERINSTRUMENT(2,2,80)")) << "the loaded instruments are checked";
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    EXPECT_FALSE(changes.changed());
    EXPECT_EQ(state.currentBankFile, "C:\\BANKS\\GOLDEN.AWB");
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"ConfirmDiscard", "UpdateTitle",
                                        "AddRecentFile C:\\BANKS\\GOLDEN.AWB", "ProcessPendingEvents"}));

    // The bank panel would list the banks it loaded; here cbBank gets those lines by hand.
    std::vector<std::string> lines = combo.lines();
    lines[3] = "003 + My Bank [C:\\SBK\\MINE.SBK]";
    lines[9] = "009 + Other [C:\\SBK\\[OLD]\\O.SBK]";
    combo.setLines(lines);
    combo.select(2);
    ASSERT_TRUE(file().WriteBankFile("C:\\BANKS\\AGAIN.AWB"));
    EXPECT_EQ(Saved("BANKS/AGAIN.AWB"), kGolden);
}

TEST_F(BankFileTest, AutomaticUploadClearsRefreshesAndUploadsInsteadOfChecking) {
    home.Write("BANKS/A.AWB", "[AWE]\r\nBank=7\r\nReverb=-1\r\n[Instrument-List]\r\n"
                              "Instrument1=000:007 - C:\\SND\\GM.SBK/Piano [000]\r\n");
    options.set(Option::AutomaticOnChange, true);
    file().LoadBank("C:\\BANKS\\A.AWB");
    EXPECT_EQ(peers.calls,
              (std::vector<std::string>{"ClearAllUserBanks", "RefreshAllBanks", "UpdateBankList 7",
                                        "ApplyReverbSet ", "ApplyChorusSet ", "FindSbkFile C:\\SND\\GM.SBK",
                                        "ShowEntrySource", "UploadVirtualBank"}))
        << "no user banks without Save/Load User-Banks; no type below 0";
    EXPECT_FALSE(talmiron.Called("AWEGETUSERINSTRUMENT(7,0,80)"));
}

// A file another program or an editor wrote: LF line ends, names in any case, blanks around values,
// duplicate keys and missing ones read as the profile functions read them.
TEST_F(BankFileTest, AHandWrittenFileIsReadAsTheProfileFunctionsReadIt) {
    home.Write("BANKS/HAND.AWB", "[awe]\n"
                                 "BANK = 3 \n"
                                 "reverb=2\n"
                                 "Reverb=5\n"
                                 "reverbfx=  Big Hall  \n"
                                 "[INSTRUMENT-LIST]\n"
                                 "instrument1 =  000:003 - C:\\SND\\[A]\\PIANO.WAV/22 KHz - Mono [005]  \n"
                                 "INSTRUMENT1=001:003 - C:\\SND\\GM.SBK/Duplicate [001]\n"
                                 "Instrument2=002:003 - C:\\SND\\GM.SBK/Strings [048]\r\n"
                                 "[000:003 c:\\snd\\[a]\\piano.wav]\n"
                                 "filtercutoff = 9000\n"
                                 "FilterCutoff=1\n");
    file().LoadBank("C:\\BANKS\\HAND.AWB");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"000:003 - C:\\SND\\[A]\\PIANO.WAV/22 KHz - Mono [005]",
                                                 "002:003 - C:\\SND\\GM.SBK/Strings [048]"}));
    ASSERT_EQ(sets.count(), 1);
    EXPECT_EQ(sets.at(0).values[8], "9000") << "the section found without case, its first key";
    EXPECT_EQ(sets.at(0).values[17], "0") << "a missing key gives the table's default";
    EXPECT_EQ(sets.at(0).values[51], "");
    EXPECT_EQ(peers.calls,
              (std::vector<std::string>{"UpdateBankList 3", "SelectReverbType 2", "ApplyReverbSet Big Hall",
                                        "ApplyChorusSet ", "FindSbkFile C:\\SND\\[A]\\PIANO.WAV",
                                        "FindSbkFile C:\\SND\\GM.SBK", "ShowEntrySource"}))
        << "no chorus key: no chorus type chosen";
    EXPECT_FALSE(changes.changed());
}

TEST_F(BankFileTest, LoadingStopsBeforeAnythingChangesWhenItMay) {
    home.Write("BANKS/A.AWB", "[Instrument-List]\r\nInstrument1=000:000 - C:\\SND\\GM.SBK/Piano [000]\r\n");
    Entries({"005:000 - C:\\SND\\GM.SBK/Mine [005]"});
    state.currentBankFile = "C:\\BANKS\\A.AWB";
    file().LoadBank("C:\\BANKS\\A.AWB");
    EXPECT_TRUE(window.calls.empty()) << "the current file again: nothing, not even the question";

    state.currentBankFile = "new";
    window.discard = false;
    file().LoadBank("C:\\BANKS\\A.AWB");
    EXPECT_EQ(window.calls, std::vector<std::string>{"ConfirmDiscard"});

    window.discard = true;
    file().LoadBank("C:\\BANKS\\GONE.AWB");
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"File does not exist !\nC:\\BANKS\\GONE.AWB"});
    EXPECT_EQ(Texts(), std::vector<std::string>{"005:000 - C:\\SND\\GM.SBK/Mine [005]"});
    EXPECT_EQ(state.currentBankFile, "new");
    EXPECT_TRUE(peers.calls.empty());
}

TEST_F(BankFileTest, ThreeHundredEntriesAreSavedWholeAndTheFirst257LoadedBack) {
    for (int i = 0; i < 300; ++i) {
        list.Add(ThreeDigits(i % 128) + ":" + ThreeDigits(i / 128) + " - C:\\SND\\GM.SBK/P" +
                 std::to_string(i) + " [000]");
    }
    ASSERT_TRUE(file().WriteBankFile("C:\\BANKS\\BIG.AWB"));
    const std::vector<std::string> lines = testing::Lines(Saved("BANKS/BIG.AWB"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Instrument", 0) == 0; }),
              300);
    const std::vector<std::string> written = Texts();

    list.Clear();
    state.currentBankFile = "new";
    file().LoadBank("C:\\BANKS\\BIG.AWB");
    ASSERT_EQ(list.count(), 257);
    std::vector<std::string> first(written.begin(), written.begin() + 257);
    std::sort(first.begin(), first.end());
    std::vector<std::string> loaded = Texts();
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, first);
    EXPECT_FALSE(changes.changed());
}

TEST_F(BankFileTest, OldLayoutEntriesGetTheSelectedBankAndKeepTheirWaveSection) {
    home.Write("BANKS/OLD.AWB", "[AWE]\r\nBank=6\r\n[Instrument-List]\r\n"
                                "Instrument1=012 - C:\\SND\\GM.SBK/Piano [012]\r\n"
                                "Instrument2=013 - C:\\SND\\[A]\\PIANO.WAV/22 KHz - Mono [005]\r\n"
                                "[013 - C:C:\\SND\\[A]\\PIANO.WAV]\r\nFilterCutoff=4000\r\n");
    combo.select(6); // as the bank panel's UpdateBankList(6) selects it
    file().LoadBank("C:\\BANKS\\OLD.AWB");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"012:006 - C:\\SND\\GM.SBK/Piano [012]",
                                                 "013:006 - C:\\SND\\[A]\\PIANO.WAV/22 KHz - Mono [005]"}));
    ASSERT_EQ(sets.count(), 1);
    EXPECT_EQ(sets.at(0).name, "013:006 C:\\SND\\[A]\\PIANO.WAV");
    EXPECT_EQ(sets.at(0).values[8], "4000");
    EXPECT_EQ(sets.at(0).values[17], "0") << "missing keys get the default";
    EXPECT_TRUE(changes.changed()) << "the file holds the old layout";
}

TEST_F(BankFileTest, MovedReferencesAreRepairedAndLostOnesDropped) {
    home.Write("BANKS/R.AWB", "[UserBanks]\r\nUser1=004 - C:\\OLD\\U.SBK\r\nUser3=005 - C:\\SBK\\MINE.SBK\r\n"
                              "[Instrument-List]\r\n"
                              "Instrument1=000:000 - C:\\OLD\\PIANO.WAV/22 KHz - Mono [005]\r\n"
                              "Instrument2=001:000 - C:\\GONE\\X.SBK/Lost [001]\r\n"
                              "Instrument3=002:000 - no source [002]\r\n"
                              "Instrument4=003:000 - C:\\SND\\GM.SBK/Kept [003]\r\n"
                              "[000:000 C:\\OLD\\PIANO.WAV]\r\nPan=25\r\n");
    options.set(Option::SaveLoadBank, true);
    peers.moved["C:\\OLD\\PIANO.WAV"] = "C:\\SND\\[A]\\PIANO.WAV";
    peers.moved["C:\\OLD\\U.SBK"] = "C:\\SBK\\MINE.SBK";
    file().LoadBank("C:\\BANKS\\R.AWB");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"000:000 - C:\\SND\\[A]\\PIANO.WAV/22 KHz - Mono [005]",
                                                 "003:000 - C:\\SND\\GM.SBK/Kept [003]"}));
    ASSERT_EQ(sets.count(), 1);
    EXPECT_EQ(sets.at(0).name, "000:000 C:\\SND\\[A]\\PIANO.WAV") << "the set follows the repaired entry";
    EXPECT_EQ(sets.at(0).values[17], "25");
    EXPECT_TRUE(talmiron.Called("AWELOADUSERBANK(4,C:\\SBK\\MINE.SBK)"));
    EXPECT_FALSE(talmiron.Called("AWELOADUSERBANK(5,C:\\SBK\\MINE.SBK)"))
        << "User2 is missing: the list ends";
    EXPECT_TRUE(changes.changed());
}

TEST_F(BankFileTest, DamagedAndForeignFilesLoadWhatTheyHoldOrAreRefused) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> entries;
    };
    std::string binary;
    for (int i = 0; i < 4096; ++i) {
        binary += static_cast<char>((i * 7919) % 256);
    }
    const Case cases[] = {
        {"binary", binary, {}},
        {"truncated inside a value",
         "[Instrument-List]\r\nInstrument1=000:000 - C:\\SND\\GM.SBK/Pia",
         {"000:000 - C:\\SND\\GM.SBK/Pia"}},
        {"no sections", "Instrument1=000:000 - C:\\SND\\GM.SBK/Piano [000]\r\n", {}},
        {"short texts",
         "[Instrument-List]\r\nInstrument1=x\r\nInstrument2=000:000 - C:\\SND\\GM.SBK/P [000]\r\n",
         {"000:000 - C:\\SND\\GM.SBK/P [000]"}},
        {"bracketed section name",
         "[Instrument-List]\r\nInstrument1=000:000 - C:\\SND\\[A]\\PIANO.WAV/W [005]\r\n"
         "[000:000 C:\\SND\\[A]\\PIANO.WAV]\r\nPan=7\r\n",
         {"000:000 - C:\\SND\\[A]\\PIANO.WAV/W [005]"}},
    };
    talmiron.slotNames[{0, 0}] = "Organ";
    for (const Case& c : cases) {
        home.Write("BANKS/D.AWB", c.content);
        state.currentBankFile = "new";
        file().LoadBank("C:\\BANKS\\D.AWB");
        EXPECT_EQ(Texts(), c.entries) << c.name;
        EXPECT_TRUE(prompts.shown.empty()) << c.name;
    }
    EXPECT_EQ(sets.at(0).values[17], "7");

    // A file far larger than any bank is not read at all.
    {
        std::ofstream huge(home.root() / "BANKS" / "HUGE.AWB", std::ios::binary);
        huge.seekp(64 * 1024 * 1024);
        huge << 'x';
    }
    file().LoadBank("C:\\BANKS\\HUGE.AWB");
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"C:\\BANKS\\HUGE.AWB is not a virtual bank file !"});
    EXPECT_EQ(state.currentBankFile, "C:\\BANKS\\D.AWB");
}

TEST_F(BankFileTest, AFailedSaveKeepsTheOldFileAndTheChangedBankAndSaysSo) {
    ComposeGoldenBank();
    home.Write("BANKS/KEEP.AWB", "[Mine]\r\nold=1\r\n");
    // A read-only bank file is never replaced.
    std::filesystem::permissions(home.root() / "BANKS" / "KEEP.AWB", std::filesystem::perms::owner_read);
    const char* targets[] = {"C:\\BANKS\\KEEP.AWB", "C:\\NOWHERE\\X.AWB", "Q:\\X.AWB", "C:\\BANKS"};
    for (const char* target : targets) {
        prompts.shown.clear();
        EXPECT_FALSE(file().WriteBankFile(target)) << target;
        EXPECT_EQ(prompts.shown, std::vector<std::string>{SaveFailedMessage(target)}) << target;
    }
    EXPECT_EQ(Saved("BANKS/KEEP.AWB"), "[Mine]\r\nold=1\r\n");
    EXPECT_TRUE(changes.changed());
    EXPECT_EQ(state.currentBankFile, "new");
    EXPECT_TRUE(window.calls.empty()) << "no recent file, no title";
    EXPECT_EQ(status.depth(), 0);
    EXPECT_EQ(SaveFailedMessage("C:\\B.AWB"), "The virtual bank could not be saved in C:\\B.AWB !");
}

TEST_F(BankFileTest, ASavedFileReplacesTheOldOneWhole) {
    home.Write("BANKS/MINE.AWB", "[Other]\r\nKey=1\r\n[Instrument-List]\r\nInstrument9=stale\r\n");
    ComposeGoldenBank();
    ASSERT_TRUE(file().WriteBankFile("C:\\BANKS\\MINE.AWB"));
    EXPECT_EQ(Saved(), kGolden);
}

// Entries that name one wave section (the same slot and file, or files that differ only in case, as
// section names compare without case) share it: it is written once, where it first appears, and the
// last entry's values stand.
TEST_F(BankFileTest, EntriesSharingAWaveSectionWriteItOnceWhereItFirstAppears) {
    home.Write("SND/B.WAV", "RIFF");
    Entries({"001:000 - C:\\SND\\B.WAV/22 KHz - Mono [005]", "002:000 - C:\\SND\\GM.SBK/Piano [000]",
             "001:000 - c:\\snd\\b.wav/22 KHz - Mono [005]", "001:000 - C:\\SND\\B.WAV/22 KHz - Mono [005]"});
    sets.at(sets.FindOrCreate("001:000 C:\\SND\\B.WAV", parameters)).values[8] = "100";
    sets.at(sets.FindOrCreate("001:000 c:\\snd\\b.wav", parameters)).values[8] = "200";
    ASSERT_TRUE(file().WriteBankFile("C:\\BANKS\\SHARED.AWB"));
    EXPECT_EQ(Saved("BANKS/SHARED.AWB"),
              "[AWE]\r\nBank=0\r\nReverb=-1\r\nChorus=-1\r\nChorusFX=\r\nReverbFX=\r\n\r\n"
              "[Instrument-List]\r\n"
              "Instrument1=001:000 - C:\\SND\\B.WAV/22 KHz - Mono [005]\r\n"
              "Instrument2=001:000 - c:\\snd\\b.wav/22 KHz - Mono [005]\r\n"
              "Instrument3=001:000 - C:\\SND\\B.WAV/22 KHz - Mono [005]\r\n"
              "Instrument4=002:000 - C:\\SND\\GM.SBK/Piano [000]\r\n\r\n"
              "[001:000 C:\\SND\\B.WAV]\r\nFilterCutoff=100\r\nPan=0\r\nCoarseTune=\r\n");
}

// A text with a line break would become lines of its own: the save is refused and the old file stays.
TEST_F(BankFileTest, ATextWithALineBreakIsNotSaved) {
    home.Write("BANKS/KEEP.AWB", "[Mine]\r\nold=1\r\n");
    for (const char* reverbSet : {"Hall\r\n[Evil]", "Hall\nX=1"}) {
        peers.reverbSet = reverbSet;
        prompts.shown.clear();
        EXPECT_FALSE(file().WriteBankFile("C:\\BANKS\\KEEP.AWB"));
        EXPECT_EQ(prompts.shown, std::vector<std::string>{SaveFailedMessage("C:\\BANKS\\KEEP.AWB")});
        EXPECT_EQ(Saved("BANKS/KEEP.AWB"), "[Mine]\r\nold=1\r\n");
    }
}

TEST_F(BankFileTest, ANewBankStartsEmpty) {
    ComposeGoldenBank();
    state.currentBankFile = "C:\\BANKS\\A.AWB";
    options.set(Option::AutomaticOnChange, true);
    file().NewVirtualBank();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(sets.count(), 0);
    EXPECT_FALSE(changes.changed());
    EXPECT_EQ(state.currentBankFile, "new");
    EXPECT_EQ(window.calls, std::vector<std::string>{"UpdateTitle"});
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"ClearAllUserBanks", "RefreshAllBanks",
                                                     "SelectKeyboardInstrument 0,0"}));
}

} // namespace
} // namespace kestravo
