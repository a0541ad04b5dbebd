#include "app/ui/main/qt/main_commands.h"

#include "app/ui/main/menu_commands.h"
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/qt/main_menus.h"

#include <QGuiApplication>

namespace kestravo::ui {

namespace {

void BindItems(const std::vector<MenuDescription>& menus, MainMenus& actions, MenuCommands& commands) {
    for (const MenuDescription& menu : menus) {
        for (const MenuItemDescription& item : menu.items) {
            if (!commands.Has(item.name))
                continue;
            actions.OnTriggered(item.name, [&commands, name = item.name] {
                commands.Run(name, {QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)});
            });
        }
    }
}

} // namespace

void BindMenuCommands(MainMenus& menus, MenuCommands& commands) {
    BindItems(MenuBar(), menus, commands);
    BindItems(PopupMenus(), menus, commands);
}

} // namespace kestravo::ui
