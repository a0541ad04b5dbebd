#pragma once
// Further parts that follow a model besides its one view (the slot map, the memory planner): each
// adds a callback and removes it when it goes; the model calls them all after a change.
#include <functional>
#include <map>

namespace kestravo {

class ChangeListeners {
public:
    int Add(std::function<void()> listener) {
        listeners_.emplace(next_, std::move(listener));
        return next_++;
    }
    void Remove(int id) { listeners_.erase(id); }
    void Notify() const {
        for (const auto& [id, listener] : listeners_) {
            listener();
        }
    }

private:
    std::map<int, std::function<void()>> listeners_;
    int next_ = 1;
};

} // namespace kestravo
