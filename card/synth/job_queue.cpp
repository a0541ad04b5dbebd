#include "job_queue.h"

#include <exception>

namespace card::synth {

JobQueue::JobQueue(std::function<void(const std::string&)> failed)
    : failed_(std::move(failed)), thread_([this] { Run(); }) {}

JobQueue::~JobQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void JobQueue::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void JobQueue::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void JobQueue::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string failure;
        try {
            job();
        } catch (const std::exception& error) {
            failure = *error.what() != '\0' ? error.what() : "unknown failure";
        } catch (...) {
            failure = "unknown failure";
        }
        if (!failure.empty() && failed_) {
            failed_(failure);
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace card::synth
