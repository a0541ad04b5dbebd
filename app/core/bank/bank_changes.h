#pragma once
// Whether the virtual bank holds what its file does not: the "*" of the caption and the question
// before the bank is thrown away. The bank's own operations mark it, saving and loading clear it,
// undo and redo set what their step holds; whoever shows the mark hears of every change.
#include <functional>

namespace kestravo {

class BankChanges {
public:
    bool changed() const { return changed_; }
    void MarkChanged() { Set(true); }
    void MarkSaved() { Set(false); }
    void Set(bool changed) {
        if (changed == changed_) {
            return;
        }
        changed_ = changed;
        if (onChange) {
            onChange();
        }
    }

    // After the mark came or went.
    std::function<void()> onChange;

private:
    bool changed_ = false;
};

} // namespace kestravo
