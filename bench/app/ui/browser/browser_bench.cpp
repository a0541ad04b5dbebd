// The sound-file browser and the reference search on big folders, with a warm disk cache:
// - a folder of 10,000 files (half of them SBK, WAV and AWB files) shown in lstDir and lstSbk
//   (goal: 50 ms);
// - FindSbkFile's search over a tree of 100,000 files in 1,111 folders, against `find -iname` on the
//   same tree (goal: at most 1.5 times find's time). Both walk the whole tree: the file searched for
//   is the last one in the search's order, and find reads every folder anyway.
// Each figure is the median of several runs.
#include "app/core/bank/bank_combo_model.h"
#include "app/core/common/status_line.h"
#include "app/core/common/talmiron_api.h"
#include "app/ui/browser/sound_file_browser.h"
#include "app/ui/dialogs/reference_search.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFolderFiles = 10000;
constexpr int kTreeFanOut = 10; // folders per folder, three levels: 1 + 10 + 100 + 1,000 folders
constexpr int kTreeDepth = 3;
constexpr int kFilesPerLeaf = 100; // 1,000 leaf folders: 100,000 files
constexpr int kRuns = 9;

void Touch(const fs::path& file) {
    std::ofstream(file, std::ios::binary).put('x');
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

template <typename Run> double Median(Run run) {
    run(); // the disk cache and the profile cache warm up
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

void MakeFolder(const fs::path& folder) {
    fs::create_directories(folder);
    const char* types[] = {".sbk", ".WAV", ".awb", ".txt", ".mid", ".doc"};
    for (int i = 0; i < kFolderFiles; ++i) {
        Touch(folder / ("sample" + std::to_string(i) + types[i % 6]));
    }
}

// Leaves hold the files; the last leaf in the search's order (names sorted) holds TARGET.SBK.
void MakeTree(const fs::path& folder, int depth) {
    fs::create_directories(folder);
    if (depth == kTreeDepth) {
        for (int i = 0; i < kFilesPerLeaf; ++i) {
            Touch(folder / ("file" + std::to_string(i) + (i % 2 ? ".sbk" : ".wav")));
        }
        return;
    }
    for (int i = 0; i < kTreeFanOut; ++i) {
        MakeTree(folder / ("dir" + std::to_string(i)), depth + 1);
    }
}

bool RunFind(const fs::path& root, const char* name) {
    const std::string rootText = root.string();
    char* const arguments[] = {const_cast<char*>("find"), const_cast<char*>(rootText.c_str()),
                               const_cast<char*>("-iname"), const_cast<char*>(name), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "find", &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main() {
    testsupport::ScratchFolder scratch;
    scratch.SetEnvironment("HOME", scratch.Path().string()); // drive C: is the scratch folder
    MakeFolder(scratch.Path() / "Folder");
    MakeTree(scratch.Path() / "Tree", 0);
    Touch(scratch.Path() / "Tree/dir9/dir9/dir9/TARGET.SBK");

    kestravo::TalmironApi talmiron;
    kestravo::StatusLine status;
    kestravo::BankComboModel bankCombo;
    kestravo::SoundFileBrowser browser(talmiron, status, bankCombo);
    size_t listed = 0;
    const double listing = Median([&] {
        browser.ShowFolder("C:\\FOLDER");
        listed = browser.files().size();
    });
    std::printf("Showing a folder of %d files (%zu sound files listed): %.2f ms (goal 50 ms)\n", kFolderFiles,
                listed, listing);

    const std::atomic<bool> cancel{false};
    kestravo::SearchResult result;
    const double search =
        Median([&] { result = kestravo::SearchReferencedFile("C:\\TREE", "target.sbk", nullptr, cancel); });
    bool findOk = true;
    const double find = Median([&] { findOk = RunFind(scratch.Path() / "Tree", "target.sbk") && findOk; });
    std::printf("Reference search over %d files: %.2f ms, found %s\n", kFilesPerLeaf * 1000, search,
                result.path.c_str());
    std::printf("find -iname on the same tree: %.2f ms%s\n", find, findOk ? "" : " (find failed)");
    std::printf("Ratio: %.2f (goal at most 1.5)\n", search / find);
    const bool ok = result.outcome == kestravo::SearchOutcome::Found && findOk;
    return ok ? 0 : 1;
}
