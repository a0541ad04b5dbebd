// The main window's services and the pieces behind them: status line with the hourglass, the
// text-box rule, always on top, help pages, external programs and the file dialog filters.
#include "app/ui/main/qt/desktop_mixer.h"
#include "app/ui/main/qt/external_program.h"
#include "app/ui/main/qt/help_window.h"
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/qt_user_prompts.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "tests/app/ui/main/ui_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace kestravo::ui::testing {
namespace {

bool Hourglass() {
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

TEST_F(MainWindowTest, NestedStatusTextsKeepTheHourglassUntilTheLastRestore) {
    Start();
    auto* status = Find<QLabel>("panStatus(0)");
    MainServices& services = window->controller().services();
    services.SetStatus("A", false);
    services.SetStatus("B", false);
    EXPECT_EQ(status->text(), "B");
    services.SetStatus("", true);
    EXPECT_EQ(status->text(), "A");
    EXPECT_TRUE(Hourglass());
    services.SetStatus("", true);
    EXPECT_EQ(status->text(), "Ready");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    services.SetStatus("", true);
    EXPECT_EQ(status->text(), "Ready");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, TextBoxSelectsAllByKeyboardButNotUnderAClick) {
    Start();
    auto* path = Find<QLineEdit>("txtDefaultPath(0)");
    auto* other = Find<QLineEdit>("txtDefaultPath(1)");
    path->setText("C:\\SOUNDS\\");
    window->controls().mTab->setCurrentIndex(3);

    path->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(path->selectedText(), "C:\\SOUNDS\\");

    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::mouseClick(path, Qt::LeftButton, {}, QPoint(4, path->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(path->hasFocus());
    EXPECT_TRUE(path->selectedText().isEmpty());

    // Keys typed as the focus arrives are kept: the next key does not replace them.
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    path->setFocus(Qt::TabFocusReason);
    path->end(false);
    QTest::keyClick(path, 'X');
    QCoreApplication::processEvents();
    QTest::keyClick(path, 'Y');
    EXPECT_EQ(path->text().toStdString(), "C:\\SOUNDS\\XY");
}

TEST_F(MainWindowTest, ChangeStartsInTheTypedPathAndShowsTheChosenFolder) {
    Start();
    window->controls().mTab->setCurrentIndex(3);
    auto* path = Find<QLineEdit>("txtDefaultPath(1)");
    path->selectAll();
    QTest::keyClicks(path, "D:\\BANKS");
    prompts.files = {std::nullopt, "C:\\SOUNDS\\AWB-Dir"};
    auto* change = Find<QPushButton>("btChangePath(1)");
    QTest::mouseClick(change, Qt::LeftButton);
    EXPECT_EQ(path->text(), "D:\\BANKS"); // cancelled: nothing changes
    QTest::mouseClick(change, Qt::LeftButton);
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    EXPECT_EQ(prompts.saveRequests[0].initialFolder, "D:\\BANKS");
    EXPECT_EQ(path->text(), "C:\\SOUNDS\\");
    EXPECT_EQ(window->model().defaultPaths[1], "C:\\SOUNDS\\");
}

TEST_F(MainWindowTest, SavedPositionWhereTheWindowFitsIsKeptAtStart) {
    // A place where the fixed-size window fits, though a window of Qt's default size would not.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int left = screen.width() - 500;
    const int top = screen.height() - 450;
    home.Write("KESTRAVO/KESTRAVO.INI",
               "[Window]\nLeft=" + std::to_string(left * 15) + "\nTop=" + std::to_string(top * 15) + "\n");
    Start();
    EXPECT_TRUE(window->close());
    const std::string settings = home.Read("KESTRAVO/KESTRAVO.INI");
    EXPECT_NE(settings.find("Left=" + std::to_string(left * 15) + "\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Top=" + std::to_string(top * 15) + "\r\n"), std::string::npos) << settings;
}

TEST_F(MainWindowTest, OnTopBoxMakesTheWindowTopmostAndBack) {
    Start();
    auto* onTop = Find<QCheckBox>("chkOnTop");
    QTest::mouseClick(onTop, Qt::LeftButton);
    EXPECT_TRUE(window->model().options.checked(Option::OnTop));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(onTop, Qt::LeftButton);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MainWindowTest, DialogsAreCentredOnTheMainWindowAndFollowAlwaysOnTop) {
    Start();
    window->move(100, 80);
    QCoreApplication::processEvents();
    QWidget dialog(nullptr, Qt::Dialog);
    dialog.resize(200, 100);
    QTest::mouseClick(Find<QCheckBox>("chkOnTop"), Qt::LeftButton);
    window->CenterDialog(&dialog, false);
    const QRect main = window->frameGeometry();
    // Within the pixel that integer halves may lose.
    EXPECT_LE((dialog.frameGeometry().center() - main.center()).manhattanLength(), 2);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);

    // Unchecked: a dialog is left as it is unless forced.
    QTest::mouseClick(Find<QCheckBox>("chkOnTop"), Qt::LeftButton);
    window->ApplyOnTop(&dialog, false);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    window->ApplyOnTop(&dialog, true);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MainWindowTest, SoundMixerIsStartedAsAProgramOrReportedWithWhatWasTried) {
    Start();
    // A search path holding one mixer, a script that leaves a mark where it ran.
    const auto bin = home.root() / "bin";
    const auto mark = home.root() / "qpwgraph.ran";
    home.Write("bin/qpwgraph", "#!/bin/sh\n/usr/bin/touch '" + mark.string() + "'\n");
    std::filesystem::permissions(bin / "qpwgraph", std::filesystem::perms::owner_all);
    const struct {
        const char* mixerLine; // SBWIN.INI "General" "Mixer"
        std::string path;      // PATH
        std::string message;   // "" when started
    } cases[] = {
        {"", bin.string(), ""},
        {"", (home.root() / "nothing").string(), "Could not start that application !\n" + std::string(kDesktopMixers)},
        {"/nonexistent/sbmixer.exe", bin.string(), "Could not start that application !\n/nonexistent/sbmixer.exe"},
        {"/bin/true --quiet", bin.string(), ""},
    };
    for (const auto& c : cases) {
        home.Write("windows/SBWIN.INI", std::string("[General]\nMixer=") + c.mixerLine + "\n");
        home.SetEnvironment("PATH", c.path);
        platform::ForgetCachedProfiles();
        prompts.shown.clear();
        window->menus().Item("mnuUtil(0)")->trigger();
        EXPECT_EQ(prompts.shown, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.mixerLine;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(mark); }, 10000)) << "the desktop's mixer ran";
}

TEST(DesktopMixer, TheFirstInstalledInTheOrderOfPreference) {
    const struct {
        std::vector<QString> installed;
        QString command;
    } cases[] = {
        {{"qpwgraph", "pwvucontrol", "pavucontrol"}, "pavucontrol"},
        {{"qpwgraph", "pwvucontrol", "alsamixer", "xterm"}, "pwvucontrol"},
        {{"qpwgraph", "alsamixer", "xterm"}, "qpwgraph"},
        {{"alsamixer", "xterm", "x-terminal-emulator"}, "x-terminal-emulator -e alsamixer"},
        {{"alsamixer", "xterm"}, "xterm -e alsamixer"},
        {{"alsamixer"}, ""}, // no terminal to show it in
        {{}, ""},
    };
    for (const auto& c : cases) {
        const auto installed = [&](const QString& program) {
            return std::find(c.installed.begin(), c.installed.end(), program) != c.installed.end();
        };
        EXPECT_EQ(DesktopMixerCommand(installed).toStdString(), c.command.toStdString());
    }
}

TEST_F(MainWindowTest, MenuShortcutsAndHelpItems) {
    Start();
    EXPECT_EQ(window->menus().Item("mnuFile(0)")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(window->menus().Item("mnuUtil(2)")->shortcut(), QKeySequence("Ctrl+K"));
    window->menus().Item("mnuHelp(0)")->trigger();
    window->menus().Item("mnuHelp(1)")->trigger();
    EXPECT_EQ(help.calls, (std::vector<std::string>{"WinHelp 4:0", "WinHelp 3:0"}));
}

TEST(HelpWindow, ShowsThePageOfAContextAndClosesOnQuit) {
    TempHome home;
    home.Write("KESTRAVO/help/1004.html", "<html><body><h1>Options</h1></body></html>");
    const std::string helpFile = platform::ApplicationDirectory() + "\\KESTRAVO.HLP";
    QtHelpViewer viewer;
    viewer.WinHelp(helpFile, HelpCommand::Context, 1004);
    HelpWindow* shown = ExistingHelpWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->CurrentPage(), "1004.html");
    EXPECT_TRUE(shown->PageFound());

    viewer.WinHelp(helpFile, HelpCommand::Context, 1003); // no such page: said in the window
    EXPECT_FALSE(shown->PageFound());

    viewer.WinHelp(helpFile, HelpCommand::Quit, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ExistingHelpWindow(), nullptr);
}

TEST(ExternalProgram, CommandLineIsSplitWithoutAShell) {
    TempHome home;
    home.Write("SB16/SBMIXER.EXE", "");
    const std::string mixer = (home.root() / "SB16/SBMIXER.EXE").string();
    const struct {
        const char* commandLine;
        const char* file;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"C:\\SB16\\SBMIXER.EXE /s", "", QString::fromStdString(mixer), {"/s"}},
        {"pavucontrol", "", "pavucontrol", {}},
        // A file name with blanks and shell characters stays one argument.
        {"wavedit -n", "/tmp/a b;rm x.wav", "wavedit", {"-n", "/tmp/a b;rm x.wav"}},
        {"", "", "", {}},
    };
    for (const auto& c : cases) {
        const ProgramCall call = ProgramCallFor(c.commandLine, c.file);
        EXPECT_EQ(call.program, c.program) << c.commandLine;
        EXPECT_EQ(call.arguments, c.arguments) << c.commandLine;
    }
}

TEST(FileDialogFilters, PatternsMatchBothCasesOfHostNames) {
    EXPECT_EQ(QtNameFilters("Bank File (*.AWB)|*.awb|All files (*.*)|*.*"),
              (QStringList{"Bank File (*.awb *.AWB)", "All files (*.*)"}));
    EXPECT_EQ(QtNameFilters("Soundfont File (*.SBK)|*.sbk;*.awb"),
              QStringList{"Soundfont File (*.sbk *.SBK *.awb *.AWB)"});
}

} // namespace
} // namespace kestravo::ui::testing
