#include "app/core/common/sorted_list_model.h"

#include <algorithm>
#include <cctype>

namespace kestravo {

namespace {
// List boxes sort without regard to case.
bool LessWithoutCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}
} // namespace

int SortedListModel::Add(const std::string& text) {
    const auto place =
        std::upper_bound(lines_.begin(), lines_.end(), text, [](const std::string& t, const Line& line) {
            return LessWithoutCase(t, line.text);
        });
    const int index = static_cast<int>(place - lines_.begin());
    lines_.insert(place, Line{text, false});
    if (current_ >= index) {
        ++current_;
    }
    if (observer_ != nullptr) {
        observer_->Inserted(index);
    }
    textsChanged_.Notify();
    return index;
}

void SortedListModel::Replace(int index, const std::string& text) {
    lines_.at(index).text = text;
    if (observer_ != nullptr) {
        observer_->Replaced(index);
    }
    textsChanged_.Notify();
}

void SortedListModel::Remove(int index) {
    lines_.erase(lines_.begin() + index);
    if (current_ == index) {
        current_ = -1;
    } else if (current_ > index) {
        --current_;
    }
    if (observer_ != nullptr) {
        observer_->Removed(index);
    }
    textsChanged_.Notify();
}

SortedListModel::Snapshot SortedListModel::Save() const {
    Snapshot snapshot;
    for (const Line& line : lines_) {
        snapshot.texts.push_back(line.text);
        snapshot.selected.push_back(line.selected);
    }
    snapshot.current = current_;
    return snapshot;
}

void SortedListModel::Restore(const Snapshot& snapshot) {
    lines_.clear();
    for (size_t i = 0; i < snapshot.texts.size(); ++i) {
        lines_.push_back({snapshot.texts[i], i < snapshot.selected.size() && snapshot.selected[i]});
    }
    current_ = snapshot.current >= 0 && snapshot.current < count() ? snapshot.current : -1;
    if (observer_ != nullptr) {
        observer_->Reset();
        observer_->SelectionChanged();
    }
    textsChanged_.Notify();
}

void SortedListModel::Clear() {
    lines_.clear();
    current_ = -1;
    if (observer_ != nullptr) {
        observer_->Reset();
    }
    textsChanged_.Notify();
}

void SortedListModel::setSelected(int index, bool selected) {
    Line& line = lines_.at(index);
    if (line.selected != selected) {
        line.selected = selected;
        if (observer_ != nullptr) {
            observer_->SelectionChanged();
        }
    }
}

int SortedListModel::selectedCount() const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.selected; }));
}

std::vector<int> SortedListModel::selectedIndexes() const {
    std::vector<int> indexes;
    for (int i = 0; i < count(); ++i) {
        if (lines_[i].selected) {
            indexes.push_back(i);
        }
    }
    return indexes;
}

void SortedListModel::SelectAll(bool selected) {
    // Walks the list from the first to the last line.
    for (Line& line : lines_) {
        line.selected = selected;
    }
    if (observer_ != nullptr) {
        observer_->SelectionChanged();
    }
}

void SortedListModel::ToggleSelectAll() {
    SelectAll(selectedCount() == 0);
}

void SortedListModel::setCurrentIndex(int index) {
    const int next = (index >= 0 && index < count()) ? index : -1;
    if (next != current_) {
        current_ = next;
        if (observer_ != nullptr) {
            observer_->SelectionChanged();
        }
    }
}

void SortedListModel::ReduceSelectionToCurrent() {
    for (int i = 0; i < count(); ++i) {
        lines_[i].selected = (i == current_);
    }
    if (observer_ != nullptr) {
        observer_->SelectionChanged();
    }
}

} // namespace kestravo
