// Profile writers in separate processes: each read-modify-write must see the others' keys.
#include "platform/profile.h"
#include "tests/platform/temp_environment.h"
#include "tests/support/wait_until.h"

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

namespace {

constexpr int kWriters = 4;
constexpr int kKeysEach = 40;
constexpr auto kDeadline = std::chrono::seconds(60);

std::string KeyOf(int writer, int n) {
    return "W" + std::to_string(writer) + "K" + std::to_string(n);
}

// Writes one writer's keys, one write at a time or held in a batch that is flushed at its end.
void WriteKeys(int writer, bool batched, const std::string& file) {
    std::optional<platform::ProfileBatch> batch;
    if (batched) {
        batch.emplace();
    }
    for (int n = 0; n < kKeysEach; ++n) {
        const std::string key = KeyOf(writer, n);
        if (!WritePrivateProfileString("AWE32", key.c_str(), key.c_str(), file.c_str())) {
            _exit(1);
        }
        if (batched && n % 8 == 7 && !WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr)) {
            _exit(1);
        }
    }
}

// Starts the writers together (they wait on a pipe the parent closes) and waits for them, killing
// any that is still running at the deadline. True when every writer ended well.
bool RunWriters(bool batched, const std::string& file) {
    int start[2];
    if (pipe(start) != 0) {
        return false;
    }
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(start[1]);
            char byte;
            while (read(start[0], &byte, 1) < 0) {
            }
            WriteKeys(writer, batched, file);
            _exit(0);
        }
        if (pid > 0) {
            children.push_back(pid);
        }
    }
    close(start[0]);
    close(start[1]);
    bool allWell = children.size() == kWriters;
    for (const pid_t child : children) {
        int status = 0;
        pid_t done = 0;
        testsupport::WaitUntil([&] { return (done = waitpid(child, &status, WNOHANG)) != 0; }, kDeadline);
        if (done != child) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            allWell = false;
        }
        allWell = allWell && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return allWell;
}

class ProfileProcesses : public TempEnvironment, public ::testing::WithParamInterface<bool> {};

TEST_P(ProfileProcesses, ConcurrentWritersLoseNoKey) {
    const fs::path file = WriteFile("WINDOWS/SBWIN.INI", "[AWE32]\r\nGM=C:\\SB\\GM.SBK\r\n");
    ASSERT_TRUE(RunWriters(GetParam(), "SBWIN.INI"));

    platform::ForgetCachedProfiles();
    char value[64];
    int missing = 0;
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int n = 0; n < kKeysEach; ++n) {
            const std::string key = KeyOf(writer, n);
            GetPrivateProfileString("AWE32", key.c_str(), "", value, sizeof value, "SBWIN.INI");
            missing += key != value ? 1 : 0;
        }
    }
    EXPECT_EQ(missing, 0) << "of " << kWriters * kKeysEach << " keys";
    GetPrivateProfileString("AWE32", "GM", "", value, sizeof value, "SBWIN.INI");
    EXPECT_STREQ(value, "C:\\SB\\GM.SBK");
}

INSTANTIATE_TEST_SUITE_P(OneByOneAndBatched, ProfileProcesses, ::testing::Bool());

} // namespace
