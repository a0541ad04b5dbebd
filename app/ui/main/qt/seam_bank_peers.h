#pragma once
// What the virtual bank asks of the parts of the program that are still seams: the browser. Each
// part replaces its piece of BankPeers with its own class as it lands. The keyboard is the main
// window's own, which it puts in; the upload, the AWE32 bank panel and the effects tab are the
// controller's own.
#include "bank_peers.h"
#include "browser_commands.h"
#include "existing_file_finder.h"
#include "seams.h"

namespace kestravo::ui {

class SeamBankPeers : public EntrySource {
public:
    SeamBankPeers(Seams seams, BrowserCommands& browser, UserPrompts& prompts)
        : seams_(seams), browser_(browser), prompts_(prompts) {}

    BankPeers Peers() { return {nullptr, nullptr, nullptr, nullptr, this, &finder_}; }

    void ShowEntrySource() override;

private:
    Seams seams_;
    BrowserCommands& browser_;
    UserPrompts& prompts_;
    ExistingFileFinder finder_;
};

} // namespace kestravo::ui
