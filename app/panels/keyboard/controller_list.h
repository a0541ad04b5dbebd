#pragma once
// cbCtrl, the controllers the keyboard offers: one line per controller of KESTRAVO.DAT that has a
// name, "07 - Volume", sorted by text; each line carries its controller number at its start.
#include "app/core/common/sorted_list_model.h"
#include "app/core/startup/data_file.h"

#include <string>

namespace kestravo {

// The number in (at least) two digits, " - ", the name.
std::string ControllerEntryText(int controller, const std::string& name);
// The controller number of a line of the list.
int ControllerOfEntry(const std::string& text);
// The list anew from the table: every controller with a name.
void FillControllerList(const MidiControllerTable& table, SortedListModel& list);

} // namespace kestravo
