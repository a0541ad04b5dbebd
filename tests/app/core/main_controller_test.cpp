/*
 * Runs the main window's controller from its load step to its close and checks what it did to the
 * sound card, window, keyboard, help viewer, settings and bank files. The collaborators are fakes
 * that record calls as strings or play back scripted answers, and a temporary home directory takes
 * the place of drive C:. A fixture test first writes files and scripts results, then goes through
 * controller() or Start(), and last compares the recorded calls, the shared model and the files on
 * disk. That order counts, because the load step and the first activation read the settings, data
 * file and command line.
 */
#include "app/core/bank/bank_file.h"
#include "app/core/startup/command_line.h"
#include "app/ui/main/main_controller.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::FakeTalmiron;
using testing::FakeWindow;
using testing::RecordingHelp;
using testing::RecordingPeers;
using testing::RecordingWindowParts;
using testing::ScriptedPrompts;
using testing::TempHome;

// Two parameters, one reverb description and two FX sets are all the start-up tests need. In the
// [FX] part the first field of a P line gives the kind: P1=0 is the reverb set Factory Hall, whose
// text B488 is read as the hexadecimal value 0xB488.
constexpr const char* kDataFile =
    "[Parameter]\r\nP8=Filter Cutoff, Cutoff, FilterCutoff, 13500, 0\r\nP17=Pan, Pan info, Pan, 0, 0\r\n"
    "[FX]\r\nR0=Room, Size of the room\r\nP1=0, Factory Hall, B488\r\nP2=1, Factory Chorus, 1\r\n";
// Compared character for character, including the line break and the blank before the question
// mark.
constexpr const char* kPentorixQuestion =
    "The PENTORIX MIDI-Device is not installed!\nLook into help for instructions ?";
constexpr const char* kBankQuestion = "Current Bank has changed ! Do you want to save it ?";

// googletest constructs a new fixture for each test, so the home directory, fakes and model start
// afresh and nothing recorded in one test reaches another.
class MainControllerTest : public ::testing::Test {
protected:
    // The data file is written before the test body runs, because LoadStep does not return Run
    // without it. A test about the missing file has to remove it again.
    MainControllerTest() {
        home.Write("KESTRAVO/KESTRAVO.DAT", kDataFile);
    }

    // An edit in the FX Factory: the close asks to save the sets.
    void RenameFirstFxSet(const std::string& name) {
        controller().fx().factory().SelectLine(0);
        controller().fx().factory().Rename(name);
    }
    // Builds the controller at the first call and returns the same one afterwards. A test can thus
    // write files, set fake results or fill model.state.commandLine before anything is
    // constructed.
    MainController& controller() {
        if (!controller_) {
            api = talmiron.Install();
            controller_.emplace(model, api, prompts, window, help, parts.All(), peers.Peers());
        }
        return *controller_;
    }
    // Call this before LoadStep, which is where the settings are read and applied.
    void Settings(const std::string& text) { home.Write("KESTRAVO/KESTRAVO.INI", text); }
    std::string SettingsText() const { return home.Read("KESTRAVO/KESTRAVO.INI"); }
    // Load step and first activation with no questions on the way.
    void Start() {
        // A failed ASSERT_EQ leaves only this helper: Activated() is skipped, but the calling test
        // body carries on after Start().
        ASSERT_EQ(controller().lifeCycle().LoadStep(), LifeCycle::LoadOutcome::Run);
        controller().lifeCycle().Activated();
    }

    TempHome home;
    FakeTalmiron talmiron;
    // Filled from talmiron.Install() just before the controller is constructed;
    // default-constructed until then.
    TalmironApi api;
    ScriptedPrompts prompts;
    FakeWindow window;
    RecordingHelp help;
    RecordingWindowParts parts;
    RecordingPeers peers;
    MainModel model;
    // Declared last so that it is destroyed first, while the model and fakes it was built with
    // still exist.
    std::optional<MainController> controller_;
};

TEST_F(MainControllerTest, ManagerMissingEndsAtOnceWithoutWritingAnything) {
    // A result of 0 from AWETESTMANAGER means that the manager DLL is not there.
    talmiron.managerResult = 0;
    EXPECT_EQ(controller().lifeCycle().LoadStep(), LifeCycle::LoadOutcome::EndAtOnce);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"AWEMAN.DLL is not installed ! This DLL is normally "
                                                      "installed with the Control Panel from Creative."});
    // The whole list is compared, so this also proves that no window handle was registered after
    // the failed check.
    EXPECT_EQ(talmiron.calls, std::vector<std::string>{"AWETESTMANAGER"});
    EXPECT_FALSE(std::filesystem::exists(home.windows() / "WIN.INI"));
    EXPECT_FALSE(window.dropsAccepted);
}

