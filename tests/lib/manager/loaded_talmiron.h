#pragma once
// libtalmiron.so as a program loads it: copied into an application folder (the test's home) with or
// without the card library next to it, loaded in a forked process and driven through its exports.
#include "tests/lib/manager/temporary_home.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace synthtest {

namespace fs = std::filesystem;

inline fs::path OutputFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// The exports used here, looked up by name as the application does.
class LoadedTalmiron {
public:
    explicit LoadedTalmiron(const fs::path& library)
        : handle_(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedTalmiron() {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }
    bool Loaded() const { return handle_ != nullptr; }
    template <typename Function> Function* Get(const char* name) const {
        return reinterpret_cast<Function*>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

// Checks inside the forked process report on stderr and through the exit code.
class ChildChecks {
public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what.c_str());
            failed_ = true;
        }
    }
    [[noreturn]] void Exit() const { std::_Exit(failed_ ? 1 : 0); }

private:
    bool failed_ = false;
};

inline fs::path ApplicationFolder(const TemporaryHome& home, bool withCard) {
    const fs::path& folder = home.Root(); // the application folder
    fs::copy_file(OutputFolder() / "libtalmiron.so", folder / "libtalmiron.so");
    if (withCard) {
        fs::copy_file(OutputFolder() / "libaweman.so", folder / "libaweman.so");
        fs::copy_file(OutputFolder() / "libpentorix.so", folder / "libpentorix.so");
    }
    return folder;
}

} // namespace synthtest
