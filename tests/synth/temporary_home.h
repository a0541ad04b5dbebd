#pragma once
// A home, an application folder and a Windows directory of the test's own, removed afterwards.
#include <cstdlib>
#include <filesystem>

namespace synthtest {

class TemporaryHome {
public:
    TemporaryHome() {
        char pattern[] = "/tmp/synth-test-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "windows");
        std::filesystem::create_directories(root_ / "app");
        setenv("WINDIR", (root_ / "windows").c_str(), 1);
        setenv("KESTRAVO_HOME", (root_ / "app").c_str(), 1);
        setenv("HOME", root_.c_str(), 1);
    }
    ~TemporaryHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Windows() const { return root_ / "windows"; }

private:
    std::filesystem::path root_;
};

} // namespace synthtest
