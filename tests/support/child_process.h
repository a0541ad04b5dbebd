#pragma once
// Running test code in a child process of its own: for work that may hang (a named pipe, a
// quadratic walk, a lock) and for writers that must be real processes (concurrent writes, kill -9).
#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace testsupport {

// Forks; the child runs `work` and exits with its result. The parent waits at most `timeout`, then
// kills the child: nullopt means it did not finish in time. A child that dies of a signal gives -1.
std::optional<int> RunInChild(const std::function<int()>& work, std::chrono::milliseconds timeout);

// A child started now and left running: `work` runs in it until it returns (its exit status) or
// the child is killed.
class Child {
public:
    explicit Child(const std::function<int()>& work);
    ~Child(); // kills and reaps a child still running
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    void Kill(); // SIGKILL, then reaps it
    // The exit status once it ends within `timeout` (-1 for a signal), nullopt when it still runs.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

} // namespace testsupport
