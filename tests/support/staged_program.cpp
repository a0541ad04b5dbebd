#include "tests/support/staged_program.h"

namespace testsupport {

namespace fs = std::filesystem;

fs::path StageProgram(const fs::path& program, const fs::path& folder, const std::set<std::string>& withoutLibraries) {
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path staged = folder / program.filename();
    fs::create_hard_link(program, staged, error);
    if (error && !fs::copy_file(program, staged, error)) {
        return {};
    }
    for (const auto& entry : fs::directory_iterator(program.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".so" || withoutLibraries.count(name) != 0) {
            continue;
        }
        fs::create_symlink(entry.path(), folder / name, error);
        if (error) {
            return {};
        }
    }
    return error ? fs::path() : staged;
}

} // namespace testsupport
