#pragma once
// The status strip: the status line with its stack of saved texts (SetStatus) and the MIDI field.
#include <functional>
#include <string>
#include <vector>

namespace kestravo {

class StatusLine {
public:
    // Called after every change; the view shows text(), midiText() and the hourglass while busy(),
    // and repaints at once (the caller is usually about to block the window).
    using ChangeHandler = std::function<void()>;

    // restore false: show `text`, remembering the text it replaces; restore true: give back the text
    // replaced by the matching earlier call (nothing at depth 0).
    void SetStatus(const std::string& text, bool restore);
    const std::string& text() const { return text_; }
    bool busy() const { return depth_ > 0; }
    int depth() const { return depth_; }

    // panStatus(1): "Midi On" or "Midi Off" ("MIDI" before the first activation).
    void ShowMidi(bool active);
    const std::string& midiText() const { return midiText_; }

    void setChangeHandler(ChangeHandler handler) { onChange_ = std::move(handler); }

private:
    std::string text_ = "Ready";
    std::string midiText_ = "MIDI";
    std::vector<std::string> saved_;
    int depth_ = 0;
    ChangeHandler onChange_;
};

// Brackets a long operation: SetStatus(text, false) now, SetStatus("", true) at the end of the scope.
class StatusScope {
public:
    StatusScope(StatusLine& status, const std::string& text) : status_(status) {
        status_.SetStatus(text, false);
    }
    ~StatusScope() { status_.SetStatus("", true); }
    StatusScope(const StatusScope&) = delete;
    StatusScope& operator=(const StatusScope&) = delete;

private:
    StatusLine& status_;
};

} // namespace kestravo
