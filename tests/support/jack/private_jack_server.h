#pragma once
// A JACK server of a test's own: `jackd -n <name> -d dummy`, which needs no sound device, under a
// name no other running server has. While it exists, JACK_DEFAULT_SERVER names it, so every client of the process (the card's
// included) talks to it and to no other server on the machine. Ended by its process id.
#include <optional>
#include <string>
#include <sys/types.h>

namespace testsupport {

class PrivateJackServer {
public:
    // Why JACK tests cannot run here ("" when they can): jackd is not installed.
    static std::string Missing();

    explicit PrivateJackServer(unsigned sampleRate = 44100, unsigned periodFrames = 256);
    ~PrivateJackServer(); // stops the server and gives JACK_DEFAULT_SERVER its value back
    PrivateJackServer(const PrivateJackServer&) = delete;
    PrivateJackServer& operator=(const PrivateJackServer&) = delete;

    // Starts the server and waits until a client can join it; false when it does not come up. A
    // server started again after Stop() has the name it had.
    bool Start();
    // The rate of the next Start().
    void SetSampleRate(unsigned sampleRate) { sampleRate_ = sampleRate; }
    // SIGTERM to the server's process, then waits for its end.
    void Stop();
    bool Running() const { return pid_ > 0; }
    const std::string& Name() const { return name_; }
    unsigned SampleRate() const { return sampleRate_; }

private:
    static constexpr int kNames = 16;
    bool StartNamed(const std::string& name);

    std::string name_;
    unsigned sampleRate_;
    unsigned periodFrames_;
    pid_t pid_ = -1;
    int lock_ = -1; // holds the name from the first Start() to the end
    std::optional<std::string> previous_;
};

} // namespace testsupport
