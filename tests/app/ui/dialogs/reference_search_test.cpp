/*
 * Tests the search for a referenced file at two levels. The first group runs SearchReferencedFile
 * on real files in a temporary home and checks the outcome, the path and the folders reported on
 * the way. The second group runs ReferenceFinder with a scripted window in place of the search, so
 * what is tested there is whether the window opens, where the search starts and when the user is
 * told. Paths are DOS paths, with C: as the root of the temporary home.
 */
#include "app/ui/dialogs/reference_finder.h"
#include "app/ui/dialogs/reference_search.h"
#include "tests/app/core/test_fixtures.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::ScriptedPrompts;
using testing::TempHome;

// A disk below C:\SBK: SBK and WAV files in nested folders, a symbolic link back up the tree.
class ReferenceSearch : public ::testing::Test {
protected:
    void SetUp() override {
        home.Write("Sbk/Readme.txt", "");
        home.Write("Sbk/alpha/Strings.sbk", "");
        home.Write("Sbk/alpha/deep/Piano.sbk", "");
        home.Write("Sbk/Beta/Piano.sbk", "");
        home.Write("Sbk/Beta/Drums.WAV", "");
        home.Write("Sbk/Library/organ.sbk", "");
        home.Write("Sbk/Library/Organ.SBK", "");
        // Back points to an ancestor of its own folder, so a search that followed it would come to
        // alpha, Beta and Library again and again.
        fs::create_directory_symlink(home.root() / "Sbk", home.root() / "Sbk/Library/Back");
    }

    SearchResult Search(const std::string& start, const std::string& name) {
        // Emptied first, so that afterwards it holds the folders of this search alone, in the
        // order they were reported.
        shown.clear();
        return SearchReferencedFile(
            start, name, [this](const std::string& folder) { shown.push_back(folder); }, cancel);
    }

    TempHome home;
    // An atomic cannot be copied, so the search works on this very flag and can see it change
    // while it runs.
    std::atomic<bool> cancel{false};
    std::vector<std::string> shown;
};

// The path joins the start as given, the folder names as on disk and the file name as searched, so
// the file Piano.sbk comes back as PIANO.SBK.
TEST_F(ReferenceSearch, FindsTheFileDepthFirstWithTheNameAsSearched) {
    const struct {
        const char* start;
        const char* name;
        const char* expected;
    } cases[] = {
        // Sub-folders in the order of the folder list (without case), each searched to the bottom.
        {"C:\\SBK\\", "PIANO.SBK", "C:\\SBK\\alpha\\deep\\PIANO.SBK"},
        {"C:\\SBK\\BETA", "piano.sbk", "C:\\SBK\\BETA\\piano.sbk"},
        // The referenced file's own type: a moved WAV file is found too.
        {"C:\\SBK", "drums.wav", "C:\\SBK\\Beta\\drums.wav"},
        {"c:\\sbk\\", "Organ.sbk", "c:\\sbk\\Library\\Organ.sbk"},
        // A folder's own files come before its sub-folders.
        {"C:\\SBK\\ALPHA", "Strings.SBK", "C:\\SBK\\ALPHA\\Strings.SBK"},
    };
    for (const auto& c : cases) {
        const SearchResult result = Search(c.start, c.name);
        EXPECT_EQ(result.outcome, SearchOutcome::Found) << c.name;
        EXPECT_EQ(result.path, c.expected) << c.name;
    }
}

TEST_F(ReferenceSearch, ShowsEveryFolderOnceAndFollowsNoLinkInACircle) {
    const SearchResult result = Search("C:\\SBK", "MISSING.SBK");
    EXPECT_EQ(result.outcome, SearchOutcome::NotFound);
    EXPECT_EQ(result.path, "");
    EXPECT_THAT(shown, ElementsAre("C:\\SBK", "C:\\SBK\\alpha", "C:\\SBK\\alpha\\deep", "C:\\SBK\\Beta",
                                   "C:\\SBK\\Library"));
}