TEST_F(MainControllerTest, DataFileMissingEndsAfterPlacementAndWinIniWereApplied) {
    // Undoes the write in the fixture's constructor; the path is the same KESTRAVO folder.
    std::filesystem::remove(home.app() / "KESTRAVO.DAT");
    Settings("[Window]\r\nLeft=-1\r\nTop=300\r\n");
    // The outcome differs from EndAtOnce because work has already been done: the window is placed
    // and WIN.INI is written before the missing file ends the start.
    EXPECT_EQ(controller().lifeCycle().LoadStep(), LifeCycle::LoadOutcome::EndAfterClose);
    EXPECT_EQ(prompts.shown,
              std::vector<std::string>{"Kestravo.dat is missing ! Please reinstall Kestravo !"});
    EXPECT_EQ(window.rect.left, 100) << "Left -1 keeps the designed left edge";
    EXPECT_EQ(window.rect.top, 300);
    EXPECT_NE(home.Read("windows/WIN.INI").find("INI=C:\\KESTRAVO\\KESTRAVO.INI"), std::string::npos);
    EXPECT_EQ(talmiron.CallsStartingWith("AWEGETUSERBANK"), 0) << "no bank list without the data file";
}

TEST_F(MainControllerTest, LoadStepRegistersAndAppliesTheSettings) {
    home.Write("windows/SBWIN.INI", "[General]\r\nSBKEdit=C:\\SB16\\SBKEDIT.EXE\r\n");
    // One value of each sort: State=2 is maximised, the position lies too far to the right and too
    // low, -1 is a set box and 0 a cleared one. KnownFX and File2 are left out on purpose, to
    // check what a missing key gives.
    Settings(
        "[Window]\r\nState=2\r\nLeft=20000\r\nTop=9000\r\n"
        "[Settings]\r\nDefaultPath=C:\\SOUNDS\\\r\nDefaultPathAWB=C:\\BANKS\\\r\nOnTop=-1\r\nKeepMidi= 0\r\n"
        "[URL]\r\nFile1=C:\\A.AWB\r\nFile3=C:\\C.AWB\r\n");
    ASSERT_EQ(controller().lifeCycle().LoadStep(), LifeCycle::LoadOutcome::Run);

    // Guards begin() + 3 below, which would run past the end of a shorter list.
    ASSERT_GE(talmiron.calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(talmiron.calls.begin(), talmiron.calls.begin() + 3),
              (std::vector<std::string>{"AWETESTMANAGER", "AWEREGISTERHANDLE(7,-1)", "AWEGETFX"}))
        << "the card's effect types are shown";
    EXPECT_TRUE(window.dropsAccepted);
    EXPECT_EQ(model.state.sbkEditor, "C:\\SB16\\SBKEDIT.EXE");
    EXPECT_EQ(model.state.wavEditor, "");
    EXPECT_EQ(model.state.files.settingsFile, "C:\\KESTRAVO\\KESTRAVO.INI");
    // Kept on screen: the bottom-right corner touches the screen's edges.
    EXPECT_EQ(window.rect.left, 19200 - 6600);
    // The window measures 6600 by 6300 on a screen of 19200 by 14400, so Left=20000 becomes 12600
    // and Top=9000 becomes 8100.
    EXPECT_EQ(window.rect.top, 14400 - 6300);
    EXPECT_EQ(window.state, WindowState::Maximised);
    // Index 0 comes from DefaultPath and index 1 from DefaultPathAWB; the bank dialogs use the
    // second.
    EXPECT_EQ(model.defaultPaths[0], "C:\\SOUNDS\\");
    EXPECT_EQ(model.defaultPaths[1], "C:\\BANKS\\");
    EXPECT_TRUE(model.options.checked(Option::OnTop));
    EXPECT_TRUE(model.options.checked(Option::KnownFX)) << "a missing KnownFX key sets the box";
    // The value in the file is " 0", so the leading blank must not keep it from being read as
    // clear.
    EXPECT_FALSE(model.options.checked(Option::KeepMidi));
    EXPECT_EQ(window.topmost, std::vector<TopmostChange>{TopmostChange::MakeTopmost})
        << "OnTop takes effect at once";
    EXPECT_EQ(model.state.recentFiles.at(1), "C:\\A.AWB");
    // Slots count from 1 and keep their key's number: without File2, slot 2 stays empty and File3
    // does not move up.
    EXPECT_EQ(model.state.recentFiles.at(2), "");
    EXPECT_EQ(model.state.recentFiles.at(3), "C:\\C.AWB");
    // The exact count also shows that the list is filled once during the load; a second pass would
    // double it.
    EXPECT_EQ(talmiron.CallsStartingWith("AWEGETUSERBANK"), 128) << "the bank list, with bank 0 shown";
    EXPECT_EQ(model.bankCombo.selectedBank(), 0);
    EXPECT_EQ(talmiron.calls.back(), "AWEQUERYDRAM");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainControllerTest, IllegalDefaultPathIsReportedOnceAndReplacedAtClose) {
    Settings("[Settings]\r\nDefaultPath=Q:\\NOWHERE\\\r\n");
    // Makes the folder display refuse the path, which is how an illegal default path comes to
    // light.
    parts.browserFolderOk = false;
    ASSERT_EQ(controller().lifeCycle().LoadStep(), LifeCycle::LoadOutcome::Run);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"Illegal default Path !"});
    EXPECT_EQ(model.defaultPaths[0], "C:\\");
    EXPECT_TRUE(parts.Called("ShowFolder C:\\"));
    controller().lifeCycle().SaveSettings();
    EXPECT_NE(SettingsText().find("DefaultPath=C:\\\r\n"), std::string::npos) << SettingsText();
}

