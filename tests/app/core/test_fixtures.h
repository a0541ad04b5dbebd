#pragma once
// Shared helpers of the core tests: a temporary home with WINDIR and KESTRAVO_HOME, scripted user
// prompts, a recording window host, help viewer and parts.
#include "app/core/bank/bank_peers.h"
#include "app/core/common/user_prompts.h"
#include "app/ui/main/window_host.h"
#include "app/ui/main/window_parts.h"
#include "tests/support/scratch_folder.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestravo::testing {

// A fresh folder tree: HOME (drive C:), HOME/windows (WINDIR) and HOME/KESTRAVO (KESTRAVO_HOME).
// The scratch home of the tests as the program sees it: the home folder (C:), its KESTRAVO folder as
// the application directory and its windows folder as the Windows directory.
class TempHome : public testsupport::ScratchFolder {
public:
    TempHome();
    ~TempHome();
    const std::filesystem::path& root() const { return Path(); }
    std::filesystem::path app() const { return Path() / "KESTRAVO"; }
    std::filesystem::path windows() const { return Path() / "windows"; }
    // Writes a file below the root (folders created).
    void Write(const std::filesystem::path& relative, const std::string& text) const;
    std::string Read(const std::filesystem::path& relative) const;
};

// The lines of a text file without their line ends.
std::vector<std::string> Lines(const std::string& text);

class ScriptedPrompts : public UserPrompts {
public:
    std::deque<bool> yesNo;
    std::deque<Answer> yesNoCancel;
    std::deque<std::optional<std::string>> files;
    std::deque<int> fileTypes;      // the file type chosen in the next save dialogs; the first one otherwise
    std::vector<std::string> shown; // every message and question, in order
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;

    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;
    std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) override;
    std::optional<ChosenFile> ChooseFileToSaveWithType(const FileDialogRequest& request) override;

private:
    std::optional<std::string> NextFile();
};

class FakeWindow : public WindowHost {
public:
    Rect rect{100, 200, 6600, 6300};
    Size screen{19200, 14400};
    WindowState state = WindowState::Normal;
    std::string title;
    std::vector<TopmostChange> topmost;
    std::vector<std::string>* log = nullptr; // shared with the other fakes for order checks
    std::function<void()> onPendingEvents;   // runs inside processPendingEvents
    bool dropsAccepted = false;
    bool quitCalled = false;

    uint16_t windowHandle() const override { return 7; }
    Rect frame() const override { return rect; }
    void moveTo(const Point& p) override {
        rect.left = p.left;
        rect.top = p.top;
    }
    Size windowSize() const override { return {rect.width, rect.height}; }
    void resizeTo(const Size& size) override {
        rect.width = size.width;
        rect.height = size.height;
    }
    Size screenSize() const override { return screen; }
    WindowState windowState() const override { return state; }
    void setWindowState(WindowState s) override { state = s; }
    void setTitle(const std::string& t) override { title = t; }
    void setTopmost(TopmostChange change) override { topmost.push_back(change); }
    void acceptDrops() override { dropsAccepted = true; }
    void processPendingEvents() override;
    void quit() override { quitCalled = true; }
};

class RecordingHelp : public HelpViewer {
public:
    std::vector<std::string> calls; // "command:data"
    std::vector<std::string>* log = nullptr;
    void WinHelp(const std::string& helpFile, HelpCommand command, uint32_t data) override;
};

// The keyboard and the browser the window's logic uses, recording each call in `calls`. Folders show
// unless `browserFolderOk` is false (C:\ always shows).
class RecordingWindowParts : public KeyboardControl, public BrowserCommands {
public:
    std::vector<std::string> calls;
    std::vector<std::string>* log = nullptr;
    bool available = false; // the keyboard window opens and closes
    bool browserFolderOk = true;
    bool open = false; // set and cleared by OpenKeyboard/CloseKeyboard when available

    // The keyboard and the browser from this recorder.
    WindowParts All();

