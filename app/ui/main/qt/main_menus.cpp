#include "app/ui/main/qt/main_menus.h"

#include "app/ui/main/menu_layout.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

namespace kestravo::ui {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

MainMenus::MainMenus(QMenuBar* menuBar, QWidget* owner) : QObject(owner) {
    for (const MenuDescription& description : MenuBar())
        menuBar->addMenu(BuildMenu(description, menuBar));
    for (const MenuDescription& description : PopupMenus())
        BuildMenu(description, owner);
    // The emulation submenu hangs under its popup item.
    if (QAction* emulation = Item("poplstAWE(5)"))
        emulation->setMenu(Menu("poplstAWEem"));
    // Redo is also Ctrl+Shift+Z, as on most desktops.
    if (QAction* redo = Item(kRedoItem))
        redo->setShortcuts({redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
}

QMenu* MainMenus::BuildMenu(const MenuDescription& description, QWidget* parent) {
    auto* menu = new QMenu(Q(description.caption), parent);
    menu->setObjectName(Q(description.name));
    for (const MenuItemDescription& item : description.items) {
        QAction* action = item.caption == "-" ? menu->addSeparator() : menu->addAction(Q(item.caption));
        action->setObjectName(Q(item.name));
        if (!item.shortcut.empty()) {
            action->setShortcut(QKeySequence(Q(item.shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        items_[item.name] = action;
        captions_[item.name] = action->text();
    }
    connect(menu, &QMenu::aboutToShow, this, &MainMenus::BeforeOpen);
    menus_[description.name] = menu;
    return menu;
}

void MainMenus::BeforeOpen() {
    // A submenu opening inside its popup must not recompute while the popup's own states stand.
    if (opening_ || !beforeOpen_)
        return;
    opening_ = true;
    beforeOpen_();
    opening_ = false;
}

void MainMenus::OnTriggered(const std::string& itemName, std::function<void()> handler) {
    QAction* action = Item(itemName);
    if (!action)
        throw std::logic_error("no menu item " + itemName);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

void MainMenus::Apply(const MenuStates& states) {
    for (const auto& [name, state] : states) {
        QAction* action = Item(name);
        if (!action)
            continue;
        action->setEnabled(state.enabled);
        action->setVisible(state.visible);
        if (!action->isSeparator()) {
            action->setCheckable(state.checked || action->isCheckable());
            action->setChecked(state.checked);
            action->setText(state.caption.empty() ? captions_[name] : Q(state.caption));
        }
    }
}

QAction* MainMenus::Item(const std::string& itemName) const {
    const auto found = items_.find(itemName);
    return found == items_.end() ? nullptr : found->second;
}

QMenu* MainMenus::Menu(const std::string& menuName) const {
    const auto found = menus_.find(menuName);
    return found == menus_.end() ? nullptr : found->second;
}

void MainMenus::ShowPopup(const std::string& menuName, const QPoint& globalPosition) {
    if (QMenu* menu = Menu(menuName))
        menu->popup(globalPosition);
}

} // namespace kestravo::ui