TEST_F(MainControllerTest, FirstActivationDoesTheStartUpWorkOnce) {
    Settings("[Settings]\r\nKeyboard=-1\r\n");
    // With a driver result of 0 the start asks the PENTORIX question; the single scripted Yes then
    // opens the help at context 1008.
    talmiron.driverResult = 0;
    prompts.yesNo = {true};
    parts.available = true;
    Start();

    EXPECT_EQ(model.status.midiText(), "Midi On");
    EXPECT_TRUE(parts.Called("OpenKeyboard"));
    EXPECT_TRUE(parts.keyboardOpen());
    ASSERT_EQ(model.soundFontParameters.size(), 2u);
    // The entries are packed and not indexed by their P number: P8 is at 0 and P17 at 1.
    EXPECT_EQ(model.soundFontParameters[1].awbKey, "Pan");
    EXPECT_EQ(model.fx.descriptions.reverb[0].name, "Room");
    ASSERT_EQ(model.fx.sets.size(), 2u) << "no FX.DAT: the factory sets";
    EXPECT_EQ(model.fx.sets[0].values[0], 0xB488u);
    EXPECT_EQ(model.fx.kind, FxSet::Reverb) << "the reverb sets are listed";
    EXPECT_EQ(model.fx.name, "Factory Hall");
    // Selecting 0,0 is the visible trace of creating a new bank, and other tests look for it to
    // tell whether one was created.
    EXPECT_TRUE(peers.Called("SelectKeyboardInstrument 0,0")) << "a new bank: nothing chosen";
    EXPECT_EQ(window.title, "new - KESTRAVO V 2.49");
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kPentorixQuestion});
    EXPECT_EQ(help.calls, std::vector<std::string>{"WinHelp 1:1008"});
    EXPECT_FALSE(model.state.firstActivation);
    // Depth 0 and the text Ready show that no status text set during the start-up was left behind.
    EXPECT_EQ(model.status.depth(), 0);
    EXPECT_EQ(model.status.text(), "Ready");

    // The count is taken before the second activation, so anything but the reopening of MIDI that
    // reaches the window parts makes it differ.
    const size_t before = parts.calls.size();
    controller().lifeCycle().Activated();
    EXPECT_EQ(talmiron.calls.back(), "AWEMIDI(-1)");
    EXPECT_EQ(parts.calls.size(), before) << "later activations only reopen MIDI";
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(MainControllerTest, AnActivationWhilePendingEventsAreProcessedDoesNotStartAgain) {
    talmiron.driverResult = 0;
    prompts.yesNo = {false};
    // Calls Activated() again from inside the first activation, as a real window can do while it
    // handles waiting messages. The first-activation mark must already be cleared by then, or the
    // start-up work would run twice.
    window.onPendingEvents = [this] { controller().lifeCycle().Activated(); };
    Start();
    EXPECT_EQ(peers.Count("SelectKeyboardInstrument 0,0"), 1) << "one new bank";
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kPentorixQuestion});
    // One open comes from the outer activation and one from the nested one: reopening MIDI is not
    // part of the work done once.
    EXPECT_EQ(std::count(talmiron.calls.begin(), talmiron.calls.end(), "AWEMIDI(-1)"), 2);
}

TEST_F(MainControllerTest, KeyboardReopensOnlyWithMidiTheSettingAndANormalWindow) {
    // The first row meets every condition and each later row breaks exactly one, so a failing row
    // points to the condition that is not observed.
    struct Case {
        const char* name;
        // Result of opening MIDI. It also decides the status text by itself, so the rows with the
        // setting clear or the window minimised still expect Midi On.
        int16_t midi;
        const char* keyboardKey;
        WindowState state;
        bool opens;
    };
    const Case cases[] = {
        {"all three", 1, "-1", WindowState::Normal, true},
        {"MIDI fails", 0, "-1", WindowState::Normal, false},
        {"setting clear", 1, " 0", WindowState::Normal, false},
        {"minimised", 1, "-1", WindowState::Minimised, false},
    };
    for (const Case& c : cases) {
        // Each row gets its own home, fakes, model and controller, because the keyboard is opened
        // by the first activation and that happens once per model. The fixture's own controller is
        // not built in this test.
        TempHome local;
        local.Write("KESTRAVO/KESTRAVO.DAT", kDataFile);
        local.Write("KESTRAVO/KESTRAVO.INI", std::string("[Window]\r\nState=") +
                                                 std::to_string(static_cast<int>(c.state)) +
                                                 "\r\n[Settings]\r\nKeyboard=" + c.keyboardKey + "\r\n");
        FakeTalmiron fake;
        fake.midiOpenResult = c.midi;
        const TalmironApi table = fake.Install();
        ScriptedPrompts noQuestions;
        FakeWindow host;
        RecordingHelp viewer;
        RecordingWindowParts recorder;
        RecordingPeers others;
        MainModel fresh;
        MainController start(fresh, table, noQuestions, host, viewer, recorder.All(), others.Peers());
        ASSERT_EQ(start.lifeCycle().LoadStep(), LifeCycle::LoadOutcome::Run) << c.name;
        start.lifeCycle().Activated();
        EXPECT_EQ(recorder.Called("OpenKeyboard"), c.opens) << c.name;
        EXPECT_EQ(fresh.status.midiText(), c.midi ? "Midi On" : "Midi Off") << c.name;
    }
}

