#include "tests/support/kill_during_writes.h"

#include "tests/support/child_process.h"

#include <algorithm>
#include <random>
#include <regex>
#include <thread>

namespace testsupport {

int KillWhileWriting(int kills, const std::function<void(int round)>& write,
                     const std::function<bool()>& complete) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> microseconds(500, 12000);
    int incomplete = 0;
    for (int kill = 0; kill < kills; ++kill) {
        Child writer([&] {
            for (int round = 1;; ++round) {
                write(round);
            }
            return 0;
        });
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        writer.Kill();
        incomplete += complete() ? 0 : 1;
    }
    return incomplete;
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> NamesInBesidesReplaceTemporaries(const std::filesystem::path& folder) {
    static const std::regex temporary(R"(\..+\.[0-9]+\.[0-9]+\.tmp)");
    std::vector<std::string> names = NamesIn(folder);
    std::erase_if(names, [](const std::string& name) { return std::regex_match(name, temporary); });
    return names;
}

} // namespace testsupport
