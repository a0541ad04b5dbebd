#pragma once
// One worker thread that runs jobs in the order given, so the engine's fonts change in the order
// the card's contents did, and the caller never waits for a SoundFont to load.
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

    void Post(std::function<void()> job);
    // Returns once every job posted before the call has run.
    void Flush();

private:
    void Run();

    const std::function<void(const std::string&)> failed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_; // last: started once the rest exists
};

} // namespace card::synth
