#pragma once
// Starting an outside program for tests and benchmarks: found on PATH, arguments passed one by one
// (never through a shell), its standard output sent to a file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The program's path on PATH, nullopt when it is not installed.
std::optional<std::filesystem::path> FindProgram(const std::string& name);
// Runs the program to its end; its exit status, or -1 when it cannot be started or was killed.
int RunProgram(std::vector<std::string> arguments, const std::filesystem::path& standardOutput);

// What a program took, for benchmarks against a peer: wall time and its peak resident memory.
struct ProgramRun {
    int status = -1; // as RunProgram gives it
    double seconds = 0;
    long peakKilobytes = 0;
};
// RunProgram, measured; its standard error goes to `standardError` too.
ProgramRun RunProgramMeasured(std::vector<std::string> arguments, const std::filesystem::path& standardOutput,
                              const std::filesystem::path& standardError);

} // namespace testsupport
