#pragma once
// Process figures shared by the SoundFont benchmarks.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status or /proc/self/io ("VmHWM:", "rchar:"), as its number; -1 if absent.
inline long long ProcField(const char* file, const std::string& field) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field, 0) == 0) {
            return std::atoll(line.c_str() + field.size());
        }
    }
    return -1;
}

inline double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

} // namespace bench
