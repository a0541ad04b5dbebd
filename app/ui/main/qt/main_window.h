#pragma once
// frmMain: the main window. It shows the core's models, implements the window services the
// life-cycle logic needs (WindowHost) and turns Qt events into the calls of the MainController.
// Menus, keys, popups and views are separate pieces wired here.
#include "app/core/common/qt/dialog_owner.h"
#include "app/core/common/qt/twips.h"
#include "app/panels/keyboard/qt/qt_keyboard_window.h"
#include "app/ui/browser/entry_source.h"
#include "app/ui/browser/preset_audition.h"
#include "app/ui/browser/sound_file_browser.h"
#include "app/ui/dialogs/qt/reference_search_window.h"
#include "app/ui/main/main_controller.h"
#include "app/ui/main/main_model.h"
#include "app/ui/main/menu_commands.h"
#include "app/ui/main/qt/main_controls.h"

#include <QMainWindow>
#include <memory>

namespace kestravo::ui {

class BrowserView;
class AuditionView;
class KeyboardPreview;
class MainMenus;
class MessageHook;
class OptionsView;
class QtCommandWindows;
class StatusView;

// What the window's views of its controls (options, mouse actions, keys) act on; the menus' items
// go to MenuCommands.
struct MainContext {
    MainModel& model;
    MainController& controller;
    HelpViewer& help;
    BrowserCommands& browser;
    MainControls& controls;
    MainMenus& menus;
    QWidget* window;
};

class MainWindow : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    // The keyboard, the browser, the bank's side of the browser and FindSbkFile are this window's own;
    // the controller owns the rest of what the bank asks for.
    MainWindow(const TalmironApi& talmiron, UserPrompts& prompts, HelpViewer& help);
    ~MainWindow() override;

    MainModel& model() { return model_; }
    MainController& controller() { return controller_; }
    const MainControls& controls() const { return controls_; }
    MainMenus& menus() { return *menus_; }
    // What each menu and popup item does.
    MenuCommands& commands() { return *commands_; }
    VirtualKeyboard& keyboard() { return keyboard_; }
    // frmKeyboard while the keyboard is open, else nullptr.
    KeyboardForm* keyboardForm() const { return keyboard_.isOpen() ? keyboardWindows_.form() : nullptr; }
    SoundFileBrowser& browser() { return browser_; }
    PresetAudition& audition() { return audition_; }
    // FindSbkFile for the bank file: "Update reference to SBK-file" below the SBK default path.
    SbkFileFinder& sbkFileFinder() { return finder_; }
    // Re-reads the options and default paths after the program changed them.
    void ShowOptions();
    // The menu states, recomputed from the models and the browser lists.
    void RecomputeMenuStates();

    // For the application's other windows: topmost while "Window is always on top" is checked,
    // otherwise made ordinary when forced, else left alone.
    void ApplyOnTop(QWidget* window, bool force);
    // Every dialog calls it when it loads: centred on the screen or on this window, then ApplyOnTop.
    void CenterDialog(QWidget* dialog, bool onScreen);
    // While a dialog that is not modal works on the window's data, the window takes no input; its
    // dialogs (its child windows) stay enabled.
    void SetInputEnabled(bool enabled);
    // This window, its CenterDialog and its SetInputEnabled, for the dialogs of the features.
    DialogOwner dialogOwner();

    // WindowHost
    uint16_t windowHandle() const override;
    Rect frame() const override;
    void moveTo(const Point& topLeft) override;
    Size windowSize() const override;
    void resizeTo(const Size& size) override;
    Size screenSize() const override;
    WindowState windowState() const override;
    void setWindowState(WindowState state) override;
    void setTitle(const std::string& title) override;
    void setTopmost(TopmostChange change) override;
    void acceptDrops() override;
    void processPendingEvents() override;
    void quit() override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ApplicationStateChanged(Qt::ApplicationState state);
    // No dialog is open, no popup menu, no long operation runs and the window takes input.
    bool ReadyForBankSwitch() const;
    // The parts this window owns: the keyboard, the browser (and its side of the bank) and FindSbkFile.
    WindowParts OwnParts();
    BankPeers OwnBankPeers();

    MainModel model_;
    MainControls controls_;
    MessageHook* hook_;
    MainMenus* menus_;
    QtKeyboardWindowLoader keyboardWindows_;
    VirtualKeyboard keyboard_;
    SoundFileBrowser browser_;
    BrowserEntrySource entrySource_;
    QtReferenceSearchWindow searchWindow_;
    ReferenceFinder finder_;
    WindowParts parts_;
    MainController controller_;
    // After the controller (its wave conversion) and the keyboard: ends an audition before they go.
    PresetAudition audition_;
    std::unique_ptr<MainContext> context_;
    std::unique_ptr<QtCommandWindows> commandWindows_;
    std::unique_ptr<MenuCommands> commands_;
    std::unique_ptr<StatusView> statusView_;
    BrowserView* browserView_;
    OptionsView* optionsView_;
    KeyboardPreview* keyboardPreview_;
    AuditionView* auditionView_;
    bool activating_ = false;
    bool applicationActive_ = true;
};

} // namespace kestravo::ui