TEST_F(MainControllerTest, CommandLineBankIsLoadedInsteadOfANewBank) {
    // The bank refers to this file. Its content can be this short, as the test expects the bank to
    // load without a prompt.
    home.Write("SND/PIANO.SBK", "RIFF");
    home.Write("BANKS/ROCK.AWB",
               "[Instrument-List]\r\nInstrument1=004:000 - C:\\SND\\PIANO.SBK/Piano [004]\r\n");
    // Has to be set before Start(), since the first activation decides between this bank and a new
    // one.
    model.state.commandLine = "C:\\BANKS\\ROCK.AWB";
    Start();
    ASSERT_EQ(model.bankList.count(), 1);
    EXPECT_EQ(model.bankList.text(0), "004:000 - C:\\SND\\PIANO.SBK/Piano [004]");
    EXPECT_EQ(window.title, "ROCK.AWB - KESTRAVO V 2.49");
    EXPECT_FALSE(peers.Called("SelectKeyboardInstrument 0,0")) << "no new bank first";
    EXPECT_TRUE(prompts.shown.empty());
    // Loading must not count as an edit, or closing straight away would ask to save the bank.
    EXPECT_FALSE(controller().bankChanges().changed());
}

// After the message the start goes on with a new bank, as the title shows; the program does not
// end.
TEST_F(MainControllerTest, AMissingCommandLineBankIsReported) {
    model.state.commandLine = "C:\\BANKS\\GONE.AWB";
    Start();
    EXPECT_EQ(prompts.shown, std::vector<std::string>{FileDoesNotExistMessage("C:\\BANKS\\GONE.AWB")});
    EXPECT_EQ(window.title, "new - KESTRAVO V 2.49");
}

TEST_F(MainControllerTest, KeepMidiDecidesWhetherDeactivationClosesMidi) {
    Start();
    // False stands for losing the foreground to another program and true for coming back.
    controller().lifeCycle().ApplicationActivation(false);
    EXPECT_EQ(talmiron.calls.back(), "AWEMIDI(0)");
    EXPECT_FALSE(model.state.midiActive);
    EXPECT_EQ(model.status.midiText(), "Midi Off");
    controller().lifeCycle().ApplicationActivation(true);
    EXPECT_EQ(model.status.midiText(), "Midi On");
    // Coming back selects -1,-1 and not 0,0, so no new bank is made on the way.
    EXPECT_EQ(parts.calls.back(), "SelectKeyboardInstrument -1,-1");

    model.options.set(Option::KeepMidi, true);
    // Emptied so that the next check proves that deactivation made no call at all to the card.
    talmiron.calls.clear();
    controller().lifeCycle().ApplicationActivation(false);
    EXPECT_TRUE(talmiron.calls.empty());
    EXPECT_EQ(model.status.midiText(), "Midi On");
}

TEST_F(MainControllerTest, FailedReopenClosesAnOpenKeyboard) {
    Start();
    // Sets the recorded state directly, so the test does not depend on the Keyboard setting.
    parts.open = true;
    controller().lifeCycle().ApplicationActivation(false);
    // The start has already opened MIDI successfully; only the reopening after the deactivation is
    // to fail.
    talmiron.midiOpenResult = 0;
    controller().lifeCycle().ApplicationActivation(true);
    EXPECT_EQ(parts.calls.back(), "CloseKeyboard");
    EXPECT_EQ(model.status.midiText(), "Midi Off");
}

TEST_F(MainControllerTest, ResizeHidesAndRestoresTheKeyboardAboveWhichTheMainWindowStays) {
    Start();
    parts.open = true;
    model.options.set(Option::OnTop, true);
    // Setting OnTop above can itself change the topmost state, so both records are emptied to
    // leave only what the three resizes do.
    window.topmost.clear();
    parts.calls.clear();

    window.state = WindowState::Minimised;
    controller().lifeCycle().Resized();
    EXPECT_TRUE(model.state.wasMinimised);
    window.state = WindowState::Maximised;
    // Going from minimised to maximised must not lose the mark, because the later return to normal
    // relies on it to show the keyboard again.
    controller().lifeCycle().Resized();
    EXPECT_TRUE(model.state.wasMinimised) << "only the normal state clears it";
    window.state = WindowState::Normal;
    controller().lifeCycle().Resized();
    EXPECT_FALSE(model.state.wasMinimised);
    // Covers all three resizes together: one hide and one show, so the keyboard is handled once in
    // each direction.
    EXPECT_EQ(parts.calls, (std::vector<std::string>{"HideKeyboard", "ShowKeyboard"}));
    EXPECT_EQ(window.topmost,
              (std::vector<TopmostChange>{TopmostChange::MakeTopmost, TopmostChange::MakeTopmost}));
}

