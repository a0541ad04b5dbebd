#include "child_process.h"

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

Child::Child(const std::function<int()>& work) : pid_(::fork()) {
    if (pid_ == 0) {
        int status = 1;
        try {
            status = work();
        } catch (...) {
            status = 2;
        }
        ::_exit(status); // no atexit handlers and no gtest teardown in the child
    }
}

Child::~Child() {
    if (pid_ > 0 && !reaped_) {
        Kill();
    }
}

void Child::Kill() {
    if (pid_ <= 0 || reaped_) {
        return;
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
}

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::optional<int> RunInChild(const std::function<int()>& work, std::chrono::milliseconds timeout) {
    Child child(work);
    return child.Wait(timeout);
}

} // namespace testsupport
