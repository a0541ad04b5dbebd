#pragma once
// The virtual keyboard window (frmKeyboard) as the main window and the other windows use it: the
// main window opens, closes, hides, shows and docks it and hands it the notes of the MIDI input; the
// bank lists choose the instrument it plays.
namespace kestravo {

// SelectKeyboardInstrument: the slot the keyboard plays, sent as bank select and program change on
// channel 1 while MIDI is active; -1 keeps the current program or bank, patch 0 and bank 0 stand for
// no instrument chosen.
class KeyboardInstrument {
public:
    virtual ~KeyboardInstrument() = default;
    virtual void SelectKeyboardInstrument(int program, int bank) = 0;
};

// A slot the keyboard plays for a while instead of its own instrument (the browser's preview of a
// preset): bank select and program change for that slot go out at once and whenever the keyboard
// sends its instrument; when it ends, the keyboard's own bank and program are sent again. The
// instrument chosen meanwhile is kept as the keyboard's own.
class KeyboardAudition {
public:
    virtual ~KeyboardAudition() = default;
    virtual void PlayAuditionSlot(int program, int bank) = 0;
    virtual void EndAuditionSlot() = 0;
};

class KeyboardControl : public KeyboardInstrument, public KeyboardAudition {
public:
    // Loads and shows the window and sets keyboard open; nothing while it is open.
    virtual void OpenKeyboard() = 0;
    // Stores its place and root key, clears keyboard open and unloads the window.
    virtual void CloseKeyboard() = 0;
    // Keyboard open: from the start of OpenKeyboard to the end of CloseKeyboard (the menu's check, the
    // settings at the close, docking, hiding with the main window).
    virtual bool keyboardOpen() const = 0;
    // While the main window is minimised.
    virtual void HideKeyboard() = 0;
    virtual void ShowKeyboard() = 0;
    // Docking: the window's top-left corner, twips.
    virtual void MoveKeyboard(int left, int top) = 0;
    // ShowKey: the note shown on its key while the window is open; sent too when `send`.
    virtual void ShowKey(int note, int velocity, bool send) = 0;
};

} // namespace kestravo
