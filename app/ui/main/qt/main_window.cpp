#include "app/ui/main/qt/main_window.h"

#include "app/core/common/qt/list_model_view.h"
#include "app/core/common/qt/window_icon.h"
#include "app/ui/browser/qt/audition_view.h"
#include "app/ui/browser/qt/browser_view.h"
#include "app/ui/browser/qt/instrument_filter_view.h"
#include "app/ui/main/qt/command_windows.h"
#include "app/ui/main/qt/growing_layout.h"
#include "app/ui/main/qt/keyboard_preview.h"
#include "app/ui/main/qt/list_mouse_actions.h"
#include "app/ui/main/qt/main_commands.h"
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/message_hook.h"
#include "app/ui/main/qt/status_view.h"
#include "app/ui/main/qt/window_services.h"
#include "app/ui/options/qt/options_view.h"
#include "platform/drops.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace kestravo::ui {

namespace {

// How long a bank switch request waits before it is looked at again.
constexpr int kBankSwitchRetryMs = 50;

// A fixed dialog frame with a minimise box and a control menu, without a maximise box.
constexpr Qt::WindowFlags kMainWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                                             Qt::CustomizeWindowHint;

std::string DosPathOf(const QString& hostPath) {
    const auto dos = platform::DosPathFor(hostPath.toStdString());
    return dos ? *dos : hostPath.toStdString();
}

} // namespace

MainWindow::MainWindow(const TalmironApi& talmiron, UserPrompts& prompts, HelpViewer& help)
    : QMainWindow(nullptr, kMainWindowFlags), hook_(new MessageHook(this)),
      menus_(new MainMenus(menuBar(), this)),
      keyboardWindows_([this](QWidget* keyboardWindow) { ApplyOnTop(keyboardWindow, false); }),
      keyboard_({model_.status, model_.options, model_.state, [this] { return frame(); }}, talmiron, help,
                keyboardWindows_),
      browser_(talmiron, model_.status, model_.bankCombo),
      entrySource_(browser_, model_.bankList, model_.status, prompts), searchWindow_(dialogOwner()),
      finder_(searchWindow_, prompts, model_.status, model_.defaultPaths[0]), parts_(OwnParts()),
      controller_(model_, talmiron, prompts, *this, help, parts_, OwnBankPeers()),
      audition_(talmiron, model_.bankList, controller_.waves(), keyboard_) {
    setObjectName("frmMain");
    setWindowFlag(Qt::WindowMaximizeButtonHint); // the window grows; its designed size is the least
    setWindowTitle("KESTRAVO Application");
    setWindowIcon(KestravoIcon());
    auto* client = new QWidget;
    client->setObjectName("frmMainClient");
    setCentralWidget(client);
    controls_ = BuildMainLayout(client);
    // The window opens with the client area exactly the outer panel, and grows from there.
    client->setMinimumSize(controls_.pWin->size());
    new GrowingLayout(client, controls_);
    // Take the designed size now: the load step keeps the window on screen before it is first shown.
    layout()->activate();
    resize(minimumSizeHint());

    context_.reset(new MainContext{model_, controller_, help, browser_, controls_, *menus_, this});
    statusView_ = std::make_unique<StatusView>(model_.status, controls_.panStatus[0], controls_.panStatus[1]);
    optionsView_ = new OptionsView(*context_);
    new ListModelView(model_.bankList, controls_.lstBank);
    browserView_ = new BrowserView(browser_, prompts, controls_.lstDir, controls_.lstSbk, controls_.lstInstr);
    new InstrumentFilterView(controls_.txtInstrFilter, controls_.lstInstr, browser_.instrumentRows());
    auditionView_ = new AuditionView(controls_.chkAudition, controls_.lstInstr, browser_, audition_, talmiron, prompts);
    new Awe32View(controller_.awe32(), model_.bankCombo, model_.awe32, controls_.awe32);
    new FxView(controller_.fx().types(), controller_.fx().factory(), model_.fx, controls_.fx);
    commandWindows_ = std::make_unique<QtCommandWindows>(*this, talmiron);
    commands_ = std::make_unique<MenuCommands>(
        CommandParts{model_, controller_, talmiron, prompts, help, parts_, finder_, *commandWindows_});
    BindMenuCommands(*menus_, *commands_);
    menus_->SetBeforeOpen([this] { RecomputeMenuStates(); });
    new ListMouseActions(*context_);
    keyboardPreview_ = new KeyboardPreview(*context_, *commands_);
    qApp->installEventFilter(keyboardPreview_);

    hook_->SetHandler([this](const platform::PostedMessage& message) {
        // Loading a bank in the middle of a dialog or of an upload would pull the bank from under
        // it: the request waits in the queue and is looked at again a little later.
        if (message.message == kWmUserLoadBank && !ReadyForBankSwitch()) {
            QTimer::singleShot(kBankSwitchRetryMs, hook_, [this, message] { hook_->Queue(message); });
            return;
        }
        controller_.routing().PostedMessage(message.message, message.wParam, message.lParam);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MainWindow::ApplicationStateChanged);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(keyboardPreview_);
    // The views below the client area let go of the models here, while the models still live.
    delete takeCentralWidget();
}

bool MainWindow::ReadyForBankSwitch() const {
    // A dialog that is not modal (the index and wave dialogs) takes the input of the window's client.
    return isEnabled() && centralWidget()->isEnabled() && QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr && !model_.status.busy();
}

WindowParts MainWindow::OwnParts() {
    return {&keyboard_, &browser_};
}

BankPeers MainWindow::OwnBankPeers() {
    BankPeers peers{};
    peers.keyboard = &keyboard_;
    peers.browser = &entrySource_;
    peers.finder = &finder_;
    return peers;
}

void MainWindow::ShowOptions() {
    optionsView_->Show();
}

void MainWindow::RecomputeMenuStates() {
    MenuInputs inputs = MenuInputsFrom(model_.state, model_.bankList, model_.bankCombo);
    inputs.keyboardOpen = keyboard_.keyboardOpen();
    inputs.instrumentsSelected = browser_.instrumentRows().selectedCount();
    inputs.browserFile = browser_.CurrentFile();
    inputs.drives = browser_.Drives();
    commands_->SetShownDrives(inputs.drives);
    inputs.fxSetsListed = static_cast<int>(model_.fx.lines.size());
    inputs.fxSetSelected = model_.fx.selectedLine >= 0;
    inputs.canUndo = controller_.history().canUndo();
    inputs.canRedo = controller_.history().canRedo();
    menus_->Apply(ComputeMenuStates(inputs));
}

// Window services for the life-cycle logic: geometry in twips, outer frame.

uint16_t MainWindow::windowHandle() const {
    return hook_->Handle();
}

Rect MainWindow::frame() const {
    const QRect outer = frameGeometry();
    return {Twips(outer.x()), Twips(outer.y()), Twips(outer.width()), Twips(outer.height())};
}

void MainWindow::moveTo(const Point& topLeft) {
    move(Pixels(topLeft.left), Pixels(topLeft.top));
}

Size MainWindow::windowSize() const {
    return {Twips(width()), Twips(height())};
}

void MainWindow::resizeTo(const Size& size) {
    resize(QSize(Pixels(size.width), Pixels(size.height)).expandedTo(minimumSizeHint()));
}

Size MainWindow::screenSize() const {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize size = shown ? shown->geometry().size() : QSize();
    return {Twips(size.width()), Twips(size.height())};
}

WindowState MainWindow::windowState() const {
    if (isMinimized())
        return WindowState::Minimised;
    if (isMaximized())
        return WindowState::Maximised;
    return WindowState::Normal;
}

void MainWindow::setWindowState(WindowState state) {
    Qt::WindowStates states = QWidget::windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == WindowState::Minimised)
        states |= Qt::WindowMinimized;
    else if (state == WindowState::Maximised)
        states |= Qt::WindowMaximized;
    QWidget::setWindowState(states);
}

