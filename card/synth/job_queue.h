#pragma once
// One worker thread that runs jobs in the order given, so the engine's fonts change in the order
// the card's contents did, and the caller does not wait for a SoundFont to load. What waits is
// bounded: a caller that changes the card faster than the worker puts the changes in waits while
// kMaxJobs jobs, or jobs holding kMaxBytes of SoundFont data, are still to run, so memory does not
// grow with the length of a burst of uploads.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace card::synth {

class JobQueue {
public:
    // `failed` hears what went wrong when a job throws (out of memory for a huge bank, say); the
    // job changes nothing more and the next ones run.
    explicit JobQueue(std::function<void(const std::string&)> failed = {});
    ~JobQueue(); // finishes the job that runs and drops the rest
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    static constexpr size_t kMaxJobs = 64;
    static constexpr size_t kMaxBytes = size_t{256} << 20;

    // `bytes`: the SoundFont data the job holds until it has run.
    void Post(std::function<void()> job, size_t bytes = 0);
    // Returns once every job posted before the call has run.
    void Flush();
    // Jobs posted and not started yet.
    size_t Waiting() const;

private:
    void Run();

    const std::function<void(const std::string&)> failed_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    struct Job {
        std::function<void()> run;
        size_t bytes = 0;
    };
    std::deque<Job> jobs_;
    size_t pendingBytes_ = 0; // of the jobs waiting and the one running
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_; // last: started once the rest exists
};

} // namespace card::synth
