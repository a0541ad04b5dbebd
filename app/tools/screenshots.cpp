// Renders the main window once per tab (the AWE32 tab with the General MIDI SoundFont in user bank 2,
// the FX tab with a chorus set), the virtual keyboard with two keys held and the wave
// parameter dialog into PNG files:
// kestravo_screenshots <folder>.
// Runs on Qt's offscreen platform in a private home with the simulated card next to the program.
#include "application.h"
#include "entry_text.h"
#include "program_session.h"
#include "unattended_run.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

namespace {

// The system's General MIDI SoundFont, as the card reaches it through drive Z:.
constexpr const char* kGmSoundFont = "Z:\\usr\\share\\sounds\\sf2\\default-GM.sf2";

// A card with 8 MB of sample memory, so that the General MIDI SoundFont fits into a user bank.
void GiveTheCardEightMegabytes(const QString& home) {
    std::ofstream(QDir(home).filePath("windows/SBWIN.INI").toStdString(), std::ios::app)
        << "[AWE32]\r\nDRAM=8192\r\n";
}

// The AWE32 tab with a loaded user bank, the FX tab with a chorus set and its 32-bit parameter.
void ShowThePanelsWithContent(kestravo::ui::MainWindow& window) {
    kestravo::Awe32Panel& banks = window.controller().awe32();
    banks.ChooseBank(2);
    banks.LoadSbkIntoBank(kGmSoundFont);
    kestravo::FxFactory& sets = window.controller().fx().factory();
    sets.ChooseKind(kestravo::FxSet::Chorus);
    const auto& lines = window.model().fx.lines;
    for (size_t line = 0; line < lines.size(); ++line)
        if (lines[line].text == "Short Delay")
            sets.SelectLine(static_cast<int>(line));
    sets.SelectParameter(3);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kestravo::ui::SetUpApplication(application);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kestravo_screenshots <output folder>\n");
        return 2;
    }
    const QDir output(arguments[1]);
    QTemporaryDir home;
    if (const QString problem = kestravo::ui::PrepareUnattendedHome(home.path());
        !home.isValid() || !problem.isEmpty()) {
        std::fprintf(stderr, "kestravo_screenshots: %s\n", qPrintable(problem));
        return 1;
    }

    GiveTheCardEightMegabytes(home.path());
    kestravo::ui::UnattendedPrompts prompts;
    kestravo::ui::ProgramSession session(prompts);
    if (!session.ok()) {
        prompts.ShowMessage(session.error());
        return 1;
    }
    kestravo::ui::MainWindow& window = session.window();
    if (!session.Start({}) || !kestravo::ui::WaitForFirstActivation(window, 10000)) {
        std::fprintf(stderr, "kestravo_screenshots: the main window did not start\n");
        return 1;
    }

    ShowThePanelsWithContent(window);
    const char* files[] = {"tab0-bankmanager.png", "tab1-awe32.png", "tab2-fx.png", "tab3-options.png"};
    QTabWidget* tabs = window.controls().mTab;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        const QString path = output.filePath(files[tab]);
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "kestravo_screenshots: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }

    // A white key (E of the lowest octave) and a black one (its F#) held with the mouse.
    kestravo::VirtualKeyboard& keyboard = window.keyboard();
    keyboard.OpenKeyboard();
    keyboard.KeyPressed(4);
    keyboard.KeyPressed(6);
    QApplication::processEvents();
    const QString path = output.filePath("keyboard-two-keys-held.png");
    if (window.keyboardForm() == nullptr || !window.keyboardForm()->grab().save(path)) {
        std::fprintf(stderr, "kestravo_screenshots: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    keyboard.CloseKeyboard();

    // "Set Wave Parameters" of a WAV entry, its root key and a parameter chosen.
    kestravo::MainModel& model = window.model();
    const std::string entry = kestravo::MakeEntryText(0, 1, "C:\\WAVES\\KICK.WAV", "22 KHz - Mono", 5);
    model.bankList.setCurrentIndex(model.bankList.Add(entry));
    model.waveSets.FindOrCreate(kestravo::EntryParameterSetKey(entry), model.soundFontParameters);
    window.RecomputeMenuStates();
    if (QAction* item = window.findChild<QAction*>("poplstBank(5)"))
        item->trigger();
    QApplication::processEvents();
    QWidget* dialog = window.findChild<QWidget*>("DlgSetWave");
    const QString wavePath = output.filePath("wave-parameters.png");
    if (dialog == nullptr || !dialog->grab().save(wavePath)) {
        std::fprintf(stderr, "kestravo_screenshots: cannot write %s\n", qPrintable(wavePath));
        return 1;
    }
    std::printf("%s\n", qPrintable(wavePath));
    return 0;
}
