#include "platform/midi/loopback.h"

#include "platform/midi.h"
#include "platform/midi_bytes.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform::midi {

namespace {

constexpr size_t kKeptMessages = 65536;

class Loopback : public OutputPort {
    // A short message, or a packet of bytes for the byte inputs.
    struct Injected {
        uint32_t message = 0;
        std::vector<uint8_t> packet;
        bool isPacket = false;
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
    void Inject(uint32_t message) { Queue({message, {}, false, 0}); }
    void InjectBytes(std::span<const uint8_t> packet) { Queue({0, {packet.begin(), packet.end()}, true, 0}); }

    int Subscribe(InputDelivery delivery) {
        std::lock_guard lock(subscribersMutex_);
        subscribers_[++lastSubscriber_] = std::move(delivery);
        return lastSubscriber_;
    }
    int SubscribeBytes(MidiBytesDelivery delivery) {
        std::lock_guard lock(subscribersMutex_);
        byteSubscribers_[++lastSubscriber_] = std::move(delivery);
        return lastSubscriber_;
    }

    // Waits for a delivery in progress, so nothing reaches the subscriber after this returns.
    void Unsubscribe(int id) {
        std::lock_guard lock(subscribersMutex_);
        subscribers_.erase(id);
        byteSubscribers_.erase(id);
    }

private:
    void Queue(Injected injected) {
        {
            std::lock_guard lock(subscribersMutex_);
            injected.newestListener = lastSubscriber_;
        }
        {
            std::lock_guard lock(queueMutex_);
            queue_.push_back(std::move(injected));
            if (!worker_.joinable()) {
                worker_ = std::jthread([this](std::stop_token stop) { DeliverQueued(stop); });
            }
        }
        queued_.notify_one();
    }

    void DeliverQueued(std::stop_token stop) {
        while (true) {
            Injected injected;
            {
                std::unique_lock lock(queueMutex_);
                if (!queued_.wait(lock, stop, [this] { return !queue_.empty(); })) {
                    return;
                }
                injected = std::move(queue_.front());
                queue_.pop_front();
            }
            std::lock_guard lock(subscribersMutex_);
            if (injected.isPacket) {
                DeliverTo(byteSubscribers_, injected.newestListener,
                          std::span<const uint8_t>(injected.packet));
            } else {
                DeliverTo(subscribers_, injected.newestListener, injected.message);
            }
        }
    }

    template <typename Deliveries, typename What>
    static void DeliverTo(Deliveries& deliveries, int newestListener, const What& what) {
        for (auto& [id, delivery] : deliveries) {
            if (id <= newestListener) {
                delivery(what);
            }
        }
    }

    std::mutex sentMutex_;
    std::deque<uint32_t> sent_;
    uint64_t sentCount_ = 0;

    std::mutex subscribersMutex_;
    std::map<int, InputDelivery> subscribers_;
    std::map<int, MidiBytesDelivery> byteSubscribers_;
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
    explicit LoopbackInput(MidiBytesDelivery delivery)
        : id_(Instance()->SubscribeBytes(std::move(delivery))) {}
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
std::unique_ptr<MidiInputPort> OpenLoopbackBytesInput(MidiBytesDelivery delivery) {
    return std::make_unique<midi::LoopbackInput>(std::move(delivery));
}
void LoopbackInjectBytes(std::span<const uint8_t> packet) {
    midi::Instance()->InjectBytes(packet);
}

} // namespace platform
