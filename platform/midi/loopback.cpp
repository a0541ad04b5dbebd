#include "loopback.h"

#include "platform/midi.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform::midi {

namespace {

constexpr size_t kKeptMessages = 65536;

class Loopback : public OutputPort {
    struct Injected {
        uint32_t message = 0;
        int newestListener = 0;
    };

public:
    void Send(uint32_t message) override {
        std::lock_guard lock(sentMutex_);
        if (sent_.size() == kKeptMessages) {
            sent_.pop_front();
        }
        sent_.push_back(message);
        ++sentCount_;
    }

    std::vector<uint32_t> Sent() {
        std::lock_guard lock(sentMutex_);
        return {sent_.begin(), sent_.end()};
    }

    uint64_t SentCount() {
        std::lock_guard lock(sentMutex_);
        return sentCount_;
    }

    void Clear() {
        std::lock_guard lock(sentMutex_);
        sent_.clear();
        sentCount_ = 0;
    }

    // The message reaches the inputs open now, not ones opened before the thread gets to it.
    void Inject(uint32_t message) {
        int newestListener = 0;
        {
            std::lock_guard lock(subscribersMutex_);
            newestListener = lastSubscriber_;
        }
        {
            std::lock_guard lock(queueMutex_);
            queue_.push_back({message, newestListener});
            if (!worker_.joinable()) {
                worker_ = std::jthread([this](std::stop_token stop) { DeliverQueued(stop); });
            }
        }
        queued_.notify_one();
    }

    int Subscribe(InputDelivery delivery) {
        std::lock_guard lock(subscribersMutex_);
        subscribers_[++lastSubscriber_] = std::move(delivery);
        return lastSubscriber_;
    }

    // Waits for a delivery in progress, so nothing reaches the subscriber after this returns.
    void Unsubscribe(int id) {
        std::lock_guard lock(subscribersMutex_);
        subscribers_.erase(id);
    }

private:
    void DeliverQueued(std::stop_token stop) {
        while (true) {
            Injected injected;
            {
                std::unique_lock lock(queueMutex_);
                if (!queued_.wait(lock, stop, [this] { return !queue_.empty(); })) {
                    return;
                }
                injected = queue_.front();
                queue_.pop_front();
            }
            std::lock_guard lock(subscribersMutex_);
            for (auto& [id, delivery] : subscribers_) {
                if (id <= injected.newestListener) {
                    delivery(injected.message);
                }
            }
        }
    }

    std::mutex sentMutex_;
    std::deque<uint32_t> sent_;
    uint64_t sentCount_ = 0;

    std::mutex subscribersMutex_;
    std::map<int, InputDelivery> subscribers_;
    int lastSubscriber_ = 0;

    std::mutex queueMutex_;
    std::condition_variable_any queued_;
    std::deque<Injected> queue_;
    std::jthread worker_; // last member: stopped and joined before the rest goes away
};

std::shared_ptr<Loopback> Instance() {
    static const auto loopback = std::make_shared<Loopback>();
    return loopback;
}

class LoopbackInput : public InputPort {
public:
    explicit LoopbackInput(InputDelivery delivery) : id_(Instance()->Subscribe(std::move(delivery))) {}
    ~LoopbackInput() override { Instance()->Unsubscribe(id_); }

private:
    int id_;
};

} // namespace

std::shared_ptr<OutputPort> LoopbackOutput() {
    return Instance();
}

std::unique_ptr<InputPort> OpenLoopbackInput(InputDelivery delivery) {
    return std::make_unique<LoopbackInput>(std::move(delivery));
}

} // namespace platform::midi

namespace platform {

std::vector<uint32_t> LoopbackSent() {
    return midi::Instance()->Sent();
}
uint64_t LoopbackSentCount() {
    return midi::Instance()->SentCount();
}
void LoopbackClear() {
    midi::Instance()->Clear();
}
void LoopbackInject(uint32_t message) {
    midi::Instance()->Inject(message);
}

} // namespace platform
