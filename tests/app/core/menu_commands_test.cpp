/*
 * Runs menu commands by item name against a real main model and controller, with fakes for the
 * API, prompts, help, window parts, peers and the windows a command opens. The fixture brings the
 * controller to its running state first and builds the commands on top of it. A test then sets the
 * model or a fake, calls Run with a name from the menu layout, and reads back the recorded calls
 * or the changed model. The windows fake also keeps the wave dialog's Apply callback, so a test
 * can press Apply after the command has returned.
 */
#include "app/ui/main/main_controller.h"
#include "app/ui/main/menu_commands.h"
#include "app/ui/main/menu_layout.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/app/core/test_fixtures.h"

#include <gtest/gtest.h>
#include <optional>

namespace kestravo {
namespace {

using testing::FakeTalmiron;
using testing::FakeWindow;
using testing::RecordingHelp;
using testing::RecordingPeers;
using testing::RecordingWindowParts;
using testing::ScriptedPrompts;
using testing::TempHome;

// Goes to disk as KESTRAVO.DAT before the controller exists; with this single parameter line the
// load step has to end in Run.
constexpr const char* kDataFile = "[Parameter]\r\nP8=Filter Cutoff, Cutoff, FilterCutoff, 13500, 0\r\n";
// A bank line starts with two three-digit numbers, followed by the path, a slash and the name
// inside the file. These two entries differ in file type, which decides whether the wave
// parameters open.
constexpr const char* kWavEntry = "001:002 - C:\\SND\\PIANO.WAV/22 KHz - Mono [005]";
constexpr const char* kSbkEntry = "000:002 + C:\\SND\\GM.SBK/Piano [000]";

// The windows a command opens, recorded; the programs it starts fail unless `starts`.
class RecordingCommandWindows : public CommandWindows {
public:
    // Calls are kept in order with their arguments appended after a blank, so one vector
    // comparison checks what was opened, with which value, and that nothing else was opened.
    std::vector<std::string> calls;
    bool starts = false;
    // The second text is what the failure prompt names when the mixer cannot be started.
    DesktopProgram mixer{"", "pavucontrol or alsamixer"};
    std::optional<WaveParameterEditor> waveEditor;
    std::function<void()> waveApplied;

    void CloseMainWindow() override { calls.push_back("CloseMainWindow"); }
    void OpenSlotMap() override { calls.push_back("OpenSlotMap"); }
    void OpenMemoryPlan() override { calls.push_back("OpenMemoryPlan"); }
    void ShowAboutBox() override { calls.push_back("ShowAboutBox"); }
    void ShowSbkInfo(const std::string& file) override { calls.push_back("ShowSbkInfo " + file); }
    // Editor and Apply callback are moved into members, so both outlive the Run call and a test
    // can apply later. The last callback is dropped.
    void OpenWaveParameters(WaveParameterEditor editor, std::function<void()> applied,
                            std::function<void()>) override {
        calls.push_back("OpenWaveParameters");
        waveEditor.emplace(std::move(editor));
        waveApplied = std::move(applied);
    }
    // The callback that would take the chosen index is dropped here and in OpenBankIndex, so these
    // tests cover the starting value but not the answer.
    void OpenInstrumentIndex(int value, std::function<void(int16_t)>) override {
        calls.push_back("OpenInstrumentIndex " + std::to_string(value));
    }
    void OpenBankIndex(int value, std::function<void(int16_t)>) override {
        calls.push_back("OpenBankIndex " + std::to_string(value));
    }
    bool StartProgram(const std::string& commandLine, const std::string& file) override {
        calls.push_back("StartProgram " + commandLine + "|" + file);
        return starts;
    }
    DesktopProgram DesktopMixer() const override { return mixer; }
    TextClipboard& Clipboard() override { return clipboard; }
    void RenderSong(SongRenderCommand&) override { calls.push_back("RenderSong"); }

