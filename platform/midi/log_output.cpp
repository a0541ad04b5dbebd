/*
 * Writes each short MIDI message as a line of hex bytes to a log file. OpenLogOutput shares one
 * port among all current users of a path, so their lines go through one handle and one lock.
 */
#include "platform/midi/log_output.h"

#include "platform/midi.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace platform::midi {

namespace {

class LogOutput : public OutputPort {
public:
    // Takes ownership of an open, non-null handle; the destructor closes it.
    explicit LogOutput(std::FILE* file) : file_(file) {}
    ~LogOutput() override { std::fclose(file_); }

    void Send(uint32_t message) override {
        const int length = ShortMessageLength(static_cast<uint8_t>(message & 0xFF));
        char line[16];
        int used = 0;
        for (int i = 0; i < length; ++i) {
            // The lowest byte goes first: 0x00403C90 gives "90 3C 40".
            used += std::snprintf(line + used, sizeof line - used, i == 0 ? "%02X" : " %02X",
                                  static_cast<unsigned>((message >> (8 * i)) & 0xFF));
        }
        std::lock_guard lock(mutex_);
        std::fprintf(file_, "%s\n", line);
        std::fflush(file_); // the user may read the log while the program runs
    }

private:
    std::mutex mutex_;
    std::FILE* file_;
};

} // namespace

OutputOpen OpenLogOutput(const std::filesystem::path& file) {
    static std::mutex mutex;
    // Weak references let the file close with its last user; a later open then appends to it.
    static std::map<std::filesystem::path, std::weak_ptr<LogOutput>> open;
    std::lock_guard lock(mutex);
    if (auto shared = open[file].lock()) {
        return {shared, MMSYSERR_NOERROR};
    }
    std::FILE* handle = std::fopen(file.c_str(), "a");
    if (handle == nullptr) {
        return {nullptr, MMSYSERR_ERROR};
    }
    auto port = std::make_shared<LogOutput>(handle);
    open[file] = port;
    return {port, MMSYSERR_NOERROR};
}

} // namespace platform::midi
