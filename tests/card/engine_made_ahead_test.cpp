#include "tests/support/child_process.h"
#include "tests/support/wait_until.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTimGm = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The card's library makes its engine on a thread from the moment it is loaded; a process that
// makes an engine of its own meanwhile (the song render loads the card's library through TALMIRON)
// must get the same sound as from an engine made later. FluidSynth sets up its shared default
// modulators while its first synthesizer is made and does not hold back a second one: such an
// engine played without the velocity modulator, +7 dB. The overlap is a matter of timing, so each
// run is a fresh process, and there are many.
TEST(EngineMadeAhead, AnEngineMadeWhileTheCardMakesItsOwnSoundsAsOneMadeLater) {
    if (!fs::exists(kTimGm)) {
        GTEST_SKIP() << kTimGm << " is not installed (package timgm6mb-soundfont)";
    }
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path program = folder / "card_engine_beside_loading_card";
    const fs::path card = folder / "libaweman.so";
    for (int run = 0; run < 40; ++run) {
        const auto status = testsupport::RunInChild(
            [&] {
                ::execl(program.c_str(), program.c_str(), card.c_str(), kTimGm, static_cast<char*>(nullptr));
                return 127;
            },
            testsupport::kConditionLimit);
        ASSERT_EQ(status, 0) << "run " << run << " (1: the engine made beside the card's sounds otherwise)";
    }
}

} // namespace
