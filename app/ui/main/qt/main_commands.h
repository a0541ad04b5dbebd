#pragma once
// Binds every item of the menu bar and of the popup menus to its command (menu_commands.h): the
// action only hands the item's name and the keys held to MenuCommands::Run.
namespace kestravo {
class MenuCommands;
}

namespace kestravo::ui {

class MainMenus;

void BindMenuCommands(MainMenus& menus, MenuCommands& commands);

} // namespace kestravo::ui