TEST_F(MainControllerTest, DockedKeyboardFollowsTheMainWindow) {
    Start();
    parts.open = true;
    model.options.set(Option::DockKeyboard, true); // clicking it moves the keyboard at once
    EXPECT_EQ(parts.calls.back(), "MoveKeyboard 100,6500");
    // The fake window does not report its own moves, so the test changes the edge and then calls
    // Moved().
    window.rect.left = 900;
    controller().lifeCycle().Moved();
    // Only the left edge changed, so the keyboard's x follows from 100 to 900 and its y stays at
    // 6500.
    EXPECT_EQ(parts.calls.back(), "MoveKeyboard 900,6500");
    model.options.set(Option::DockKeyboard, false);
    const size_t before = parts.calls.size();
    controller().lifeCycle().Moved();
    EXPECT_EQ(parts.calls.size(), before);
}

// One way of answering the save question at the close. The answers go to the yes/no/cancel prompt
// and the dialogs to the save dialog, where an empty optional means that it was cancelled. The
// field allowed is the expected result of CloseQuery, and written tells whether MINE.AWB must
// exist as a file afterwards.
struct DiscardCase {
    const char* name;
    bool changed;
    std::vector<Answer> answers;
    std::vector<std::optional<std::string>> dialogs;
    bool saveFails;
    bool allowed;
    bool written;
};

// Uses WithParamInterface because MainControllerTest already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class ConfirmDiscardTest : public MainControllerTest, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(ConfirmDiscardTest, Answers) {
    const DiscardCase& c = GetParam();
    Start();
    // Comes after Start() so that creating the new bank cannot affect the flag under test.
    controller().bankChanges().Set(c.changed);
    model.defaultPaths[1] = "C:\\BANKS\\";
    prompts.yesNoCancel.assign(c.answers.begin(), c.answers.end());
    prompts.files.assign(c.dialogs.begin(), c.dialogs.end());
    std::filesystem::create_directories(home.root() / "BANKS");
    if (c.saveFails) {
        // A folder that is not empty occupies the target name, so the bank cannot be written
        // there. It is not a regular file either, so the written check below still gives false.
        std::filesystem::create_directories(home.root() / "BANKS" / "MINE.AWB" / "busy");
    }
    EXPECT_EQ(controller().lifeCycle().CloseQuery(), c.allowed);
    EXPECT_EQ(std::filesystem::is_regular_file(home.root() / "BANKS" / "MINE.AWB"), c.written);
    // Only the first prompt is compared here; when saving fails, a second message follows and is
    // checked separately.
    EXPECT_EQ(prompts.shown.empty() ? "" : prompts.shown[0], c.changed ? kBankQuestion : "");
    if (c.saveFails) {
        EXPECT_EQ(prompts.shown.back(), "The virtual bank could not be saved in C:\\BANKS\\MINE.AWB !");
        // The flag survives a failed save, so the next attempt to close asks again.
        EXPECT_TRUE(controller().bankChanges().changed());
    }
    if (!c.dialogs.empty()) {
        ASSERT_EQ(prompts.saveRequests.size(), 1u);
        EXPECT_EQ(prompts.saveRequests[0], SaveBankDialogRequest("C:\\BANKS\\", "new"))
            << "a new bank asks for a name";
    }
}

// The case name becomes the end of the test name, as in Cases/ConfirmDiscardTest.Answers/YesSaved.
// It must therefore be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmDiscardTest,
    ::testing::Values(
        DiscardCase{"Unchanged", false, {}, {}, false, true, false},
        DiscardCase{"Cancel", true, {Answer::Cancel}, {}, false, false, false},
        DiscardCase{"No", true, {Answer::No}, {}, false, true, false},
        DiscardCase{"YesSaved", true, {Answer::Yes}, {"C:\\BANKS\\MINE.AWB"}, false, true, true},
        // The bank was not written: it must not be thrown away.
        DiscardCase{"YesDialogCancelled", true, {Answer::Yes}, {std::nullopt}, false, false, false},
        DiscardCase{"YesSavingFails", true, {Answer::Yes}, {"C:\\BANKS\\MINE.AWB"}, true, false, false}),
    [](const ::testing::TestParamInfo<DiscardCase>& info) { return std::string(info.param.name); });

