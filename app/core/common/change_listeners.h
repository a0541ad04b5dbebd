#pragma once
// Further parts that follow a model besides its one view (the slot map, the memory planner): each
// holds a subscription while it listens; the model calls every listener after a change. A
// subscription may outlive the model (a window the toolkit deletes after the models are gone).
#include <functional>
#include <map>
#include <memory>

namespace kestravo {

class ChangeListeners {
    using Listeners = std::map<int, std::function<void()>>;

public:
    class Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<Listeners> listeners, int id) : listeners_(std::move(listeners)), id_(id) {}
        Subscription(Subscription&& other) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept {
            Cancel();
            listeners_ = std::move(other.listeners_);
            id_ = other.id_;
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Cancel(); }
        void Cancel() {
            if (const auto listeners = listeners_.lock()) {
                listeners->erase(id_);
            }
            listeners_.reset();
        }

    private:
        std::weak_ptr<Listeners> listeners_;
        int id_ = 0;
    };

    [[nodiscard]] Subscription Add(std::function<void()> listener) {
        listeners_->emplace(next_, std::move(listener));
        return Subscription(listeners_, next_++);
    }
    void Notify() const {
        // A listener may cancel its own subscription while it runs.
        const Listeners current = *listeners_;
        for (const auto& [id, listener] : current) {
            listener();
        }
    }

private:
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
    int next_ = 1;
};

} // namespace kestravo
