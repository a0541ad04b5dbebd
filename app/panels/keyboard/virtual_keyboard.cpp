#include "app/panels/keyboard/virtual_keyboard.h"

#include "app/core/common/text_case.h"
#include "app/core/startup/settings.h"
#include "app/panels/keyboard/controller_list.h"
#include "contracts/midi_status.h"
#include "platform/text_helpers.h"

#include <array>
#include <utility>

namespace kestravo {

namespace {

constexpr int kNoteOn = contracts::midi::kNoteOn;
constexpr int kNoteOff = contracts::midi::kNoteOff;
constexpr int kControlChange = contracts::midi::kControlChange;
constexpr int kProgramChange = contracts::midi::kProgramChange;
constexpr int kBankSelect = 0;
constexpr int kNoteCount = 128;
constexpr int kHeldVelocity = 127;
constexpr uint16_t kInstrumentNameCapacity = 50;
constexpr int kRootKeyCount = 4;

} // namespace

VirtualKeyboard::VirtualKeyboard(KeyboardSurroundings surroundings, const TalmironApi& talmiron, HelpViewer& help,
                                 KeyboardWindowLoader& windows)
    : around_(std::move(surroundings)), talmiron_(talmiron), help_(help), windows_(windows) {}

VirtualKeyboard::~VirtualKeyboard() = default;

void VirtualKeyboard::OpenKeyboard() {
    if (window_) {
        return;
    }
    open_ = true;
    window_ = windows_.Load(*this);
    caption_ = kKeyboardCaption;
    window_->setCaption(caption_);
    for (int key = 0; key < kKeyCount; ++key) {
        keys_[key] = KeyColourFor(key, 0);
    }

    const int stored = ReadKeyboardWindowSettings(around_.state.files.settingsFile).rootKey;
    // A value no option button stands for gets the default.
    SetRootKey(stored >= 0 && stored < kRootKeyCount ? stored : 3);
    PlaceWindow();
    LoadControllers();
    SendControllers();
    SelectKeyboardInstrument(-1, -1);
    window_->followOnTop();
    window_->setShown(true);
}

void VirtualKeyboard::PlaceWindow() {
    if (around_.options.checked(Option::DockKeyboard)) {
        window_->moveTo(DockedKeyboardPosition(around_.mainWindowFrame()));
    } else {
        const KeyboardWindowSettings stored = ReadKeyboardWindowSettings(around_.state.files.settingsFile);
        const Rect designed = window_->frame();
        window_->moveTo(
            {stored.left != -1 ? stored.left : designed.left, stored.top != -1 ? stored.top : designed.top});
    }
    window_->moveTo(KeepOnScreen(window_->frame(), window_->screenSize()));
}

void VirtualKeyboard::LoadControllers() {
    {
        StatusScope status(around_.status, "Loading MIDI-Controllers");
        controllers_ = ReadMidiControllers(around_.state.files.dataFile);
    }
    FillControllerList(controllers_, controllerList_);
    std::vector<std::string> lines;
    for (int line = 0; line < controllerList_.count(); ++line) {
        lines.push_back(controllerList_.text(line));
    }
    window_->showControllers(lines);
    selectedLine_ = -1;
    if (!controllerList_.empty()) {
        ControllerChosen(0);
    } else {
        window_->showSelectedController(-1, 0);
    }
}

void VirtualKeyboard::SendControllers() {
    if (!around_.state.midiActive) {
        return;
    }
    for (int controller = 0; controller < static_cast<int>(controllers_.size()); ++controller) {
        if (!controllers_[controller].name.empty()) {
            Send(kControlChange, controller, controllers_[controller].value);
        }
    }
}

void VirtualKeyboard::CloseKeyboard() {
    if (!window_) {
        return;
    }
    open_ = false;
    const Rect frame = window_->frame();
    SaveKeyboardWindowSettings(around_.state.files.settingsFile, {frame.left, frame.top, root_},
                               !window_->minimisedOrMaximised());
    window_.reset();
}

void VirtualKeyboard::HideKeyboard() {
    if (window_) {
        window_->setShown(false);
    }
}

void VirtualKeyboard::ShowKeyboard() {
    if (window_) {
        window_->setShown(true);
    }
}

void VirtualKeyboard::MoveKeyboard(int left, int top) {
    if (window_) {
        window_->moveTo({left, top});
    }
}

void VirtualKeyboard::SelectKeyboardInstrument(int program, int bank) {
    if (program != -1) {
        program_ = static_cast<int16_t>(program);
    }
    if (bank != -1) {
        bank_ = static_cast<int16_t>(bank);
    }
    SendInstrument();
}

void VirtualKeyboard::PlayAuditionSlot(int program, int bank) {
    audition_ = Slot{static_cast<int16_t>(program), static_cast<int16_t>(bank)};
    SendInstrument();
}

void VirtualKeyboard::EndAuditionSlot() {
    if (!audition_) {
        return;
    }
    audition_.reset();
    SendInstrument();
}

void VirtualKeyboard::SendInstrument() {
    if (!around_.state.midiActive) {
        return;
    }
    const int16_t program = audition_ ? audition_->program : program_;
    const int16_t bank = audition_ ? audition_->bank : bank_;
    if (open_ && window_) {
        std::array<char, kInstrumentNameCapacity> name{};
        talmiron_.AWEGETUSERINSTRUMENT(bank, program, name.data(), kInstrumentNameCapacity);
        name.back() = '\0';
        caption_ = std::string(kKeyboardCaption) + " - " +
                   TrimBlanks(platform::ZeroCut(std::string_view(name.data(), name.size())));
        window_->setCaption(caption_);
    }
    Send(kControlChange, kBankSelect, bank);
    Send(kProgramChange, program, 0);
}

void VirtualKeyboard::ShowKey(int note, int velocity, bool send) {
    if (!open_ || !window_) {
        return;
    }
    if (send) {
        if (velocity != 0) {
            Send(kNoteOn, note, kHeldVelocity);
        } else {
            Send(kNoteOff, note, 0);
        }
    }
    const int key = note - LowestNote(root_);
    if (key < 0 || key >= kKeyCount) {
        return;
    }
    keys_[key] = KeyColourFor(key, velocity);
    window_->showKey(key, keys_[key]);
}

void VirtualKeyboard::KeyPressed(int key) {
    ShowKey(LowestNote(root_) + key, kHeldVelocity, true);
}

void VirtualKeyboard::KeyReleased(int key, bool leftButton) {
    ShowKey(LowestNote(root_) + key, 0, leftButton);
}

void VirtualKeyboard::RootKeyChosen(int root) {
    if (root >= 0 && root < kRootKeyCount) {
        SetRootKey(root);
    }
}

void VirtualKeyboard::SetRootKey(int root) {
    root_ = root;
    if (window_) {
        window_->showRootKey(root_);
    }
    AllNotesOff();
}

void VirtualKeyboard::AllNotesOff() {
    for (int note = 0; note < kNoteCount; ++note) {
        ShowKey(note, 0, true);
    }
}

void VirtualKeyboard::ControllerChosen(int line) {
    if (line < 0 || line >= controllerList_.count() || !window_) {
        return;
    }
    selectedLine_ = line;
    window_->showSelectedController(line, controllers_[ControllerOfEntry(controllerList_.text(line))].value);
}

void VirtualKeyboard::ControllerValueMoved(int value) {
    if (selectedLine_ < 0 || value < 0 || value > 127) {
        return;
    }
    const int controller = ControllerOfEntry(controllerList_.text(selectedLine_));
    controllers_[controller].value = static_cast<int16_t>(value);
    if (around_.state.midiActive) {
        Send(kControlChange, controller, value);
    }
}

void VirtualKeyboard::HelpRequested() {
    help_.WinHelp(around_.state.files.helpFile, HelpCommand::Context, kHelpKeyboard);
}

void VirtualKeyboard::Send(int status, int data1, int data2) {
    talmiron_.AWEMIDISEND(static_cast<int16_t>(status), static_cast<int16_t>(data1),
                          static_cast<int16_t>(data2));
}

} // namespace kestravo