    // A member rather than a local, because Clipboard() hands out a reference that must stay valid
    // as long as the recorder.
    struct : TextClipboard {
        std::string text;
        void SetText(const std::string& t) override { text = t; }
    } clipboard;
};

class MenuCommandsTest : public ::testing::Test {
protected:
    // The order matters: the data file is in place before the load step, the API is installed
    // before the controller receives it, and the commands come last because they take the running
    // controller. The load check is an EXPECT because googletest does not allow ASSERT in a
    // constructor; a failed load is reported and construction goes on.
    MenuCommandsTest() {
        home.Write("KESTRAVO/KESTRAVO.DAT", kDataFile);
        api = talmiron.Install();
        controller.emplace(model, api, prompts, window, help, parts.All(), peers.Peers());
        EXPECT_EQ(controller->lifeCycle().LoadStep(), LifeCycle::LoadOutcome::Run);
        controller->lifeCycle().Activated();
        commands.emplace(CommandParts{model, *controller, api, prompts, help, parts.All(), peers, windows});
    }
    // The list is sorted, so the position comes from Add and not from the count. This sets the
    // current line without selecting it; tests that need a selection make it themselves.
    void CurrentEntry(const std::string& text) {
        const int entry = model.bankList.Add(text);
        model.bankList.setCurrentIndex(entry);
    }

    TempHome home;
    FakeTalmiron talmiron;
    TalmironApi api;
    ScriptedPrompts prompts;
    FakeWindow window;
    RecordingHelp help;
    RecordingWindowParts parts;
    RecordingPeers peers;
    RecordingCommandWindows windows;
    MainModel model;
    // Optional because both are built in the constructor body, after the data file and API.
    // Members are destroyed in reverse order, so the commands go before the controller they were
    // given, and both go before the fakes above.
    std::optional<MainController> controller;
    std::optional<MenuCommands> commands;
};

// The layout names the items; every one the user can choose has its command, and no command is
// left without an item.
TEST_F(MenuCommandsTest, EveryChoosableItemOfTheLayoutHasItsCommand) {
    int withCommand = 0;
    for (const auto* menus : {&MenuBar(), &PopupMenus()}) {
        for (const MenuDescription& menu : *menus) {
            for (const MenuItemDescription& item : menu.items) {
                // Separators, Close items and poplstAWE(5) must have no command; Has is compared
                // in both directions, so a surplus command on one of them fails as well.
                const bool choosable = item.caption != "-" && item.caption != "Close" && item.name != "poplstAWE(5)";
                EXPECT_EQ(commands->Has(item.name), choosable) << item.name;
                withCommand += choosable ? 1 : 0;
            }
        }
    }
    EXPECT_FALSE(commands->Run("mnuFile(4)")) << "a separator";
    EXPECT_FALSE(commands->Run("poplstBank(9)")) << "Close";
    EXPECT_FALSE(commands->Run("mnuNoSuchItem"));
    // Guards against an empty layout, with which the loops above would pass without checking
    // anything.
    EXPECT_GT(withCommand, 0);
}

TEST_F(MenuCommandsTest, ItemsOpenTheirWindows) {
    parts.browserFile = "C:\\SND\\GM.SBK";
    const struct {
        const char* item;
        const char* call;
    } cases[] = {{"mnuFile(14)", "CloseMainWindow"},
                 {kSlotMapItem, "OpenSlotMap"},
                 {kMemoryPlanItem, "OpenMemoryPlan"},
                 {"mnuHelp(3)", "ShowAboutBox"},
                 {"poplstSBK(0)", "ShowSbkInfo C:\\SND\\GM.SBK"}};
    for (const auto& c : cases) {
        // Cleared per case, so the comparison proves that the item caused exactly one call.
        windows.calls.clear();
        EXPECT_TRUE(commands->Run(c.item));
        EXPECT_EQ(windows.calls, std::vector<std::string>{c.call}) << c.item;
    }
}

TEST_F(MenuCommandsTest, TheKeyboardItemOpensAndClosesTheKeyboard) {
    parts.available = true;
    // The same item is run twice: the first run opens the keyboard, the second finds it open and
    // closes it.
    commands->Run("mnuUtil(2)");
    EXPECT_TRUE(parts.keyboardOpen());
    commands->Run("mnuUtil(2)");
    EXPECT_FALSE(parts.keyboardOpen());
    EXPECT_TRUE(parts.Called("OpenKeyboard"));
    EXPECT_TRUE(parts.Called("CloseKeyboard"));
}

TEST_F(MenuCommandsTest, HelpItemsOpenTheHelpFile) {
    // Drops what the setup may have recorded, so that just the two items below are compared.
    help.calls.clear();
    commands->Run("mnuHelp(0)");
    commands->Run("mnuHelp(1)");
    EXPECT_EQ(help.calls, (std::vector<std::string>{"WinHelp 4:0", "WinHelp 3:0"}));
}

// Each Apply of the dialog is a change of the bank of its own and an upload request.
TEST_F(MenuCommandsTest, WaveParametersOfAWavEntryMarkTheBankAtEachApply) {
    CurrentEntry(kSbkEntry);
    commands->Run("poplstBank(5)");
    EXPECT_TRUE(windows.calls.empty()) << "not for an SBK entry";

    // Selects the SBK line as well, so two lines are selected before the command runs and the
    // count of 1 below shows that it reduced the selection to the current WAV line.
    model.bankList.setSelected(model.bankList.currentIndex(), true);
    CurrentEntry(kWavEntry);
    model.bankList.setSelected(model.bankList.currentIndex(), true);
    commands->Run("poplstBank(5)");
    ASSERT_EQ(windows.calls, std::vector<std::string>{"OpenWaveParameters"});
    EXPECT_EQ(model.bankList.selectedCount(), 1) << "the current entry alone";
    EXPECT_EQ(model.status.depth(), 0);
    // Opening the dialog changes nothing in the bank; the change and its undo step appear when the
    // stored Apply callback runs.
    EXPECT_FALSE(controller->bankChanges().changed());

    windows.waveApplied();
    EXPECT_TRUE(controller->bankChanges().changed());
    EXPECT_TRUE(controller->history().canUndo());
}

TEST_F(MenuCommandsTest, IndexDialogsStartFromTheCurrentEntry) {
    commands->Run("poplstBank(3)");
    EXPECT_TRUE(windows.calls.empty()) << "no current entry";
    // 017:042 splits into 17 for the instrument dialog and 42 for the bank dialog, with the
    // leading zeros gone.
    CurrentEntry("017:042 + C:\\SND\\GM.SBK/Piano [000]");
    commands->Run("poplstBank(3)");
    commands->Run("poplstBank(4)");
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"OpenInstrumentIndex 17", "OpenBankIndex 42"}));
}

