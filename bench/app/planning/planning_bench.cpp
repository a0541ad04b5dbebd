// The slot map and the memory planner over a 257-entry virtual bank whose entries come from eight
// SBK files of 30 MB in all (built in code), in the program's own window with the real TALMIRON and
// the simulated card: the map asked of the card and drawn (128 x 128 cells), and the plan of an
// upload, once with files never read (a fresh catalog) and once with the files known; and, after an
// upload, the decision which entries a second upload must send. There is no other program that does
// any of these, so the figures are printed against the goal of 16 ms (one frame).
//   bench_planning [runs]          (default 30 runs)
#include "app/planning/memory_plan/memory_plan.h"
#include "app/planning/slot_map/qt/slot_map_window.h"
#include "app/planning/upload_record/card_upload_ledger.h"
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/qt/application.h"
#include "app/ui/main/qt/main_window.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "platform/profile.h"
#include "tests/support/sbk_builder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalMs = 16.0;
constexpr int kFiles = 8;
constexpr int kPresetsPerFile = 32;
constexpr uint32_t kWordsPerPreset = 61440; // 8 files x 32 presets x 120 KB = 30 MB
constexpr int kEntries = 257;

double Median(int runs, const std::function<void()>& step) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(const char* what, double ms) {
    std::printf("%-58s %8.2f ms  goal %.0f ms  ratio %.2f (%s)\n", what, ms, kGoalMs, ms / kGoalMs,
                ms <= kGoalMs ? "met" : "NOT met");
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kestravo::ui::SetUpApplication(application);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    QTemporaryDir home;
    if (const QString problem = kestravo::ui::PrepareUnattendedHome(home.path());
        !home.isValid() || !problem.isEmpty()) {
        std::fprintf(stderr, "bench_planning: %s\n", qPrintable(problem));
        return 1;
    }
    const QDir root(home.path());
    uint64_t bytes = 0;
    for (int f = 0; f < kFiles; ++f) {
        testsupport::SbkBuilder file;
        for (int p = 0; p < kPresetsPerFile; ++p)
            file.AddPreset("File " + std::to_string(f) + " preset " + std::to_string(p), static_cast<uint16_t>(p), 0,
                           kWordsPerPreset);
        const std::string path = root.filePath(QString("F%1.SBK").arg(f)).toStdString();
        file.WriteTo(path);
        bytes += std::filesystem::file_size(path);
        // As a file saved a while ago: the upload's record vouches only for files that have settled.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::minutes(1));
    }
    // Entries over banks 1 to 3, every file's presets in turn (some presets twice: shared samples).
    std::ofstream awb(root.filePath("BIG.AWB").toStdString(), std::ios::binary);
    awb << "[AWE]\r\nBank=1\r\n[Instrument-List]\r\n";
    for (int i = 0; i < kEntries; ++i) {
        const int file = i % kFiles;
        const int preset = (i / kFiles) % kPresetsPerFile;
        char line[160];
        std::snprintf(line, sizeof line, "Instrument%d=%03d:%03d - C:\\F%d.SBK/File %d preset %d [%03d]\r\n", i + 1,
                      i % 128, 1 + i / 128, file, file, preset, preset);
        awb << line;
    }
    awb.close();

    // Room for the whole bank (64 MB), so that the upload of changes decides over every entry.
    platform::WritePrivateProfileString("AWE32", "DRAM", "65535", "SBWIN.INI");
    kestravo::ui::UnattendedPrompts prompts;
    kestravo::ui::ProgramSession session(prompts);
    if (!session.ok() || !session.Start({root.filePath("BIG.AWB")}) ||
        !kestravo::ui::WaitForFirstActivation(session.window(), 20000)) {
        std::fprintf(stderr, "bench_planning: the program did not start\n");
        return 1;
    }
    kestravo::ui::MainWindow& window = session.window();
    if (window.model().bankList.count() != kEntries) {
        std::fprintf(stderr, "bench_planning: the bank holds %d entries, not %d\n", window.model().bankList.count(),
                     kEntries);
        return 1;
    }
    std::printf("bench_planning: %d entries over %d SBK files of %.1f MB in all, median of %d runs\n", kEntries,
                kFiles, static_cast<double>(bytes) / (1024.0 * 1024.0), runs);

    window.findChild<QAction*>(kestravo::kSlotMapItem)->trigger();
    auto* map = window.findChild<kestravo::ui::SlotMapWindow*>("frmSlotMap");
    QApplication::processEvents();
    const double mapMs = Median(runs, [&] {
        map->Refresh();
        map->grid()->viewport()->repaint();
    });
    Report("slot map: asked of the card and drawn", mapMs);

    std::vector<std::string> texts;
    for (int i = 0; i < window.model().bankList.count(); ++i)
        texts.push_back(window.model().bankList.text(i));
    const auto card = kestravo::CardMemory::FromDram(session.talmiron().AWEQUERYDRAM());
    uint64_t planned = 0;
    const double coldMs = Median(runs, [&] {
        kestravo::SampleCatalog fresh;
        planned = kestravo::PlanUpload(texts, card, fresh).bankWords;
    });
    Report("upload plan, files never read before", coldMs);
    kestravo::SampleCatalog known;
    kestravo::PlanUpload(texts, card, known);
    const double warmMs = Median(runs, [&] { kestravo::PlanUpload(texts, card, known); });
    Report("upload plan, files known", warmMs);
    std::printf("the bank needs %s of sample memory\n", kestravo::KilobyteText(planned).c_str());

    // What a second upload leaves out: the whole bank uploaded once, then the decision for every
    // entry (the record read, each slot asked of the card, each file looked at).
    window.controller().upload().UploadVirtualBank();
    kestravo::CardUploadLedger ledger(session.talmiron(), window.model().waveSets);
    int held = 0;
    const double decideMs = Median(runs, [&] {
        ledger.WalkStarting();
        held = 0;
        for (const std::string& text : texts)
            held += ledger.SlotHolds(text) ? 1 : 0;
    });
    Report("upload of changes: deciding what to send", decideMs);
    std::printf("%d of %d entries held by their slot, not sent again\n", held, kEntries);
    const double driftMs = Median(runs, [&] {
        map->Refresh();
        map->grid()->viewport()->repaint();
    });
    Report("slot map with the upload record of every entry", driftMs);
    window.close();
    return 0;
}
