#pragma once
// For targets whose reader takes a file name: the input is written to a file of a scratch folder,
// which is also the home, Windows and application directory, so no reader reaches a user's files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace fuzzing {

// The scratch folder of this process, made on first use, in memory where the host offers it.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        const char* shm = "/dev/shm";
        std::string pattern = (std::filesystem::is_directory(shm) ? std::filesystem::path(shm)
                                                                  : std::filesystem::temp_directory_path())
                                  .append("kestravo-fuzz-XXXXXX")
                                  .string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        for (const char* variable : {"HOME", "WINDIR", "KESTRAVO_HOME"}) {
            setenv(variable, pattern.c_str(), 1);
        }
        static const std::string removeAtExit = pattern;
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(removeAtExit, error);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Writes the input as `name` in the scratch folder and returns its host path. Each file gets a time
// of its own well in the past: a file changed within the last clock tick is read again at every
// lookup, which would make the readers of many keys a hundred times slower here than in use.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* name) {
    const std::filesystem::path path = ScratchFolder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    static struct timespec past = {time(nullptr) - 3600, 0};
    past.tv_nsec = (past.tv_nsec + 1) % 1'000'000'000;
    past.tv_sec += past.tv_nsec == 0 ? 1 : 0;
    const struct timespec times[2] = {past, past};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    return path.string();
}

// Stops the run the way libFuzzer reports a finding, with the broken promise named.
inline void Check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

} // namespace fuzzing