TEST_F(MainControllerTest, SaveOfAnExistingBankWritesWithoutDialogAndOverwriteIsAsked) {
    Start();
    std::filesystem::create_directories(home.root() / "BANKS");
    // Any name other than "new" marks the bank as having a file, so saving goes straight to it.
    model.state.currentBankFile = "C:\\BANKS\\OLD.AWB";
    controller().bankChanges().MarkChanged();
    controller().services().SaveBankfile();
    EXPECT_TRUE(prompts.saveRequests.empty());
    EXPECT_NE(home.Read("BANKS/OLD.AWB").find("[AWE]"), std::string::npos);
    EXPECT_FALSE(controller().bankChanges().changed());

    // The [Mine] section is a marker: as long as it can be found, the file has not been replaced.
    home.Write("BANKS/TAKEN.AWB", "[Mine]\r\n");
    // Each call of SaveBankDialog takes one name and one answer, so the first call is refused at
    // the overwrite question and the second goes through.
    prompts.files = {"C:\\BANKS\\TAKEN.AWB", "C:\\BANKS\\TAKEN.AWB"};
    prompts.yesNo = {false, true};
    EXPECT_FALSE(controller().services().SaveBankDialog(model.state.currentBankFile, true));
    EXPECT_EQ(home.Read("BANKS/TAKEN.AWB"), "[Mine]\r\n") << "overwrite refused: nothing written";
    EXPECT_TRUE(controller().services().SaveBankDialog(model.state.currentBankFile, true));
    // The marker is gone, so the old content is replaced and not merged with the new.
    EXPECT_EQ(home.Read("BANKS/TAKEN.AWB").find("[Mine]"), std::string::npos);
    EXPECT_EQ(model.state.currentBankFile, "C:\\BANKS\\TAKEN.AWB");
    // The second request still proposes OLD.AWB, which shows that the refused attempt left the
    // current bank's name alone.
    EXPECT_EQ(prompts.saveRequests.back(), SaveBankDialogRequest("C:\\BANKS\\", "OLD.AWB"));
    EXPECT_EQ(prompts.shown.back(), "File already exists ! Overwrite ?");
}

TEST_F(MainControllerTest, OpenDialogAndRecentFilesLoadBanks) {
    Start();
    home.Write("BANKS/ROCK.AWB", "[AWE]\r\nBank=0\r\n");
    home.Write("BANKS/JAZZ.AWB", "[AWE]\r\nBank=0\r\n");
    model.defaultPaths[1] = "C:\\BANKS\\";
    // The first dialog is cancelled and must leave the bank at "new"; the second returns a file.
    prompts.files = {std::nullopt, "C:\\BANKS\\ROCK.AWB"};
    controller().services().OpenBankDialog();
    EXPECT_EQ(model.state.currentBankFile, "new");
    controller().services().OpenBankDialog();
    EXPECT_EQ(model.state.currentBankFile, "C:\\BANKS\\ROCK.AWB");
    EXPECT_EQ(model.state.recentFiles.at(1), "C:\\BANKS\\ROCK.AWB");
    const FileDialogRequest& request = prompts.openRequests[0];
    EXPECT_EQ(request.title, "Load Bank-File");
    EXPECT_EQ(request.fileName, "*.AWB");
    EXPECT_EQ(request.filter, "Bank File (*.AWB)|*.awb|All files (*.*)|*.*");
    EXPECT_EQ(request.defaultExtension, "AWB");
    EXPECT_EQ(request.initialFolder, "C:\\BANKS\\");
    EXPECT_EQ(request.flags, 0x804u);

    // Adding puts JAZZ.AWB in front of ROCK.AWB, so entry 1 now names another file than the one
    // loaded.
    model.state.recentFiles.Add("C:\\BANKS\\JAZZ.AWB");
    controller().services().OpenRecentFile(1);
    EXPECT_EQ(model.state.currentBankFile, "C:\\BANKS\\JAZZ.AWB");
    EXPECT_EQ(window.title, "JAZZ.AWB - KESTRAVO V 2.49");
}

TEST_F(MainControllerTest, CloseStepInItsOrder) {
    Start();
    parts.available = true;
    parts.open = true;
    RenameFirstFxSet("Renamed");
    // Added in small letters, yet the settings file is expected to hold the path in capitals.
    model.state.recentFiles.Add("c:\\banks\\rock.awb");
    prompts.yesNo = {true};
    // Emptied so that the full comparisons below cover the close alone, without the calls of the
    // start.
    talmiron.calls.clear();
    help.calls.clear();
    controller().lifeCycle().CloseStep();

    EXPECT_EQ(prompts.shown.back(), "FX sets have changed. Do you want to save them ?");
    // MIDI is closed while the window is still registered with the card, and only then is the
    // handle given back, with 0 in place of the 7 used at the load.
    EXPECT_EQ(talmiron.calls, (std::vector<std::string>{"AWEMIDI(0)", "AWEREGISTERHANDLE(0,-1)"}));
    EXPECT_EQ(help.calls, std::vector<std::string>{"WinHelp 2:0"});
    EXPECT_NE(SettingsText().find("File1=C:\\BANKS\\ROCK.AWB"), std::string::npos);
    EXPECT_NE(SettingsText().find("Keyboard=-1"), std::string::npos) << "the keyboard was open at the close";
    EXPECT_NE(home.Read("KESTRAVO/FX.DAT").find("P1=0, Renamed, B488"), std::string::npos);
    // Closing the keyboard is the last call to the window parts, yet Keyboard=-1 was stored, so
    // the setting records the state before the closing.
    EXPECT_EQ(parts.calls.back(), "CloseKeyboard");
    EXPECT_EQ(model.status.depth(), 0);
}

TEST_F(MainControllerTest, CloseStepWithoutSavingTheFxSets) {
    Start();
    RenameFirstFxSet("Renamed");
    prompts.yesNo = {false};
    controller().lifeCycle().CloseStep();
    // The home starts without FX.DAT and the sets come from the data file, so its absence proves
    // that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(home.app() / "FX.DAT"));
    EXPECT_NE(SettingsText().find("[Window]"), std::string::npos);
}

