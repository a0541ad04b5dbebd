#include "app/ui/main/qt/list_mouse_actions.h"

#include "app/ui/main/qt/main_commands.h"
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/main_window.h"

#include <QListView>
#include <QListWidget>
#include <QMouseEvent>

namespace kestravo::ui {

ListMouseActions::ListMouseActions(MainContext& context) : QObject(context.window), context_(context) {
    const MainControls& controls = context_.controls;
    const std::pair<QAbstractItemView*, const char*> lists[] = {
        {controls.lstBank, "poplstBankMain"},     {controls.lstInstr, "poplstInstrMain"},
        {controls.awe32.lstAWE, "poplstAWEMain"}, {controls.lstDir, "popLstDirMain"},
        {controls.lstSbk, "poplstSBKMain"},       {controls.fx.lstFX, "poplstFXMain"},
    };
    for (const auto& [list, popup] : lists) {
        list->viewport()->installEventFilter(this);
        popups_[list->viewport()] = popup;
    }
    VirtualBank& bank = context_.controller.bank();
    connect(controls.lstInstr, &QListView::doubleClicked, this,
            [this, &bank] { bank.InstrumentRowActivated(context_.browser.ChosenInstruments()); });
    connect(controls.lstBank, &QListView::clicked, this, [&bank] { bank.EntryChosen(); });
    connect(controls.lstBank, &QListView::doubleClicked, this, [&bank] { bank.EntryDoubleClicked(); });
}

bool ListMouseActions::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton)
        return false;
    // The list keeps the mouse while the button is down: a release elsewhere reaches it too.
    const bool overTheList = static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
    if (type == QEvent::MouseButtonRelease && overTheList)
        context_.menus.ShowPopup(popups_.at(watched), mouse->globalPosition().toPoint());
    return true;
}

} // namespace kestravo::ui
