#pragma once
// Writes the card state file behind the card's back: each change hands over the whole new text,
// and a writer thread puts the latest one on disk once the changes pause, so an upload of 128
// slots costs a few file writes instead of 128. Every write goes through the platform's replace, so
// readers in other processes see the old state or the new one.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace card {

class StateFileWriter {
public:
    explicit StateFileWriter(std::filesystem::path file);
    ~StateFileWriter(); // writes what is still pending
    StateFileWriter(const StateFileWriter&) = delete;
    StateFileWriter& operator=(const StateFileWriter&) = delete;

    void Submit(std::string text);
    // Returns once the last text submitted is on disk.
    void Flush();

private:
    void Run();
    void WritePending(std::unique_lock<std::mutex>& lock);

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace card
