/*
 * Turns the controller table into list lines that open with the controller number, and reads that
 * number back from a line.
 */
#include "app/panels/keyboard/controller_list.h"

#include <cstdio>

namespace kestravo {

std::string ControllerEntryText(int controller, const std::string& name) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", controller);
    return std::string(number) + " - " + name;
}

int ControllerOfEntry(const std::string& text) {
    return static_cast<int>(NumericValue(text));
}

void FillControllerList(const MidiControllerTable& table, SortedListModel& list) {
    list.Clear();
    for (int controller = 0; controller < static_cast<int>(table.size()); ++controller) {
        // The table index is the controller number, so unnamed entries are skipped without
        // renumbering the rest.
        if (!table[controller].name.empty()) {
            list.Add(ControllerEntryText(controller, table[controller].name));
        }
    }
}

} // namespace kestravo
