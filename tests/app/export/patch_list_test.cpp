// The Cakewalk patch list: its title, its exact bytes for the names a card bank reports, and the
// export as the user runs it (file dialog, overwrite question, status text, failures).
#include "app/export/patch_list/patch_list.h"
#include "app/export/patch_list/patch_list_export.h"
#include "tests/app/core/test_fixtures.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

using kestravo::PatchListOutcome;
using kestravo::testing::ScriptedPrompts;
using kestravo::testing::TempHome;

// The card: what the synthesizer service reports for each instrument of the bank asked for.
struct ScriptedCard {
    std::map<int, std::string> names; // raw names, as the service copies them (blanks kept)
    // One element for each request, failed ones included, so tests can check both the bank and the
    // number of calls.
    std::vector<int> banksAsked;
};
// ReportName is a free function whose parameters carry no context, so it reaches the running
// test's card through this pointer. SetUp sets it and TearDown clears it; a call outside that span
// has no card to read.
ScriptedCard* card = nullptr;

// Behaves like the service: it cuts the name to the buffer, ends it with a zero and returns 0. The
// capacity must be at least 1, because one byte is kept for that zero. Zeros inside a name are
// copied as they are, which the "hidden" case below relies on.
int32_t ReportName(int16_t bank, int16_t instrument, char* name, uint16_t capacity) {
    // Recorded before the lookup, so that requests for instruments without a name count too.
    card->banksAsked.push_back(bank);
    const auto found = card->names.find(instrument);
    if (found == card->names.end()) {
        return 1; // a failed request fills nothing: the caller's blanks stay
    }
    const size_t length = std::min<size_t>(found->second.size(), capacity - 1u);
    std::memcpy(name, found->second.data(), length);
    name[length] = '\0';
    return 0;
}

class PatchListTest : public ::testing::Test {
protected:
    void SetUp() override {
        card = &scripted;
        api.AWEGETUSERINSTRUMENT = ReportName;
    }
    void TearDown() override { card = nullptr; }

    // Runs the whole export with a fixed bank file, date and start folder. The date has to match
    // the one in kHeading, or each comparison of file contents fails.
    PatchListOutcome Export(int bank = 1) {
        return kestravo::ExportPatchList(api, prompts, status,
                                         {"C:\\AWE\\DRUMS.AWB", bank, "21.12.2026", "C:\\AWE\\"});
    }

    ScriptedCard scripted;
    kestravo::TalmironApi api;
    ScriptedPrompts prompts;
    kestravo::StatusLine status;
};

// Eight lines with CR LF ends, blank ones included. The bracketed title that follows is the ninth
// heading line, and each test adds it itself because it depends on the bank.
constexpr const char* kHeading = "; From KESTRAVO generated Patchlist\r\n"
                                 "\r\n"
                                 "; Date: 21.12.2026\r\n"
                                 "\r\n"
                                 "; --------------------------------------------\r\n"
                                 "\r\n"
                                 ".Patch Names\r\n"
                                 "\r\n";

TEST(PatchListTitle, IsTheBankFilesTitleAndTheBankNumber) {
    struct Case {
        const char* bankFile;
        int bank;
        const char* title;
    };
    // The title keeps what follows the last backslash, or the drive's colon where there is no
    // backslash, as in D:SETS.AWB. A name without any path stays whole.
    const Case cases[] = {
        {"C:\\AWE\\DRUMS.AWB", 1, "DRUMS.AWB Bank 1"},
        {"new", 0, "new Bank 0"},
        {"D:SETS.AWB", 127, "SETS.AWB Bank 127"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kestravo::PatchListTitle(c.bankFile, c.bank), c.title) << c.bankFile;
    }
}

