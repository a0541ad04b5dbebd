#include "app/ui/main/menu_layout.h"

namespace kestravo {

namespace {

MenuDescription Menu(const std::string& name, const std::string& caption, const std::string& array,
                     std::vector<std::pair<std::string, std::string>> items) {
    MenuDescription menu{name, caption, {}};
    for (size_t i = 0; i < items.size(); ++i) {
        menu.items.push_back({MenuItemName(array, static_cast<int>(i)), items[i].first, items[i].second});
    }
    return menu;
}

std::vector<std::pair<std::string, std::string>> DirItems() {
    std::vector<std::pair<std::string, std::string>> items = {
        {"Default SBK Path", ""}, {"Default AWB Path", ""}, {"-", ""}};
    for (int p = 1; p <= 10; ++p) {
        items.push_back({"Dir " + std::to_string(p), ""});
    }
    items.push_back({"-", ""});
    items.push_back({"Close", ""});
    return items;
}

} // namespace

std::string MenuItemName(const std::string& array, int index) {
    return array + "(" + std::to_string(index) + ")";
}

// The File menu; the SoundFont 2 export follows the Cakewalk export under a name of its own, so the
// classic items keep their numbers (the recent files are items 7 to 12).
namespace {

MenuDescription FileMenu() {
    MenuDescription menu = Menu("mnuFileMain", "&File", "mnuFile",
                                {{"&New Bankfile", "Ctrl+N"},
                                 {"&Open Bankfile ...", "Ctrl+O"},
                                 {"&Save Bankfile", "Ctrl+S"},
                                 {"Save Bankfile &as ...", ""},
                                 {"-", ""},
                                 {"Export Patchlist for Cakewalk ...", ""},
                                 {"-", ""},
                                 {"&1", ""},
                                 {"&2", ""},
                                 {"&3", ""},
                                 {"&4", ""},
                                 {"&5", ""},
                                 {"&6", ""},
                                 {"-", ""},
                                 {"&Exit", ""}});
    menu.items.insert(menu.items.begin() + 6, {kExportSf2Item, "Export as SoundFont 2 ...", ""});
    menu.items.insert(menu.items.begin() + 7, {kImportBnkItem, "Import Linux Bank File (BNK) ...", ""});
    menu.items.insert(menu.items.begin() + 8, {kExportBnkItem, "Export Linux Bank File (BNK) ...", ""});
    menu.items.push_back({kRenderSongSeparator, "-", ""});
    menu.items.push_back({kRenderSongItem, "Render Song through the Bank ...", ""});
    return menu;
}

MenuDescription UtilitiesMenu() {
    MenuDescription menu = Menu("mnuUtilMain", "&Utilities", "mnuUtil",
                                {{"&Sound Mixer", "Ctrl+M"}, {"-", ""}, {"&Virtual Keyboard", "Ctrl+K"}, {"-", ""}});
    menu.items.push_back({kSlotMapItem, "Slot &Map ...", ""});
    menu.items.push_back({kMemoryPlanItem, "&Memory Planner ...", ""});
    menu.items.push_back({kUploadWholeItem, "Upload &whole virtual Bank", "Ctrl+Shift+U"});
    return menu;
}

} // namespace

const std::vector<MenuDescription>& MenuBar() {
    static const std::vector<MenuDescription> menus = {
        FileMenu(),
        Menu("mnuEditMain", "&Edit", "mnuEdit", {{"&Undo", "Ctrl+Z"}, {"&Redo", "Ctrl+Y"}}),
        UtilitiesMenu(),
        Menu("mnuHelpMain", "&Help", "mnuHelp",
             {{"&Using Help", ""}, {"&Index ...", ""}, {"-", ""}, {"&About KESTRAVO ...", ""}}),
    };
    return menus;
}

namespace {

// The bank popup; saving the SysEx message as a file follows copying it, under a name of its own.
MenuDescription BankPopup() {
    MenuDescription menu = Menu("poplstBankMain", "PopUp lstBank", "poplstBank",
                                {{"Upload virtual Bank", ""},
                                 {"-", ""},
                                 {"Delete Entries", ""},
                                 {"Set Patch Index", ""},
                                 {"Set Bank Index", ""},
                                 {"Set Wave Parameters", ""},
                                 {"-", ""},
                                 {"Copy SysEx to Clipboard", ""},
                                 {"-", ""},
                                 {"Close", ""}});
    menu.items.insert(menu.items.begin() + 8, {kSaveSysExItem, "Save SysEx as File ...", ""});
    return menu;
}

} // namespace

const std::vector<MenuDescription>& PopupMenus() {
    static const std::vector<MenuDescription> menus = {
        BankPopup(),
        Menu("poplstInstrMain", "PopUp lstInstr", "poplstInstr",
             {{"Add Entries", ""},
              {"Add Entries with index", ""},
              {"Replace Entries", ""},
              {"-", ""},
              {"Close", ""}}),
        Menu("poplstAWEMain", "PopUp lstAWE", "poplstAWE",
             {{"Upload virtual Bank", ""},
              {"Refresh Bank", ""},
              {"Clear Bank", ""},
              {"Load SBK-File", ""},
              {"-", ""},
              {"Synth Emulation", ""},
              {"Refresh all Banks", ""},
              {"Clear all user Banks", ""},
              {"-", ""},
              {"Close", ""}}),
        Menu("poplstAWEem", "Synth Emulation", "poplstAWEem",
             {{"General MIDI", ""}, {"General Sound", ""}, {"MT32", ""}, {"User Synth", ""}}),
        Menu("popLstDirMain", "PopUp lstDir", "poplstDir", DirItems()),
        Menu("poplstSBKMain", "SBKList Popup", "poplstSBK",
             {{"Display File-Info ...", ""},
              {"Edit File ...", ""},
              {"Load SBK ...", ""},
              {"-", ""},
              {"Close", ""}}),
        Menu("poplstFXMain", "FXList Popup", "poplstFX",
             {{"Load setting to AWE32", ""},
              {"-", ""},
              {"Create Set", ""},
              {"Delete Set", ""},
              {"-", ""},
              {"Close", ""}}),
    };
    return menus;
}

} // namespace kestravo
