#pragma once
// The virtual keyboard: 49 keys that play on MIDI channel 1 through TALMIRON and show the notes of
// the MIDI input, the root key, the controller list and scroll bar, and the instrument it plays.
// It lives for the whole run (the instrument is kept while the window is closed); the window is
// loaded when it opens and unloaded when it closes.
#include "app/core/common/help_viewer.h"
#include "app/core/common/keyboard_control.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/status_line.h"
#include "app/core/common/talmiron_api.h"
#include "app/core/startup/app_state.h"
#include "app/core/startup/data_file.h"
#include "app/core/startup/options.h"
#include "app/panels/keyboard/key_layout.h"
#include "app/panels/keyboard/keyboard_window.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kestravo {

inline constexpr const char* kKeyboardCaption = "Virtual Keyboard";

// What the keyboard reads of the rest of the program: the status line, the option boxes (docking),
// the application's files and whether MIDI is active, and where the main window is.
struct KeyboardSurroundings {
    StatusLine& status;
    const OptionBoxes& options;
    const AppState& state;
    std::function<Rect()> mainWindowFrame; // twips
};

class VirtualKeyboard : public KeyboardControl {
public:
    VirtualKeyboard(KeyboardSurroundings surroundings, const TalmironApi& talmiron, HelpViewer& help,
                    KeyboardWindowLoader& windows);
    ~VirtualKeyboard() override;
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // KeyboardControl
    void OpenKeyboard() override;
    void CloseKeyboard() override;
    bool keyboardOpen() const override { return open_; }
    void HideKeyboard() override;
    void ShowKeyboard() override;
    void MoveKeyboard(int left, int top) override;
    void SelectKeyboardInstrument(int program, int bank) override;
    void ShowKey(int note, int velocity, bool send) override;
    // KeyboardAudition
    void PlayAuditionSlot(int program, int bank) override;
    void EndAuditionSlot() override;

    // What the window's controls report. A key pressed with any mouse button plays; only the left
    // button's release ends the note, any release shows the key released.
    void KeyPressed(int key);
    void KeyReleased(int key, bool leftButton);
    void RootKeyChosen(int root);
    void ControllerChosen(int line);
    void ControllerValueMoved(int value);
    void HelpRequested();

    // What the window shows.
    bool isOpen() const { return window_ != nullptr; }
    int rootKey() const { return root_; }
    KeyColour keyColour(int key) const { return keys_.at(key); }
    const std::string& caption() const { return caption_; }
    int keyboardProgram() const { return program_; }
    int keyboardBank() const { return bank_; }
    bool auditioning() const { return audition_.has_value(); }
    const SortedListModel& controllerList() const { return controllerList_; }
    int selectedControllerLine() const { return selectedLine_; }
    int controllerValue(int controller) const { return controllers_.at(controller).value; }

private:
    void SetRootKey(int root);
    void AllNotesOff();
    void PlaceWindow();
    void LoadControllers();
    void SendControllers();
    void Send(int status, int data1, int data2);
    // The caption and bank select and program change of what the keyboard plays now.
    void SendInstrument();

    KeyboardSurroundings around_;
    const TalmironApi& talmiron_;
    HelpViewer& help_;
    KeyboardWindowLoader& windows_;
    std::unique_ptr<KeyboardWindow> window_;

    bool open_ = false;
    int16_t program_ = 0; // KeyboardProgram
    int16_t bank_ = 0;    // KeyboardBank
    struct Slot {
        int16_t program = 0;
        int16_t bank = 0;
    };
    std::optional<Slot> audition_; // played instead of program_ and bank_ while set
    int root_ = 3;
    std::array<KeyColour, kKeyCount> keys_{};
    std::string caption_ = kKeyboardCaption;
    MidiControllerTable controllers_;
    SortedListModel controllerList_; // cbCtrl
    int selectedLine_ = -1;
};

} // namespace kestravo