TEST_F(ReferenceSearch, FindsAFileInADrivesRootWithOneBackslash) {
    // Maps drive D: to Beta, so that both spellings of a drive's root can be tried on a folder
    // that holds Drums.WAV.
    home.Write("windows/DRIVES.INI", "[Drives]\nD=" + (home.root() / "Sbk/Beta").string() + "\n");
    EXPECT_EQ(Search("D:\\", "DRUMS.WAV").path, "D:\\DRUMS.WAV");
    EXPECT_EQ(Search("D:", "DRUMS.WAV").path, "D:\\DRUMS.WAV");
}

TEST_F(ReferenceSearch, StopsWhenCancelled) {
    const SearchResult result = SearchReferencedFile(
        "C:\\SBK", "MISSING.SBK",
        [this](const std::string& folder) {
            shown.push_back(folder);
            // Set while the first folder is being reported: the flag has to be read again before
            // alpha is entered.
            cancel = true;
        },
        cancel);
    EXPECT_EQ(result.outcome, SearchOutcome::Cancelled);
    EXPECT_THAT(shown, ElementsAre("C:\\SBK"));
}

TEST_F(ReferenceSearch, AStartThatCannotBeReadFindsNothing) {
    for (const char* start : {"C:\\NOPE", "Q:\\", "C:\\SBK\\README.TXT", ""}) {
        EXPECT_EQ(Search(start, "PIANO.SBK").outcome, SearchOutcome::NotFound) << start;
        EXPECT_TRUE(shown.empty()) << start;
    }
    EXPECT_EQ(Search("C:\\SBK", "").outcome, SearchOutcome::NotFound);
}

// The search window as tests script it: records what it was asked and answers as told.
class ScriptedSearchWindow : public ReferenceSearchWindow {
public:
    explicit ScriptedSearchWindow(StatusLine& status) : status_(status) {}
    SearchResult answer;
    std::vector<std::string> asked;
    bool busyWhileShown = false;

    SearchResult Search(const std::string& name, const std::string& startFolder) override {
        asked.push_back(name + " from " + startFolder);
        // Read during the call, because the busy state is over again when FindSbkFile returns.
        busyWhileShown = status_.busy();
        return answer;
    }

private:
    StatusLine& status_;
};

class FindSbkFile : public ::testing::Test {
protected:
    TempHome home;
    StatusLine status;
    ScriptedPrompts prompts;
    ScriptedSearchWindow window{status};
    std::string defaultPath = "C:\\SBK\\";
    // Declared last because it is built from the members above.
    ReferenceFinder finder{window, prompts, status, defaultPath};
};

TEST_F(FindSbkFile, AFileThatExistsNeedsNoWindow) {
    home.Write("Old/Piano.sbk", "");
    EXPECT_EQ(finder.FindSbkFile("C:\\OLD\\PIANO.SBK"), "C:\\OLD\\PIANO.SBK");
    EXPECT_TRUE(window.asked.empty());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FindSbkFile, AMissingFileIsSearchedBelowTheDefaultPathAsItIsNow) {
    window.answer = {SearchOutcome::Found, "D:\\SBK\\LIBRARY\\PIANO.SBK"};
    // Changed after the finder was built, so a path copied at construction would start the search
    // in the wrong place.
    defaultPath = "D:\\SBK\\";
    EXPECT_EQ(finder.FindSbkFile("C:\\OLD\\PIANO.SBK"), "D:\\SBK\\LIBRARY\\PIANO.SBK");
    EXPECT_THAT(window.asked, ElementsAre("PIANO.SBK from D:\\SBK\\"));
    EXPECT_TRUE(window.busyWhileShown);
    EXPECT_FALSE(status.busy());
    EXPECT_TRUE(prompts.shown.empty());
}

// Both outcomes return an empty path; the difference lies in the message alone.
TEST_F(FindSbkFile, NotFoundTellsTheUserACancelledSearchDoesNot) {
    window.answer = {SearchOutcome::NotFound, ""};
    EXPECT_EQ(finder.FindSbkFile("C:\\OLD\\PIANO.SBK"), "");
    EXPECT_THAT(prompts.shown, ElementsAre("Could not locate the referenced SBK-file !"));

    prompts.shown.clear();
    window.answer = {SearchOutcome::Cancelled, ""};
    EXPECT_EQ(finder.FindSbkFile("C:\\OLD\\DRUMS.WAV"), "");
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(window.asked.back(), "DRUMS.WAV from C:\\SBK\\");
}

} // namespace
} // namespace kestravo
