// The AWE32 bank panel showing a full bank, end to end: UpdateBankList (128 bank names with their
// SBWIN.INI paths) and the ShowBankInformation it runs (128 instrument names and the DRAM line), into
// the program's own window and drawn, with the real TALMIRON and the simulated card holding a
// 128-preset SBK file in user bank 1; and ShowBankInformation alone, as a choice in cbBank runs it.
//   bench_bank_panel [runs]          (default 50 runs; goal: 15 ms)
#include "app/ui/main/qt/application.h"
#include "app/ui/main/qt/main_window.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "tests/support/sbk_builder.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalMs = 15.0;
constexpr int kFullBank = 128;

// Answers nothing and shows nothing; a message would mean the bench measures the wrong thing.
class CountingPrompts : public kestravo::ui::UnattendedPrompts {
public:
    int messages = 0;
    void ShowMessage(const std::string& text) override {
        ++messages;
        UnattendedPrompts::ShowMessage(text);
    }
};

// Runs `step` and lets the window draw what changed; the median of `runs` in milliseconds.
struct Figures {
    double median, min, max;
};
Figures Time(int runs, const std::function<void()>& step) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        step();
        QApplication::processEvents();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

void Report(const char* what, const Figures& f, int runs) {
    std::printf("%s: median %.2f ms, min %.2f ms, max %.2f ms over %d runs (goal <= %.0f ms: %s)\n", what,
                f.median, f.min, f.max, runs, kGoalMs, f.median <= kGoalMs ? "met" : "NOT met");
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kestravo::ui::SetUpApplication(application);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

    QTemporaryDir home;
    if (const QString problem = kestravo::ui::PrepareUnattendedHome(home.path());
        !home.isValid() || !problem.isEmpty()) {
        std::fprintf(stderr, "bench_bank_panel: %s\n", qPrintable(problem));
        return 1;
    }
    testsupport::SbkBuilder full;
    full.SetInfo("INAM", "Full Bank");
    for (int program = 0; program < kFullBank; ++program)
        full.AddPreset("Preset number " + std::to_string(program), static_cast<uint16_t>(program), 0, 64);
    full.WriteTo(QDir(home.path()).filePath("FULL.SBK").toStdString());

    CountingPrompts prompts;
    kestravo::ui::ProgramSession session(prompts);
    if (!session.ok() || !session.Start({}) ||
        !kestravo::ui::WaitForFirstActivation(session.window(), 10000)) {
        std::fprintf(stderr, "bench_bank_panel: the program did not start\n");
        return 1;
    }
    kestravo::ui::MainWindow& window = session.window();
    window.controls().mTab->setCurrentIndex(1); // the "&AWE32" tab is visible and drawn
    kestravo::Awe32Panel& panel = window.controller().awe32();
    panel.ChooseBank(1);
    panel.LoadSbkIntoBank("C:\\FULL.SBK");
    QApplication::processEvents();
    if (prompts.messages != 0 || window.model().awe32.instruments.count() != kFullBank) {
        std::fprintf(stderr, "bench_bank_panel: user bank 1 does not hold the full bank\n");
        return 1;
    }

    Report("UpdateBankList + ShowBankInformation, full bank", Time(runs, [&] { panel.UpdateBankList(1); }),
           runs);
    Report("ShowBankInformation (cbBank choice), full bank", Time(runs, [&] { panel.ChooseBank(1); }), runs);
    return 0;
}
