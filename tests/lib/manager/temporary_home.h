#pragma once
// The scratch folder as the home folder too, so C: is its root.
#include "tests/support/scratch_folder.h"

#include <filesystem>

namespace synthtest {

class TemporaryHome : public testsupport::ScratchFolder {
public:
    TemporaryHome() { SetEnvironment("HOME", Path().string()); }

    const std::filesystem::path& Root() const { return Path(); }
    std::filesystem::path Windows() const { return Path() / "windows"; }
};

} // namespace synthtest
