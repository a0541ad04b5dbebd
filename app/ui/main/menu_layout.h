#pragma once
// The items of the menu bar and the popup menus, in index order, separators included. An item is
// named by its array and index: "mnuFile(2)", "poplstBank(0)", "poplstAWEem(3)".
#include <string>
#include <vector>

namespace kestravo {

struct MenuItemDescription {
    std::string name;     // "mnuFile(0)"
    std::string caption;  // "&New Bankfile"; "-" for a separator
    std::string shortcut; // "Ctrl+N" or ""
};

struct MenuDescription {
    std::string name;    // top-level item: "mnuFileMain", "poplstBankMain", ...
    std::string caption; // "&File"; never shown for popups ("PopUp lstBank")
    std::vector<MenuItemDescription> items;
};

// mnuFileMain, mnuUtilMain, mnuHelpMain.
const std::vector<MenuDescription>& MenuBar();
// poplstBankMain, poplstInstrMain, poplstAWEMain, poplstAWEem (the submenu of poplstAWE(5)),
// popLstDirMain, poplstSBKMain, poplstFXMain.
const std::vector<MenuDescription>& PopupMenus();

// File menu "Export as SoundFont 2 ...", after the Cakewalk export.
inline constexpr const char* kExportSf2Item = "mnuExportSf2";
// The Edit menu (after File; the items of the other menus keep their numbers): undo and redo of the
// virtual bank. Redo is also Ctrl+Shift+Z.
inline constexpr const char* kUndoItem = "mnuEdit(0)";
inline constexpr const char* kRedoItem = "mnuEdit(1)";
// File menu: the virtual bank files of the Linux SoundFont loader, after the SoundFont 2 export.
inline constexpr const char* kImportBnkItem = "mnuImportBnk";
inline constexpr const char* kExportBnkItem = "mnuExportBnk";
// Bank popup "Save SysEx as File ...", after "Copy SysEx to Clipboard".
inline constexpr const char* kSaveSysExItem = "poplstBankSaveSysEx";

// File menu "Render Song through the Bank ...", after "&Exit" behind a separator of its own, so
// that no item of the menu changes its place.
inline constexpr const char* kRenderSongSeparator = "mnuRenderSongBar";
inline constexpr const char* kRenderSongItem = "mnuRenderSong";

// After the last item of the Utilities menu (the numbered items keep their places): the map of what
// answers each slot of the card, and the memory an upload needs.
inline constexpr const char* kSlotMapItem = "mnuSlotMap";
inline constexpr const char* kMemoryPlanItem = "mnuMemoryPlan";
// After them: "Upload virtual Bank" as it always walked, loading every entry whether or not its slot
// holds it already (as the bank popup's item with Shift held).
inline constexpr const char* kUploadWholeItem = "mnuUploadWhole";

// "mnuFile" + "(" + index + ")".
std::string MenuItemName(const std::string& array, int index);

} // namespace kestravo
