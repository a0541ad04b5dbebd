#include "tests/support/jack/private_jack_server.h"

#include "tests/support/run_program.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <jack/jack.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

void Quiet(const char*) {}

bool ClientJoins(const std::string& server) {
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    jack_status_t status{};
    jack_client_t* client = jack_client_open("test probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                             &status, server.c_str());
    if (client == nullptr) {
        return false;
    }
    jack_client_close(client);
    return true;
}

} // namespace

std::string PrivateJackServer::Missing() {
    return FindProgram("jackd") ? "" : "jackd is not installed (Debian package jackd2)";
}

PrivateJackServer::PrivateJackServer(unsigned sampleRate, unsigned periodFrames)
    : sampleRate_(sampleRate), periodFrames_(periodFrames) {
    // Until Start(), a name no server has.
    name_ = "kestravo-test-unstarted-" + std::to_string(::getpid());
    if (const char* value = std::getenv("JACK_DEFAULT_SERVER")) {
        previous_ = value;
    }
    ::setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
}

PrivateJackServer::~PrivateJackServer() {
    Stop();
    if (lock_ >= 0) {
        ::close(lock_);
    }
    if (previous_) {
        ::setenv("JACK_DEFAULT_SERVER", previous_->c_str(), 1);
    } else {
        ::unsetenv("JACK_DEFAULT_SERVER");
    }
}

bool PrivateJackServer::Start() {
    if (Running()) {
        return true;
    }
    // JACK keeps a machine-wide table of a few servers and frees the entry of a server that died
    // without ending cleanly only when a server of the same name starts: so the names come from a
    // small set, the first one free is taken (one in use makes jackd end at once), and a name that
    // served before is taken again.
    if (lock_ >= 0) {
        return StartNamed(name_); // started before: the same server comes back
    }
    // A lock file per name keeps tests running side by side off each other's names.
    for (int slot = 0; slot < kNames; ++slot) {
        const std::string name = "kestravo-test-" + std::to_string(slot);
        const int lock = ::open(("/tmp/" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock < 0) {
            continue;
        }
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0 || ClientJoins(name) || !StartNamed(name)) {
            ::close(lock);
            continue;
        }
        lock_ = lock;
        name_ = name;
        ::setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        return true;
    }
    return false;
}

bool PrivateJackServer::StartNamed(const std::string& name) {
    const auto jackd = FindProgram("jackd");
    if (!jackd) {
        return false;
    }
    // A long client timeout: on a busy machine a client's join may take a while, and the default
    // (500 ms) would refuse it halfway.
    const std::vector<std::string> arguments = {jackd->string(), "-t", "10000", "-n", name, "-d", "dummy", "-r",
                                                std::to_string(sampleRate_), "-p", std::to_string(periodFrames_)};
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // a test that crashes leaves no server behind
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        std::vector<char*> argv;
        for (const std::string& each : arguments) {
            argv.push_back(const_cast<char*>(each.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid_ < 0) {
        return false;
    }
    // Up once a client of its name joins it (and no other server of that name answered: that one
    // makes this jackd end).
    const bool up = WaitUntil([&] {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        return ClientJoins(name);
    });
    if (up && pid_ > 0) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
        }
    }
    return up && pid_ > 0;
}

void PrivateJackServer::Stop() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

} // namespace testsupport
