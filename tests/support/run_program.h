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

} // namespace testsupport