TEST_F(MenuCommandsTest, ADrivePlaceShowsTheDriveTheMenuShowed) {
    // poplstDir(4) stands for the second drive in this list. From "d: [data]" the command keeps
    // the letter alone, in upper case, giving ShowDrive D.
    commands->SetShownDrives({"c:", "d: [data]"});
    parts.calls.clear();
    commands->Run("poplstDir(4)");
    EXPECT_EQ(parts.calls, std::vector<std::string>{"ShowDrive D"});
}

TEST_F(MenuCommandsTest, ProgramsThatCannotStartAreTold) {
    model.state.sbkEditor = "C:\\SB16\\SBKEDIT.EXE";
    parts.browserFile = "C:\\SND\\GM.SBK";
    commands->Run("poplstSBK(1)");
    commands->Run("mnuUtil(0)");
    // Just the editor reaches StartProgram, which returns false because `starts` is left unset.
    // The mixer item prompts without a start attempt being recorded.
    EXPECT_EQ(windows.calls, std::vector<std::string>{"StartProgram C:\\SB16\\SBKEDIT.EXE|C:\\SND\\GM.SBK"});
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{
                                 "Could not start that application !\nC:\\SB16\\SBKEDIT.EXE C:\\SND\\GM.SBK",
                                 "Could not start that application !\npavucontrol or alsamixer"}));
}

} // namespace
} // namespace kestravo