TEST_F(MainControllerTest, FxSetsThatCannotBeSavedAreReported) {
    Start();
    RenameFirstFxSet("Renamed");
    prompts.yesNo = {true};
    // A read-only FX.DAT is never replaced.
    home.Write("KESTRAVO/FX.DAT", "[FX]\nP1=0, Old\n");
    // Happens after Start(), so the sets in memory are still the factory ones with the rename, and
    // after the write, which needs a writable file.
    std::filesystem::permissions(home.app() / "FX.DAT", std::filesystem::perms::owner_read);
    controller().lifeCycle().CloseStep();
    EXPECT_EQ(prompts.shown.back(), "The FX sets could not be saved in FX.DAT !");
    EXPECT_NE(SettingsText().find("[Window]"), std::string::npos) << "the settings are stored all the same";
}

TEST_F(MainControllerTest, DroppedFilesOpenByType) {
    Start();
    parts.available = true;
    // Bank 2 differs from bank 0 shown at the start, so the 2 in the load call proves that the
    // chosen bank is used.
    controller().awe32().ChooseBank(2);
    home.Write("BANKS/ROCK.AWB", "[AWE]\r\nBank=0\r\n");
    // The flag tells whether the file is loaded into the chosen bank. The last name is in small
    // letters and is ignored, because the extension is compared with its case.
    const std::pair<const char*, bool> cases[] = {
        {"C:\\SBK\\PIANO.SBK", true},
        {"C:\\WAV\\DRUM.WAV", false},
        {"C:\\BANKS\\rock.awb", false},
    };
    for (const auto& [dropped, loadedIntoBank] : cases) {
        talmiron.droppedFile = dropped;
        talmiron.calls.clear();
        controller().routing().FilesDropped(3);
        EXPECT_EQ(talmiron.calls.front(), "AWEGETDROPPEDFILE(3,256)");
        EXPECT_EQ(talmiron.Called("AWELOADUSERBANK(2," + std::string(dropped) + ")"), loadedIntoBank)
            << dropped;
        // The first call is the query for the dropped name; ignored files must cause no further
        // call.
        EXPECT_EQ(talmiron.calls.size() > 1, loadedIntoBank) << dropped;
    }
    EXPECT_EQ(model.state.currentBankFile, "new");
    // The blanks around the name must be removed before the type is decided and the file is
    // opened.
    talmiron.droppedFile = "  C:\\BANKS\\ROCK.AWB  ";
    controller().routing().FilesDropped(4);
    EXPECT_EQ(model.state.currentBankFile, "C:\\BANKS\\ROCK.AWB") << "an AWB file is loaded as the bank";
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MainControllerTest, MidiAndEffectMessagesReachTheKeyboardAndTheEffects) {
    Start();
    talmiron.midiIsNoteOn = true;
    talmiron.midiNote = 61;
    talmiron.midiVelocity = 64;
    // The bytes of 0x403D91 from the lowest are the status 0x91, note 0x3D (61) and velocity 0x40
    // (64), which agree with the values the fake is set to return. The card receives the same
    // number in decimal, 4210065.
    controller().routing().PostedMessage(kMmMimData, 0, 0x403D91);
    EXPECT_EQ(talmiron.calls.back(), "AWECHECKMIDIDATA(4210065)");
    EXPECT_EQ(parts.calls.back(), "ShowKey 61,64");
    controller().routing().PostedMessage(kWmUserNotify, 0, 0);
    EXPECT_EQ(talmiron.calls.back(), "AWEGETFX");

    talmiron.midiIsNoteOn = false;
    const size_t before = parts.calls.size();
    // The status byte 0x81 is a note-off. The data is judged by the fake's reply, which is why
    // midiIsNoteOn is cleared first.
    controller().routing().PostedMessage(kMmMimData, 0, 0x3D81);
    EXPECT_EQ(parts.calls.size(), before) << "only note-ons are shown";
}

// 6024: the path at lParam, read through AWEUTILGETCHAR, goes through load bank with its question
// and messages.
TEST_F(MainControllerTest, SysExBankSwitchLoadsTheNamedBankAsTheUserWould) {
    Start();
    home.Write("BANKS/ROCK.AWB", "[AWE]\r\nBank=0\r\n");
    home.Write("BANKS/JAZZ.AWB", "[AWE]\r\nBank=0\r\n");
    // The message carries only the address of the text, so the characters must stay alive for as
    // long as the handler reads them; static arrays make sure of that.
    static const char rock[] = "C:\\BANKS\\ROCK.AWB";
    static const char jazz[] = "C:\\BANKS\\JAZZ.AWB";
    static const char missing[] = "C:\\BANKS\\GONE.AWB";
    static const char empty[] = "";
    auto request = [this](const char* path) {
        controller().routing().PostedMessage(kWmUserLoadBank, 0, reinterpret_cast<intptr_t>(path));
    };

    request(rock);
    EXPECT_EQ(model.state.currentBankFile, rock);
    EXPECT_EQ(window.title, "ROCK.AWB - KESTRAVO V 2.49");

    // The current bank again: nothing happens, even after the file changed on disk.
    home.Write("BANKS/ROCK.AWB", "[AWE]\r\nBank=5\r\n");
    // With unsaved changes a reload would have to ask first, so the absence of a prompt proves
    // that the current bank is recognised before that question.
    controller().bankChanges().MarkChanged();
    request(rock);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(controller().bankChanges().changed());

    // Unsaved changes: the question of ConfirmDiscard, whose Cancel keeps the bank.
    prompts.yesNoCancel = {Answer::Cancel, Answer::No};
    request(jazz);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kBankQuestion});
    EXPECT_EQ(model.state.currentBankFile, rock);
    // Takes the second answer, No: the changes are dropped and the requested bank replaces the
    // current one.
    request(jazz);
    EXPECT_EQ(model.state.currentBankFile, jazz);

    prompts.shown.clear();
    request(missing);
    EXPECT_EQ(prompts.shown, std::vector<std::string>{FileDoesNotExistMessage(missing)});
    request(empty);
    request(nullptr);
    EXPECT_EQ(prompts.shown.size(), 1u) << "an empty request is ignored";
    EXPECT_EQ(model.state.currentBankFile, jazz);
}

