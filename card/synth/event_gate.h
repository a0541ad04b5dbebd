#pragma once
// The card's MIDI input waits for the card's changes made before it: a message sent while a change
// (bank 0 at start, an upload, a refresh) is still being put into the engine is held, never dropped,
// and goes out in order once every change before it plays. So a note sent right after an upload
// returned plays the upload, however long its font takes to load, and the sender never waits.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace card::synth {

class EventGate {
public:
    explicit EventGate(std::function<void(uint32_t)> deliver) : deliver_(std::move(deliver)) {}

    // A change begins: messages from now on wait for it. Returns its number for ChangeDone.
    uint64_t ChangeBegins();
    // The change of that number and every one before it are done: what waited for them goes out.
    void ChangeDone(uint64_t change);
    void Send(uint32_t message);
    // Messages held now.
    size_t Held() const;

private:
    struct HeldMessage {
        uint64_t waitsFor;
        uint32_t message;
    };

    const std::function<void(uint32_t)> deliver_;
    mutable std::mutex mutex_;
    uint64_t begun_ = 0;
    uint64_t done_ = 0;
    std::deque<HeldMessage> held_;
};

} // namespace card::synth
