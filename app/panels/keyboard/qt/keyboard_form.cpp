/*
 * Lays out the on-screen keyboard in twips, converted to pixels, and passes user actions on to the
 * VirtualKeyboard. Keys report presses and releases; the root options, controller list and scroll
 * bar report choices. The handlers decide nothing themselves, and each tests keyboard_ first, so a
 * form without a keyboard ignores input.
 */
#include "app/panels/keyboard/qt/keyboard_form.h"

#include "app/core/common/qt/twips.h"
#include "app/panels/keyboard/qt/piano_key.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>

namespace kestravo::ui {

namespace {

// A small fixed tool window with a close box.
constexpr Qt::WindowFlags kKeyboardWindowFlags =
    Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// The design, twips: the keys on top, the root key frame and the controllers below them.
constexpr int kMargin = 195;
constexpr int kPanelTop = 120;
constexpr int kClientWidth = 6495;
// The rows add up from the top: 120 + 1260 + 120 puts the controls at 1500, and 780 more makes the
// client height 2280.
constexpr int kControlsTop = kPanelTop + kWhiteKeyHeight + 120;
constexpr int kClientHeight = kControlsTop + 780;
// Where the window opens when no place is stored.
constexpr int kDesignedLeft = 1500;
constexpr int kDesignedTop = 6300;

} // namespace

KeyboardForm::KeyboardForm(VirtualKeyboard& keyboard)
    : QWidget(nullptr, kKeyboardWindowFlags), keyboard_(&keyboard) {
    setObjectName("frmKeyboard");
    setWindowTitle(kKeyboardCaption);
    setFixedSize(Pixels(kClientWidth), Pixels(kClientHeight));
    move(Pixels(kDesignedLeft), Pixels(kDesignedTop));
    BuildKeys();
    BuildControls();
    auto* help = new QShortcut(Qt::Key_F1, this);
    connect(help, &QShortcut::activated, this, [this] {
        if (keyboard_)
            keyboard_->HelpRequested();
    });
}

void KeyboardForm::BuildKeys() {
    auto* panel = new QFrame(this);
    panel->setObjectName("panKeyboard");
    const Size size = KeyPanelSize();
    // One pixel more than the keys: the last white key's right edge.
    panel->setGeometry(Pixels(kMargin), Pixels(kPanelTop), Pixels(size.width) + 1, Pixels(size.height));
    // Siblings created later lie above earlier ones, so this ascending order leaves black keys
    // partly covered until the second loop raises them. Key 1 spans 120 to 255 twips and white key
    // 2 starts at 210, hiding its right part.
    for (int k = 0; k < kKeyCount; ++k) {
        auto* key = new PianoKey(k, panel);
        const Rect place = KeyRect(k);
        // White keys overlap by one pixel, so neighbours share their outline.
        const int extra = IsBlackKey(k) ? 0 : 1;
        key->setGeometry(Pixels(place.left), Pixels(place.top), Pixels(place.width) + extra,
                         Pixels(place.height));
        // Velocity 0 gives the colour of a key at rest, so the keys look right before the first
        // showKey call.
        const KeyColour released = KeyColourFor(k, 0);
        key->setColour(QColor(released.red, released.green, released.blue));
        key->onMouse(
            [this](int pressed) {
                if (keyboard_)
                    keyboard_->KeyPressed(pressed);
            },
            [this](int released, bool left) {
                if (keyboard_)
                    keyboard_->KeyReleased(released, left);
            });
        keys_[k] = key;
    }
    // Black keys lie on top of the white ones.
    for (int k = 0; k < kKeyCount; ++k)
        if (IsBlackKey(k))
            keys_[k]->raise();
}

void KeyboardForm::BuildControls() {
    auto* frame = new QGroupBox("Root Key", this);
    frame->setObjectName("frmRootKey");
    PlaceTwips(frame, kMargin, kControlsTop, 2940, 600);
    auto* group = new QButtonGroup(this);
    for (int root = 0; root < 4; ++root) {
        auto* option = new QRadioButton(QString("C&%1").arg(root + 1), frame);
        option->setObjectName(QString("chkKey(%1)").arg(root));
        PlaceTwips(option, 120 + root * 705, 270, 660, 255);
        group->addButton(option, root);
        rootOptions_[root] = option;
        // A change of root toggles two buttons, the old one off and the new one on. Testing
        // checked reports just the new root.
        connect(option, &QRadioButton::toggled, this, [this, root](bool checked) {
            if (checked && keyboard_)
                keyboard_->RootKeyChosen(root);
        });
    }
    nRootKey_ = new QLabel(this);
    nRootKey_->setObjectName("nRootKey");
    nRootKey_->hide();

    // The controller column fills what the root key frame leaves: it starts at 195 + 2940 + 150 =
    // 3285 and is 6495 - 195 - 3285 = 3015 wide.
    const int left = kMargin + 2940 + 150;
    const int width = kClientWidth - kMargin - left;
    cbCtrl_ = new QComboBox(this);
    cbCtrl_->setObjectName("cbCtrl");
    PlaceTwips(cbCtrl_, left, kControlsTop + 60, width, 315);
    scrCtrl_ = new QScrollBar(Qt::Horizontal, this);
    scrCtrl_->setObjectName("scrCtrl");
    PlaceTwips(scrCtrl_, left, kControlsTop + 420, width, 240);
    scrCtrl_->setRange(0, 127);
    scrCtrl_->setSingleStep(1);
    scrCtrl_->setPageStep(8);
    // This signal also fires when code changes the current line, including while the list is being
    // filled, so ControllerChosen can receive -1.
    connect(cbCtrl_, &QComboBox::currentIndexChanged, this, [this](int line) {
        if (keyboard_)
            keyboard_->ControllerChosen(line);
    });
    connect(scrCtrl_, &QScrollBar::valueChanged, this, [this](int value) {
        if (keyboard_)
            keyboard_->ControllerValueMoved(value);
    });
}

void KeyboardForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // The flag is set just while CloseKeyboard runs, so code called back from there can tell that
    // a close is under way. The form must still exist when that call returns, as the flag is
    // written once more.
    closing_ = true;
    if (keyboard_)
        keyboard_->CloseKeyboard();
    closing_ = false;
}

} // namespace kestravo::ui
