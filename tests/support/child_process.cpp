#include "tests/support/child_process.h"

#include "tests/support/wait_until.h"

#include <csignal>
#include <sys/wait.h>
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
    int status = 0;
    pid_t done = 0;
    // The timeout is the limit for a hung child, not a measure of how fast it is.
    WaitUntil([&] { return (done = ::waitpid(pid_, &status, WNOHANG)) != 0; }, timeout);
    if (done != pid_) {
        return std::nullopt;
    }
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<int> RunInChild(const std::function<int()>& work, std::chrono::milliseconds timeout) {
    Child child(work);
    return child.Wait(timeout);
}

} // namespace testsupport
