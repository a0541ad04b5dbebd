#pragma once
// A scratch folder that is also the home folder, so C: is its root; WINDIR and KESTRAVO_HOME point
// into it as well.
#include "scratch_folder.h"

#include <cstdlib>
#include <filesystem>

namespace synthtest {

class TemporaryHome : public testsupport::ScratchFolder {
public:
    TemporaryHome() { setenv("HOME", Path().c_str(), 1); }

    const std::filesystem::path& Root() const { return Path(); }
    std::filesystem::path Windows() const { return Path() / "windows"; }
};

} // namespace synthtest
