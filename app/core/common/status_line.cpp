#include "app/core/common/status_line.h"

namespace kestravo {

void StatusLine::SetStatus(const std::string& text, bool restore) {
    if (!restore) {
        if (static_cast<int>(saved_.size()) <= depth_) {
            saved_.resize(depth_ + 1);
        }
        saved_[depth_] = text_;
        text_ = text;
        ++depth_;
    } else {
        if (depth_ == 0) {
            return;
        }
        --depth_;
        text_ = saved_[depth_];
    }
    if (onChange_) {
        onChange_();
    }
}

void StatusLine::ShowMidi(bool active) {
    midiText_ = active ? "Midi On" : "Midi Off";
    if (onChange_) {
        onChange_();
    }
}

} // namespace kestravo
