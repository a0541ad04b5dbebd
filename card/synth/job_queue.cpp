#include "card/synth/job_queue.h"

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

void JobQueue::Post(std::function<void()> job, size_t bytes) {
    {
        std::unique_lock lock(mutex_);
        // A job larger than the bound alone still goes in, once the queue is empty.
        changed_.wait(lock, [&] {
            return stopping_ || (jobs_.size() < kMaxJobs &&
                                 (pendingBytes_ == 0 || pendingBytes_ + bytes <= kMaxBytes));
        });
        pendingBytes_ += bytes;
        jobs_.push_back({std::move(job), bytes});
    }
    changed_.notify_all();
}

void JobQueue::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

size_t JobQueue::Waiting() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void JobQueue::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        changed_.notify_all(); // a caller waiting for room
        busy_ = true;
        lock.unlock();
        std::string failure;
        try {
            job.run();
        } catch (const std::exception& error) {
            failure = *error.what() != '\0' ? error.what() : "unknown failure";
        } catch (...) {
            failure = "unknown failure";
        }
        if (!failure.empty() && failed_) {
            failed_(failure);
        }
        job.run = nullptr; // what it held goes before its bytes count as free
        lock.lock();
        pendingBytes_ -= job.bytes;
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace card::synth