TEST_F(MainControllerTest, InitUploadActsOnceOnANonEmptyMarker) {
    Start();
    // Counts uploads by their call text, so the other calls to the card do not disturb the number.
    const auto uploads = [this] { return talmiron.CallsStartingWith("AWESETEMULATION(-1)"); };
    // The automatic option is still clear, so the request leaves neither an upload nor a marker
    // behind.
    controller().services().RequestAutomaticUpload();
    EXPECT_EQ(uploads(), 0);
    EXPECT_EQ(model.initUpload, "");
    model.options.set(Option::AutomaticOnChange, true);
    controller().services().SetInitUploadText("");
    EXPECT_EQ(uploads(), 0);
    controller().services().SetInitUploadText("Do It !");
    // The marker is emptied after the upload, and the count of 1 shows that emptying it does not
    // start another.
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(model.initUpload, "");
}

TEST_F(MainControllerTest, ChangePathTakesTheFolderOfTheChosenName) {
    Start();
    model.defaultPaths[0] = "C:\\OLD\\";
    // The first dialog is cancelled, which must keep the old path; the second returns a name
    // inside the new folder.
    prompts.files = {std::nullopt, "C:\\SOUNDS\\SBK-Dir"};
    controller().services().ChangePath(0);
    EXPECT_EQ(model.defaultPaths[0], "C:\\OLD\\");
    controller().services().ChangePath(0);
    EXPECT_EQ(model.defaultPaths[0], "C:\\SOUNDS\\");
    const FileDialogRequest& request = prompts.saveRequests[0];
    EXPECT_EQ(request.title, "Change default path");
    EXPECT_EQ(request.fileName, "SBK-Dir");
    EXPECT_EQ(request.filter, "Soundfont File (*.SBK)|*.sbk|All files (*.*)|*.*");
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_EQ(request.initialFolder, "C:\\OLD\\");
    EXPECT_EQ(request.flags, 0x804u);
    // Index 1 is the folder for banks, so the proposed name changes with it.
    EXPECT_EQ(ChangePathDialogRequest(1, "").fileName, "AWB-Dir");
}

TEST(CommandLine, DosPathsStayAndHostPathsAreConverted) {
    TempHome home; // drive C: is the temporary home
    home.Write("BANKS/ROCK.AWB", "[AWE]\n");
    EXPECT_EQ(CommandLineBankPath({}), "");
    EXPECT_EQ(CommandLineBankPath({"C:\\BANKS\\ROCK.AWB"}), "C:\\BANKS\\ROCK.AWB");
    EXPECT_EQ(CommandLineBankPath({(home.root() / "BANKS" / "ROCK.AWB").string()}), "C:\\BANKS\\ROCK.AWB");
    // A path with blanks given as several arguments is one path.
    home.Write("MY BANKS/A.AWB", "[AWE]\n");
    // The arguments are joined with one blank before the conversion: MY and BANKS/A.AWB give the
    // folder MY BANKS.
    EXPECT_EQ(CommandLineBankPath({(home.root() / "MY").string(), "BANKS/A.AWB"}), "C:\\MY BANKS\\A.AWB");
}

TEST(MainWindowHelpers, HelpContextsAndDropKinds) {
    // The context is the tab's index plus 1001, so tab 3 gives 1004.
    EXPECT_EQ(HelpContextForTab(0), 1001u);
    EXPECT_EQ(HelpContextForTab(3), 1004u);
    // The extension need not be at the end of the name: .AWB followed by .BAK still counts as a
    // bank.
    EXPECT_EQ(DropKindFor("C:\\X.AWB.BAK"), DropKind::VirtualBank);
    EXPECT_EQ(DropKindFor("C:\\X.SBK"), DropKind::SbkFile);
    EXPECT_EQ(DropKindFor("C:\\X.SF2"), DropKind::SbkFile);
    EXPECT_EQ(DropKindFor("C:\\X.SF3"), DropKind::SbkFile);
    // Small letters do not match, as with the dropped rock.awb.
    EXPECT_EQ(DropKindFor("C:\\X.sbk"), DropKind::Ignored);
}

} // namespace
} // namespace kestravo