void MainWindow::setTitle(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

void MainWindow::setTopmost(TopmostChange change) {
    SetTopmost(this, change);
}

void MainWindow::ApplyOnTop(QWidget* window, bool force) {
    SetTopmost(window, ApplyOnTopChange(model_.options.checked(Option::OnTop), force));
}

void MainWindow::SetInputEnabled(bool enabled) {
    centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

void MainWindow::CenterDialog(QWidget* dialog, bool onScreen) {
    PlaceCentred(dialog, this, onScreen);
    ApplyOnTop(dialog, false);
}

DialogOwner MainWindow::dialogOwner() {
    return {this, [this](QWidget* dialog, bool onScreen) { CenterDialog(dialog, onScreen); },
            [this](bool enabled) { SetInputEnabled(enabled); }};
}

void MainWindow::acceptDrops() {
    setAcceptDrops(true);
    // Files dropped anywhere on the window reach the window: text boxes would take them as text.
    for (QWidget* control : findChildren<QWidget*>())
        control->setAcceptDrops(false);
}

void MainWindow::processPendingEvents() {
    repaint();
    QCoreApplication::processEvents();
}

void MainWindow::quit() {
    // Also works before the event loop runs: the queued call ends it as soon as it starts.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Qt events turned into the life-cycle calls.

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // An activation can come back while the previous one waits in a message box or processes
    // pending events; the running one finishes first.
    if (event->type() == QEvent::WindowActivate && !activating_) {
        activating_ = true;
        controller_.lifeCycle().Activated();
        activating_ = false;
    }
    return handled;
}

void MainWindow::ApplicationStateChanged(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    // Until the first activation has run, MIDI follows the activations of the window alone.
    if (active == applicationActive_ || model_.state.firstActivation) {
        applicationActive_ = active;
        return;
    }
    applicationActive_ = active;
    controller_.lifeCycle().ApplicationActivation(active);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        controller_.lifeCycle().Resized();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    controller_.lifeCycle().Moved();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!controller_.lifeCycle().CloseQuery()) {
        event->ignore();
        return;
    }
    auditionView_->End(); // the preview slot is given back while the card is still there
    controller_.lifeCycle().CloseStep();
    event->accept();
    quit();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> dosPaths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            dosPaths.push_back(DosPathOf(url.toLocalFile()));
    if (dosPaths.empty())
        return;
    event->acceptProposedAction();
    controller_.routing().FilesDropped(platform::CreateDrop(std::move(dosPaths)));
}

} // namespace kestravo::ui
