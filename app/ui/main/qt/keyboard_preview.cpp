#include "app/ui/main/qt/keyboard_preview.h"

#include "app/ui/main/menu_commands.h"
#include "app/ui/main/qt/main_commands.h"
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/main_window.h"

#include <QKeyEvent>
#include <QTabWidget>

namespace kestravo::ui {

KeyboardPreview::KeyboardPreview(MainContext& context, MenuCommands& commands)
    : QObject(context.window), context_(context), commands_(commands) {}

bool KeyboardPreview::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget*>(watched)->window() != context_.window)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // A menu shortcut is about to be matched: its item gets the states of this moment, as when
        // its menu opens.
        if (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)
            context_.menus.RefreshStates();
        return false;
    }
    return Handle(*static_cast<QKeyEvent*>(event));
}

bool KeyboardPreview::Handle(const QKeyEvent& key) {
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    const int code = key.key();
    if (code == Qt::Key_F1) {
        context_.help.WinHelp(context_.model.state.files.helpFile, HelpCommand::Context,
                              HelpContextForTab(context_.controls.mTab->currentIndex()));
        return true;
    }
    if ((code == Qt::Key_Return || code == Qt::Key_Enter) && !ctrl) {
        context_.controller.bank().InstrumentRowActivated(context_.browser.ChosenInstruments());
        return true;
    }
    if (!ctrl)
        return false;
    if (code >= Qt::Key_0 && code <= Qt::Key_9) {
        context_.controller.awe32().UpdateBankList(code - Qt::Key_0);
        return true;
    }
    switch (code) {
    case Qt::Key_B:
        context_.model.bankList.ToggleSelectAll();
        return true;
    case Qt::Key_I:
        context_.browser.ToggleInstrumentSelection();
        return true;
    case Qt::Key_U: // the bank popup's "Upload virtual Bank"; with Shift, every entry
        commands_.UploadVirtualBank({key.modifiers().testFlag(Qt::ShiftModifier)});
        return true;
    case Qt::Key_L:
        context_.controller.awe32().LoadSbkIntoBank("");
        return true;
    default:
        return false;
    }
}

} // namespace kestravo::ui