TEST_F(PatchListTest, TheFileHoldsItsHeadingThenOneLinePerNamedInstrument) {
    // Each entry is one rule for names: blanks are cut at the end (5) and at the start (7), a name
    // that begins with a zero (9) or holds blanks alone (12) gets no line, and 49 letters (127)
    // fit uncut. The explicit length 7 is needed because a plain literal would stop at its leading
    // zero and leave an empty string.
    scripted.names = {{0, "Piano 1"},  {5, "My Strings   "},
                      {7, "  Lead 2"}, {9, std::string("\0hidden", 7)},
                      {12, "   "},     {127, std::string(49, 'N')}};
    const std::string text =
        kestravo::PatchListText("DRUMS.AWB Bank 1", "21.12.2026", kestravo::ReadPatchNames(api, 1));
    EXPECT_EQ(text, std::string(kHeading) +
                        "[DRUMS.AWB Bank 1]\r\n"
                        "0=Piano 1\r\n"
                        "5=My Strings\r\n"
                        "7=Lead 2\r\n"
                        "127=" +
                        std::string(49, 'N') + "\r\n");
    // The bank is asked for each instrument from 0 to 127, also where the card reports a failure,
    // which makes 128 requests for bank 1.
    EXPECT_EQ(scripted.banksAsked, std::vector<int>(128, 1));
}

TEST_F(PatchListTest, ExportAsksForTheFileAndWritesTheSelectedBankUnderItsStatusText) {
    TempHome home;
    scripted.names = {{3, "Choir"}};
    prompts.files = {"C:\\NEW.INS"};
    std::vector<std::string> statusTexts;
    // Collects the text after each change, so the check at the end proves both that the export
    // text appeared and that it was taken back.
    status.setChangeHandler([&] { statusTexts.push_back(status.text()); });

    EXPECT_EQ(Export(4), PatchListOutcome::Written);

    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    const kestravo::FileDialogRequest& request = prompts.saveRequests[0];
    EXPECT_EQ(request.title, "Export Cakewalk Patchlist");
    // The suggested name is fixed and not derived from DRUMS.AWB.
    EXPECT_EQ(request.fileName, "new.ins");
    // The order of these pairs sets the numbers of the file types, counted from 1: plain list, all
    // files, bank select. The next test picks the bank-select type by its number 3.
    EXPECT_EQ(request.filter, "Cakewalk Patchlist (*.INS)|*.ins|All files (*.*)|*.*|"
                              "Cakewalk Patchlist with Bank Select (*.INS)|*.ins");
    EXPECT_EQ(request.filterIndex, 1) << "the plain list stays the first choice";
    EXPECT_EQ(request.defaultExtension, "ins");
    EXPECT_EQ(request.flags, kestravo::kHideReadOnly | kestravo::kPathMustExist);
    EXPECT_EQ(home.Read("NEW.INS"), std::string(kHeading) + "[DRUMS.AWB Bank 4]\r\n3=Choir\r\n");
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"Exporting Cakewalk-Patchlist", "Ready"}));
    // NEW.INS did not exist before, so no overwrite question may appear.
    EXPECT_TRUE(prompts.shown.empty());
}

// The plain list keeps its exact lines under both of its file types; the bank-select type adds the
// instrument definition after them, naming the bank by its controller 0 value.
TEST_F(PatchListTest, TheBankSelectFileTypeAddsTheInstrumentDefinitionAfterTheSameList) {
    struct Case {
        int fileType;
        int bank;
        std::string definition;
    };
    // File types 1 and 2 must give the bare list. Type 3 appends the definition, where the bank
    // stands both in the title and as the index of Patch, and bank 0 is written out like any
    // other.
    const Case cases[] = {
        {1, 4, ""},
        {2, 4, ""},
        {3, 4,
         "\r\n.Instrument Definitions\r\n\r\n[DRUMS.AWB Bank 4]\r\nBankSelMethod=1\r\n"
         "Patch[4]=DRUMS.AWB Bank 4\r\n"},
        {3, 0,
         "\r\n.Instrument Definitions\r\n\r\n[DRUMS.AWB Bank 0]\r\nBankSelMethod=1\r\n"
         "Patch[0]=DRUMS.AWB Bank 0\r\n"},
    };
    for (const Case& c : cases) {
        // A new home for each row keeps BANK.INS of the row before from raising the overwrite
        // question, for which no answer is scripted.
        TempHome home;
        scripted.names = {{3, "Choir"}};
        prompts.files = {"C:\\BANK.INS"};
        prompts.fileTypes = {c.fileType};
        EXPECT_EQ(Export(c.bank), PatchListOutcome::Written);
        const std::string list =
            std::string(kHeading) + "[DRUMS.AWB Bank " + std::to_string(c.bank) + "]\r\n3=Choir\r\n";
        EXPECT_EQ(home.Read("BANK.INS"), list + c.definition) << "file type " << c.fileType;
    }
}

