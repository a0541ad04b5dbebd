// What the popups of the sound-file browser's folder and file lists do (poplstDir, poplstSBK).
#include "entry_text.h"
#include "main_commands.h"
#include "main_menus.h"
#include "main_window.h"
#include "sbk_info_dialog.h"

#include <functional>
#include <string>

namespace kestravo::ui {

namespace {

// Changes the browser folder under an empty status text; tells the user when it cannot be shown.
void ChangeFolder(MainContext& c, const std::function<FolderChange()>& change, const std::string& path) {
    FolderChange result;
    {
        StatusScope busy(c.model.status, "");
        result = change();
    }
    if (result != FolderChange::Shown)
        c.prompts.ShowMessage(FolderChangeMessage(result, path));
}

void ConnectFolderPopup(MainContext& c) {
    MainMenus& menus = c.menus;
    for (int i = 0; i < 2; ++i)
        menus.OnTriggered(MenuItemName("poplstDir", i), [&c, i] {
            const std::string path = c.model.defaultPaths[i];
            ChangeFolder(
                c, [&c, &path] { return c.browser.ShowFolder(path); }, path);
        });
    for (int place = 0; place < 10; ++place)
        menus.OnTriggered(MenuItemName("poplstDir", 3 + place), [&c, place] {
            // The caption is "&" followed by the drive text: its second character is the letter.
            const QString caption = c.menus.Item(MenuItemName("poplstDir", 3 + place))->text();
            const char letter = caption.size() < 2 ? '\0' : caption[1].toLatin1();
            ChangeFolder(
                c, [&c, letter] { return c.browser.ShowDrive(letter); }, std::string{letter, ':', '\\'});
        });
}

void ConnectFilePopup(MainContext& c) {
    MainMenus& menus = c.menus;
    menus.OnTriggered("poplstSBK(0)", [&c] {
        ShowSbkInfoDialog(c.dialogOwner, c.talmiron, c.model.status, c.browser.CurrentFile());
    });
    menus.OnTriggered("poplstSBK(1)", [&c] {
        const std::string file = c.browser.CurrentFile();
        StartConfiguredProgram(c, IsWavFile(file) ? c.model.state.wavEditor : c.model.state.sbkEditor, file);
    });
    menus.OnTriggered("poplstSBK(2)",
                      [&c] { c.controller.awe32().LoadSbkIntoBank(c.browser.CurrentFile()); });
}

} // namespace

void ConnectBrowserPopups(MainContext& c) {
    ConnectFolderPopup(c);
    ConnectFilePopup(c);
}

} // namespace kestravo::ui
