#include "state_file_writer.h"

#include "platform/file_replace.h"

#include <chrono>

namespace card {

namespace {
// How long the changes must pause before the file is written.
constexpr auto kQuietTime = std::chrono::milliseconds(20);
} // namespace

StateFileWriter::StateFileWriter(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { Run(); }) {}

StateFileWriter::~StateFileWriter() {
    Flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void StateFileWriter::Submit(std::string text) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(text);
    }
    changed_.notify_all();
}

void StateFileWriter::Flush() {
    std::unique_lock lock(mutex_);
    while (pending_ || writing_) {
        if (writing_) {
            changed_.wait(lock);
        } else {
            WritePending(lock);
        }
    }
}

void StateFileWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (stopping_) {
            return; // the destructor has flushed
        }
        // Let a burst of changes settle; each one replaces the pending text.
        changed_.wait_for(lock, kQuietTime, [this] { return stopping_; });
        if (pending_ && !writing_) {
            WritePending(lock);
        }
    }
}

// Called with the lock held; releases it while the file is written.
void StateFileWriter::WritePending(std::unique_lock<std::mutex>& lock) {
    std::string text = std::move(*pending_);
    pending_.reset();
    writing_ = true;
    lock.unlock();
    platform::ReplaceFile(file_, text);
    lock.lock();
    writing_ = false;
    changed_.notify_all();
}

} // namespace card