TEST_F(PatchListTest, ABankWithoutNamesGivesExactlyTheNineHeadingLines) {
    TempHome home;
    // No names are scripted, so each request fails and leaves the blanks. The export still counts
    // as written and leaves a file with its heading.
    prompts.files = {"C:\\EMPTY.INS"};
    EXPECT_EQ(Export(0), PatchListOutcome::Written);
    EXPECT_EQ(home.Read("EMPTY.INS"), std::string(kHeading) + "[DRUMS.AWB Bank 0]\r\n");
}

TEST_F(PatchListTest, AnExistingFileIsReplacedWholeOnlyAfterYes) {
    TempHome home;
    // The old content is far longer than the new list, so any part of it that survived the writing
    // would show in the final comparison.
    const std::string old(5000, 'o');
    home.Write("OLD.INS", old);
    scripted.names = {{1, "Bass"}};

    prompts.files = {"C:\\OLD.INS"};
    prompts.yesNo = {false};
    EXPECT_EQ(Export(), PatchListOutcome::Cancelled);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"File already exists ! Overwrite ?"});
    EXPECT_EQ(home.Read("OLD.INS"), old);
    // The question comes before the card is read: a refusal costs no requests and leaves the old
    // file as it was.
    EXPECT_TRUE(scripted.banksAsked.empty());

    prompts.files = {"C:\\OLD.INS"};
    prompts.yesNo = {true};
    EXPECT_EQ(Export(), PatchListOutcome::Written);
    EXPECT_EQ(home.Read("OLD.INS"), std::string(kHeading) + "[DRUMS.AWB Bank 1]\r\n1=Bass\r\n");
}

TEST_F(PatchListTest, CancellingTheDialogDoesNothing) {
    TempHome home;
    // An empty optional stands for a dialog closed without a file name.
    prompts.files = {std::nullopt};
    EXPECT_EQ(Export(), PatchListOutcome::Cancelled);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(scripted.banksAsked.empty());
    // A depth of 0 means that no status text is left stacked over "Ready".
    EXPECT_EQ(status.depth(), 0);
}

TEST_F(PatchListTest, AFileThatCannotBeWrittenIsReportedAndTheStatusRestored) {
    TempHome home;
    // A folder with the file's name makes opening it for writing fail. The second path fails
    // differently, through a drive and folder that do not exist.
    std::filesystem::create_directories(home.root() / "TAKEN.INS");
    for (const char* file : {"C:\\TAKEN.INS", "Q:\\NODRIVE\\X.INS"}) {
        // Messages pile up in this list, so it is emptied for each path to compare that path's
        // message alone.
        prompts.shown.clear();
        prompts.files = {file};
        EXPECT_EQ(Export(), PatchListOutcome::Failed) << file;
        // The failure message must be the sole one: a folder of that name does not count as an
        // existing file and raises no overwrite question.
        EXPECT_EQ(prompts.shown, std::vector<std::string>{"The Cakewalk-Patchlist could not be written to " +
                                                          std::string(file) + " !"});
        EXPECT_EQ(status.depth(), 0);
        EXPECT_EQ(status.text(), "Ready");
    }
    EXPECT_TRUE(std::filesystem::is_directory(home.root() / "TAKEN.INS"));
}

} // namespace
