#pragma once
// The operations that later pieces of work provide. Until they exist, NotAvailableSeams answers
// every call with SeamResult::NotAvailableYet and does nothing; callers that act for the user show
// NotAvailableMessage(...).
#include "keyboard_control.h"
#include "user_prompts.h"

#include <cstdint>
#include <string>

namespace kestravo {

enum class SeamResult { Done, NotAvailableYet };

// "<what> is not available yet."
std::string NotAvailableMessage(const std::string& what);
// Shows NotAvailableMessage(what) for a refusal; true when the seam did its work.
bool ReportSeam(UserPrompts& prompts, SeamResult result, const std::string& what);

// The dialogs of the virtual bank list.
class EntrySeam {
public:
    virtual ~EntrySeam() = default;
    virtual SeamResult SetPatchIndex() = 0; // opens "Instrument Index"
    virtual SeamResult SetBankIndex() = 0;  // opens "Bank Index"
};

// The folder list of the sound-file browser.
class BrowserSeam {
public:
    virtual ~BrowserSeam() = default;
    // Shows the folder; false when it cannot be shown.
    virtual bool SetBrowserFolder(const std::string& dosPath) = 0;
};

// One implementation of every seam that honestly does nothing.
class NotAvailableSeams : public EntrySeam, public BrowserSeam {
public:
    // Until the browser exists, a folder counts as shown when it exists.
    bool SetBrowserFolder(const std::string& dosPath) override;
    SeamResult SetPatchIndex() override { return SeamResult::NotAvailableYet; }
    SeamResult SetBankIndex() override { return SeamResult::NotAvailableYet; }
};

// Where each seam comes from; all default to one NotAvailableSeams.
struct Seams {
    EntrySeam* entries;
    KeyboardControl* keyboard; // the virtual keyboard: the one the main window owns
    BrowserSeam* browser;

    // The keyboard is not a seam: its owner puts it in.
    static Seams AllFrom(NotAvailableSeams& none) { return {&none, nullptr, &none}; }
};

} // namespace kestravo
