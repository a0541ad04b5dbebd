#pragma once
// frmKeyboard, "Virtual Keyboard": panKeyboard with the keys btKey(0) to btKey(48), the frame
// "Root Key" with chkKey(0) to chkKey(3) and the hidden label nRootKey, cbCtrl and scrCtrl. What the
// user does goes to the VirtualKeyboard; what it shows comes from there (QtKeyboardWindow).
#include "app/panels/keyboard/virtual_keyboard.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace kestravo::ui {

class PianoKey;

class KeyboardForm : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardForm(VirtualKeyboard& keyboard);
    // The keyboard let go of the window (it is being unloaded): nothing is reported any more.
    void Detach() { keyboard_ = nullptr; }
    // True while the form handles its own close event (it must not be deleted there).
    bool closing() const { return closing_; }

    PianoKey* key(int k) const { return keys_.at(k); }
    QRadioButton* rootOption(int root) const { return rootOptions_.at(root); }
    QLabel* rootLabel() const { return nRootKey_; }
    QComboBox* controllerList() const { return cbCtrl_; }
    QScrollBar* controllerValue() const { return scrCtrl_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildKeys();
    void BuildControls();

    VirtualKeyboard* keyboard_;
    bool closing_ = false;
    std::array<PianoKey*, kKeyCount> keys_{};
    std::array<QRadioButton*, 4> rootOptions_{};
    QLabel* nRootKey_ = nullptr;
    QComboBox* cbCtrl_ = nullptr;
    QScrollBar* scrCtrl_ = nullptr;
};

} // namespace kestravo::ui
