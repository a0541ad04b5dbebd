#pragma once
// The browser's side of a double click on a virtual bank entry, also used after a bank is loaded:
// under an empty status text the browser shows the current entry's folder, its file and only its
// instrument row; a folder that cannot be shown is told to the user.
#include "app/core/bank/bank_peers.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/status_line.h"
#include "app/core/common/user_prompts.h"
#include "app/ui/browser/browser_commands.h"

namespace kestravo {

class BrowserEntrySource : public EntrySource {
public:
    BrowserEntrySource(BrowserCommands& browser, const SortedListModel& bankList, StatusLine& status,
                       UserPrompts& prompts)
        : browser_(browser), bankList_(bankList), status_(status), prompts_(prompts) {}

    void ShowEntrySource() override;

private:
    BrowserCommands& browser_;
    const SortedListModel& bankList_;
    StatusLine& status_;
    UserPrompts& prompts_;
};

} // namespace kestravo