    void OpenKeyboard() override;
    void CloseKeyboard() override;
    bool keyboardOpen() const override { return open; }
    void HideKeyboard() override { Note("HideKeyboard"); }
    void ShowKeyboard() override { Note("ShowKeyboard"); }
    void MoveKeyboard(int left, int top) override {
        Note("MoveKeyboard " + std::to_string(left) + "," + std::to_string(top));
    }
    void SelectKeyboardInstrument(int program, int bank) override {
        Note("SelectKeyboardInstrument " + std::to_string(program) + "," + std::to_string(bank));
    }
    void ShowKey(int note, int velocity, bool send) override {
        Note("ShowKey " + std::to_string(note) + "," + std::to_string(velocity) + (send ? ",send" : ""));
    }
    void PlayAuditionSlot(int program, int bank) override {
        Note("PlayAuditionSlot " + std::to_string(program) + "," + std::to_string(bank));
    }
    void EndAuditionSlot() override { Note("EndAuditionSlot"); }
    FolderChange ShowFolder(const std::string& path) override {
        calls.push_back("ShowFolder " + path);
        return browserFolderOk || path == "C:\\" ? FolderChange::Shown : FolderChange::Missing;
    }
    FolderChange ShowDrive(char letter) override {
        calls.push_back(std::string("ShowDrive ") + letter);
        return FolderChange::Shown;
    }
    FolderChange ShowEntrySource(const std::string& entry) override {
        calls.push_back("ShowEntrySource " + entry);
        return FolderChange::Shown;
    }
    std::string CurrentFile() const override { return browserFile; }
    std::vector<std::string> Drives() const override { return {"c:"}; }
    InstrumentChoice ChosenInstruments() const override { return {}; }
    void ToggleInstrumentSelection() override { calls.push_back("ToggleInstrumentSelection"); }
    std::string browserFile;

    bool Called(const std::string& call) const;

private:
    void Note(const std::string& call);
};

// Every part the virtual bank asks of the rest of the program, recording each call in `calls`
// ("UploadSelectedEntries", "UpdateBankList 3", "SelectKeyboardInstrument 0,0", "FindSbkFile C:\A.SBK").
// The finder answers from `moved` (path to its new place, "" for not found), else the path when the
// file exists, else "". The effect selections are kept as given.
class RecordingPeers : public BankUpload,
                       public SynthBanks,
                       public KeyboardInstrument,
                       public EffectSelection,
                       public EntrySource,
                       public SbkFileFinder {
public:
    std::vector<std::string> calls;
    std::map<std::string, std::string> moved;
    int reverb = -1;
    int chorus = -1;
    std::string reverbSet;
    std::string chorusSet;

    BankPeers Peers() { return {this, this, this, this, this, this}; }
    bool Called(const std::string& call) const;
    int Count(const std::string& call) const;

    void UploadVirtualBank() override { calls.push_back("UploadVirtualBank"); }
    void UploadSelectedEntries() override { calls.push_back("UploadSelectedEntries"); }
    void UpdateBankList(int bank) override { calls.push_back("UpdateBankList " + std::to_string(bank)); }
    void ClearAllUserBanks() override { calls.push_back("ClearAllUserBanks"); }
    void RefreshAllBanks() override { calls.push_back("RefreshAllBanks"); }
    void SelectKeyboardInstrument(int patch, int bank) override {
        calls.push_back("SelectKeyboardInstrument " + std::to_string(patch) + "," + std::to_string(bank));
    }
    int reverbType() const override { return reverb; }
    int chorusType() const override { return chorus; }
    void SelectReverbType(int position) override;
    void SelectChorusType(int position) override;
    std::string reverbSetName() const override { return reverbSet; }
    std::string chorusSetName() const override { return chorusSet; }
    void ApplyReverbSet(const std::string& name) override;
    void ApplyChorusSet(const std::string& name) override;
    void ShowEntrySource() override { calls.push_back("ShowEntrySource"); }
    std::string FindSbkFile(const std::string& dosPath) override;
};

} // namespace kestravo::testing
