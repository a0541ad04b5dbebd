#pragma once
// A list box that keeps its lines sorted by text when they are added, lets a line's text be
// replaced in place without re-sorting, and has an extended multiple selection and a current index.
#include "app/core/common/change_listeners.h"

#include <functional>
#include <string>
#include <vector>

namespace kestravo {

class SortedListModel {
public:
    // What a view must mirror. Every change reports exactly one of these.
    struct Observer {
        virtual ~Observer() = default;
        virtual void Inserted(int index) = 0;
        virtual void Replaced(int index) = 0;
        virtual void Removed(int index) = 0;
        virtual void Reset() = 0;            // cleared
        virtual void SelectionChanged() = 0; // selection or current index
    };

    void setObserver(Observer* observer) { observer_ = observer; }
    // Told after every change of the texts (not of the selection).
    ChangeListeners& textsChanged() { return textsChanged_; }

    int count() const { return static_cast<int>(lines_.size()); }
    bool empty() const { return lines_.empty(); }
    const std::string& text(int index) const { return lines_.at(index).text; }

    // Sorted insertion by text (compared without case; after equal texts). Returns the position.
    int Add(const std::string& text);
    // Replaces the text at `index`; the line keeps its position.
    void Replace(int index, const std::string& text);
    void Remove(int index);
    void Clear();
    // The lines as given, in that order (a list as it was before), with their selection and the
    // current line; the view is reset.
    struct Snapshot {
        std::vector<std::string> texts;
        std::vector<bool> selected;
        int current = -1;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Save() const;
    void Restore(const Snapshot& snapshot);

    bool selected(int index) const { return lines_.at(index).selected; }
    void setSelected(int index, bool selected);
    int selectedCount() const;
    std::vector<int> selectedIndexes() const;
    void SelectAll(bool selected);
    // Ctrl+B and Ctrl+I: deselect all when any line is selected, otherwise select all.
    void ToggleSelectAll();
    // -1 when there is no current line.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // The selection reduced to the current line (for the index and wave dialogs).
    void ReduceSelectionToCurrent();

private:
    struct Line {
        std::string text;
        bool selected = false;
    };
    std::vector<Line> lines_;
    int current_ = -1;
    Observer* observer_ = nullptr;
    ChangeListeners textsChanged_;
};

// The virtual bank list lstBank: one entry text per line.
using BankListModel = SortedListModel;

} // namespace kestravo
