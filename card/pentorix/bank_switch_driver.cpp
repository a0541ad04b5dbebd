#include "card/pentorix/bank_switch_driver.h"

#include "card/pentorix/mapped_path.h"

namespace pentorix {

BankSwitchDriver::BankSwitchDriver(SwitchFormat format, NotifyLoadBank notify,
                                   std::chrono::milliseconds postInterval)
    : reader_(std::move(format)), notify_(std::move(notify)), postInterval_(postInterval),
      worker_([this](std::stop_token stop) { Work(stop); }) {}

BankSwitchDriver::~BankSwitchDriver() {
    worker_.request_stop();
    newest_.Wake();
    worker_.join();
}

void BankSwitchDriver::Receive(std::span<const uint8_t> packet) {
    reader_.Read(packet, [this](std::span<const uint8_t> path) {
        found_.fetch_add(1, std::memory_order_relaxed);
        newest_.Put(path);
    });
}

BankSwitchDriver::Counts BankSwitchDriver::counts() const {
    return {found_.load(std::memory_order_relaxed), refused_.load(std::memory_order_relaxed),
            asked_.load(std::memory_order_relaxed), keptTexts_.load(std::memory_order_relaxed)};
}

void BankSwitchDriver::Work(std::stop_token stop) {
    uint32_t seen = 0;
    while (!stop.stop_requested()) {
        seen = newest_.WaitAfter(seen);
        if (stop.stop_requested()) {
            return;
        }
        if (auto path = newest_.Take(); path && Handle(*path)) {
            Pause(stop);
        }
    }
}

bool BankSwitchDriver::Handle(const std::string& path) {
    if (!NamesFileOnMappedDrive(path)) {
        refused_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const char* text = texts_.Keep(path);
    keptTexts_.store(texts_.Count(), std::memory_order_relaxed);
    notify_(reinterpret_cast<intptr_t>(text));
    asked_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// Whatever arrives meanwhile waits in the newest request; only the newest is asked for after it.
void BankSwitchDriver::Pause(std::stop_token stop) {
    std::unique_lock lock(pauseMutex_);
    paused_.wait_for(lock, stop, postInterval_, [] { return false; });
}

} // namespace pentorix
