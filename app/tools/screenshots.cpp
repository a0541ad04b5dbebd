// Renders the main window once per tab (the Bankmanager tab with a browsed folder of fixture files, a
// listed SBK file and a virtual bank of several entries, the AWE32 tab with the General MIDI
// SoundFont in user bank 2, the FX tab with a chorus set), the virtual keyboard with two keys held,
// the wave parameter dialog, the SBK information dialog of a fixture file, the about box
// mid-animation, "Instrument Index", "Update reference to SBK-file" while it searches, the browser
// with the presets of a font of several banks and the window maximised with a long bank into PNG
// files: kestravo_screenshots <folder>.
// Runs on Qt's offscreen platform in a private home with the simulated card next to the program.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/planning/memory_plan/qt/memory_plan_window.h"
#include "app/planning/slot_map/qt/slot_map_window.h"
#include "app/ui/about/qt/about_box.h"
#include "app/ui/dialogs/qt/index_dialogs.h"
#include "app/ui/dialogs/qt/reference_search_window.h"
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/qt/application.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "app/ui/sbk_info/qt/sbk_info_dialog.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wav_builder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// The General MIDI SoundFont every installation has (TimGM6mb), named, not the system default,
// which becomes the 148 MB FluidR3 where fluid-soundfont-gm is installed; as the card reaches it
// through drive Z:.
constexpr const char* kGmSoundFont = "Z:\\usr\\share\\sounds\\sf2\\TimGM6mb.sf2";
// Where Debian installs its SoundFonts (TimGM6mb always, FluidR3 with fluid-soundfont-gm).
constexpr const char* kSystemSoundFonts = "Z:\\usr\\share\\sounds\\sf2";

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

// Sound files of the tests' builders in C:\SOUNDS: a synthesizer bank, a drum sample and a folder.
void WriteSoundFolder(const QDir& home) {
    QDir sounds(home.filePath("SOUNDS"));
    sounds.mkpath("LOOPS");
    sounds.mkpath("ORCHESTRA");
    testsupport::SbkBuilder()
        .AddPreset("Warm Pad", 88)
        .AddPreset("Grand Piano", 0)
        .AddPreset("Fretless Bass", 35)
        .AddPreset("Square Lead", 80)
        .AddPreset("Strings", 48)
        .AddPreset("Brass Section", 61)
        .WriteTo(sounds.filePath("SYNTH.SBK").toStdString());
    testsupport::WriteBytes(sounds.filePath("KICK.WAV").toStdString(),
                            testsupport::BuildWav({.channels = 1, .sampleRate = 22050},
                                                  testsupport::Pcm16(std::vector<int16_t>(2205, 1200))));
    testsupport::SbkBuilder().AddPreset("Choir", 52).WriteTo(sounds.filePath("VOICES.SBK").toStdString());
}

// The browser in C:\SOUNDS; four presets of SYNTH.SBK and the drum sample added through the
// instrument popup, then SYNTH.SBK listed again with the presets still selected.
void ShowTheBankmanagerWithContent(kestravo::ui::MainWindow& window) {
    kestravo::SoundFileBrowser& browser = window.browser();
    browser.ShowFolder("C:\\SOUNDS");
    const auto choose = [&browser](const std::string& name) {
        const auto& files = browser.files();
        const auto found = std::find(files.begin(), files.end(), name);
        if (found != files.end())
            browser.ChooseFile(static_cast<int>(found - files.begin()));
    };
    QAction* add = window.findChild<QAction*>("poplstInstr(0)");
    choose("KICK.WAV");
    if (browser.instrumentRows().count() > 0)
        browser.instrumentRows().setSelected(0, true);
    add->trigger();
    choose("SYNTH.SBK");
    for (int row = 0; row < 4 && row < browser.instrumentRows().count(); ++row)
        browser.instrumentRows().setSelected(row, true);
    add->trigger();
}

bool Save(QWidget& widget, const QDir& output, const char* file) {
    QApplication::processEvents();
    const QString path = output.filePath(file);
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "kestravo_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The browser in the system's SoundFont folder with a font of several banks chosen: TimGM6mb's
// piano and drum kit of program 0 added to the bank, the kit's row current; then FluidR3 (banks 0,
// 8, 9, 16 and 128) where it is installed. Says how many presets each font lists.
bool SaveMultiBankBrowser(kestravo::ui::MainWindow& window, const QDir& output) {
    kestravo::SoundFileBrowser& browser = window.browser();
    window.controls().mTab->setCurrentIndex(0);
    if (browser.ShowFolder(kSystemSoundFonts) != kestravo::FolderChange::Shown) {
        std::fprintf(stderr, "kestravo_screenshots: %s cannot be shown\n", kSystemSoundFonts);
        return false;
    }
    const auto choose = [&browser](const std::string& name) {
        const auto& files = browser.files();
        const auto found = std::find(files.begin(), files.end(), name);
        if (found == files.end())
            return false;
        browser.ChooseFile(static_cast<int>(found - files.begin()));
        std::printf("%s: %d presets listed\n", name.c_str(), browser.instrumentRows().count());
        return true;
    };
    const auto select = [&browser](const std::vector<std::string>& wanted) {
        kestravo::SortedListModel& rows = browser.instrumentRows();
        rows.SelectAll(false);
        for (int row = 0; row < rows.count(); ++row) {
            if (std::find(wanted.begin(), wanted.end(), rows.text(row)) != wanted.end()) {
                rows.setSelected(row, true);
                rows.setCurrentIndex(row);
            }
        }
    };
    if (!choose("TimGM6mb.sf2")) {
        std::fprintf(stderr, "kestravo_screenshots: TimGM6mb.sf2 is not installed\n");
        return false;
    }
    select({"000:000 - Piano 1", "128:000 - Standard"});
    if (QAction* add = window.findChild<QAction*>("poplstInstr(0)"))
        add->trigger();
    select({"128:000 - Standard"});
    if (!Save(window, output, "browser-multi-bank-timgm6mb.png"))
        return false;
    if (choose("FluidR3_GM.sf2")) {
        select({"008:004 - Detuned EP 1"});
        return Save(window, output, "browser-multi-bank-fluidr3.png");
    }
    return true;
}

bool SaveTabs(kestravo::ui::MainWindow& window, const QDir& output) {
    const char* files[] = {"tab0-bankmanager.png", "tab1-awe32.png", "tab2-fx.png", "tab3-options.png"};
    QTabWidget* tabs = window.controls().mTab;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        if (!Save(window, output, files[tab]))
            return false;
    }
    return true;
}

// A white key (E of the lowest octave) and a black one (its F#) held with the mouse.
bool SaveKeyboard(kestravo::ui::MainWindow& window, const QDir& output) {
    kestravo::VirtualKeyboard& keyboard = window.keyboard();
    keyboard.OpenKeyboard();
    keyboard.KeyPressed(4);
    keyboard.KeyPressed(6);
    if (window.keyboardForm() == nullptr) {
        std::fprintf(stderr, "kestravo_screenshots: the keyboard window did not open\n");
        return false;
    }
    const bool saved = Save(*window.keyboardForm(), output, "keyboard-two-keys-held.png");
    keyboard.CloseKeyboard();
    return saved;
}

// "Set Wave Parameters" of a WAV entry, its root key and a parameter chosen.
bool SaveWaveParameters(kestravo::ui::MainWindow& window, const QDir& output) {
    kestravo::MainModel& model = window.model();
    const auto entry = kestravo::BankEntry::Make(0, 1, "C:\\WAVES\\KICK.WAV", "22 KHz - Mono", 5);
    model.bankList.setCurrentIndex(model.bankList.Add(entry.text()));
    model.waveSets.FindOrCreate(entry.parameterSetKey(), model.soundFontParameters);
    window.RecomputeMenuStates();
    if (QAction* item = window.findChild<QAction*>("poplstBank(5)"))
        item->trigger();
    QApplication::processEvents();
    QWidget* dialog = window.findChild<QWidget*>("DlgSetWave");
    if (dialog == nullptr) {
        std::fprintf(stderr, "kestravo_screenshots: the wave parameter dialog did not open\n");
        return false;
    }
    const bool saved = Save(*dialog, output, "wave-parameters.png");
    dialog->close();
    return saved;
}

// A bank with every INFO text, on drive C: (the private home).
bool SaveSbkInfo(kestravo::ui::ProgramSession& session, const QDir& home, const QDir& output) {
    testsupport::SbkBuilder()
        .SetInfo("INAM", "Concert Grand")
        .SetInfo("IPRD", "AWE32")
        .SetInfo("IENG", "Jens Havelund")
        .SetInfo("ICRD", "December 1995")
        .SetInfo("ICOP", "(c) 1995 Orvela Software")
        .SetInfo("ICMT", "Two grand pianos recorded dry in a small hall, with soft and hard hammers "
                         "on separate layers.")
        .AddPreset("Grand Piano", 0)
        .AddPreset("Bright Piano", 1)
        .WriteTo(home.filePath("GRAND.SBK").toStdString());
    kestravo::ui::SbkInfoDialog dialog(&session.window());
    dialog.ShowTexts(
        kestravo::LoadSbkInfo(session.talmiron(), session.window().model().status, "C:\\GRAND.SBK"));
    dialog.show();
    return Save(dialog, output, "sbk-info.png");
}

// "Instrument Index" for the first entry, its number selected as the dialog opens it.
bool SaveIndexDialog(kestravo::ui::MainWindow& window, const QDir& output) {
    kestravo::BankListModel& list = window.model().bankList;
    list.setCurrentIndex(0);
    if (QAction* item = window.findChild<QAction*>("poplstBank(3)"))
        item->trigger();
    auto* dialog = window.findChild<QDialog*>("dlgSetIndex");
    if (dialog == nullptr) {
        std::fprintf(stderr, "kestravo_screenshots: the index dialog did not open\n");
        return false;
    }
    const bool saved = Save(*dialog, output, "instrument-index.png");
    dialog->reject();
    return saved;
}

// "Update reference to SBK-file" while it searches a folder deep in the tree.
bool SaveReferenceSearch(kestravo::ui::MainWindow& window, const QDir& output) {
    kestravo::ui::QtReferenceSearchWindow search(
        window.dialogOwner(), [](const std::string&, const std::string&, const kestravo::FolderShown& shown,
                                 const std::atomic<bool>& cancel) {
            shown("C:\\SOUNDS\\ORCHESTRA\\STRINGS\\LEGATO");
            while (!cancel)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return kestravo::SearchResult{kestravo::SearchOutcome::Cancelled, {}};
        });
    bool saved = false;
    QTimer::singleShot(200, [&] {
        if (auto* dialog = window.findChild<QDialog*>("frmUpdateRef")) {
            saved = Save(*dialog, output, "reference-search.png");
            dialog->reject();
        }
    });
    search.Search("PIANO.SBK", "C:\\SOUNDS\\");
    return saved;
}

// Half-way through the zoom, then with the credits scrolling.
bool SaveAboutBox(kestravo::ui::ProgramSession& session, const QDir& output) {
    kestravo::ui::MainWindow& window = session.window();
    kestravo::ui::AboutBox box(window.dialogOwner(), session.talmiron(), window.model().state.files);
    box.animationTimer()->stop();
    box.show();
    for (int tick = 0; tick < 14; ++tick)
        box.AnimationTick();
    if (!Save(box, output, "about-zoom.png"))
        return false;
    for (int tick = 14; tick < kestravo::kAboutZoomSteps + kestravo::kAboutFrameCount + 5; ++tick)
        box.AnimationTick();
    box.scrollTimer()->stop();
    for (int tick = 0; tick < 230; ++tick)
        box.ScrollTick();
    const bool saved = Save(box, output, "about-credits.png");
    box.close();
    return saved;
}

// The window maximised with a long virtual bank: the bank and the browser's lists take the room.
// The slot map and the memory planner over the Bankmanager's entries, uploaded into bank 2 over the
// General MIDI font loaded there; the planner shows the drum sample's conversion modes.
// The slot map after the card and the files moved on: the drum sample written again on disk, another
// program's preset loaded over the first preset of SYNTH.SBK, and an entry of bank 5 whose bank
// another program cleared.
bool SaveDrift(kestravo::ui::ProgramSession& session, const QDir& home, kestravo::ui::SlotMapWindow& map,
               const QDir& output) {
    kestravo::ui::MainWindow& window = session.window();
    kestravo::BankListModel& list = window.model().bankList;
    list.SelectAll(false);
    list.Add(kestravo::BankEntry::Make(7, 5, "C:\\SOUNDS\\VOICES.SBK", "Choir", 52).text());
    window.controller().upload().UploadVirtualBank(); // sends only the new entry
    const kestravo::TalmironApi& card = session.talmiron();
    card.AWECLEARUSERBANK(5);
    const kestravo::BankEntry second(list.text(2)); // the first SBK preset; the drum sample is list.text(1)
    card.AWELOADUSERINSTRUMENT(static_cast<int16_t>(second.bank()), static_cast<int16_t>(second.patch()),
                               "C:\\SOUNDS\\VOICES.SBK", 52);
    const std::filesystem::path kick = home.filePath("SOUNDS/KICK.WAV").toStdString();
    std::filesystem::last_write_time(kick, std::filesystem::last_write_time(kick) + std::chrono::seconds(2));
    map.Refresh();
    return Save(map, output, "slot-map-drift.png");
}

bool SavePlanning(kestravo::ui::ProgramSession& session, const QDir& home, const QDir& output) {
    kestravo::ui::MainWindow& window = session.window();
    // As files saved a while ago: the upload's record vouches only for files that have settled.
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(home.filePath("SOUNDS").toStdString()))
        if (file.is_regular_file())
            std::filesystem::last_write_time(file.path(), std::filesystem::file_time_type::clock::now() -
                                                              std::chrono::minutes(1));
    window.controller().upload().UploadVirtualBank();
    window.findChild<QAction*>(kestravo::kSlotMapItem)->trigger();
    QWidget* map = window.findChild<QWidget*>("frmSlotMap");
    bool saved = map != nullptr && Save(*map, output, "slot-map.png");
    if (map != nullptr) {
        saved = SaveDrift(session, home, *static_cast<kestravo::ui::SlotMapWindow*>(map), output) && saved;
        map->close();
    }
    window.findChild<QAction*>(kestravo::kMemoryPlanItem)->trigger();
    auto* planner = window.findChild<kestravo::ui::MemoryPlanWindow*>("frmMemoryPlan");
    if (planner == nullptr)
        return false;
    for (int row = 0; row < planner->entriesTable()->rowCount(); ++row)
        if (planner->entriesTable()->item(row, 0)->text().contains(".WAV"))
            planner->entriesTable()->setCurrentCell(row, 0);
    saved = Save(*planner, output, "memory-planner.png") && saved;
    planner->close();
    return saved;
}

bool SaveMaximisedWithALongBank(kestravo::ui::MainWindow& window, const QDir& output) {
    kestravo::BankListModel& list = window.model().bankList;
    for (int patch = 0; patch < 90; ++patch)
        list.Add(kestravo::BankEntry::Make(patch, patch % 3, "C:\\SOUNDS\\SYNTH.SBK",
                                           patch % 2 ? "Warm Pad" : "Grand Piano", patch % 2 ? 88 : 0)
                     .text());
    window.controls().mTab->setCurrentIndex(0);
    window.showMaximized();
    QApplication::processEvents();
    const bool saved = Save(window, output, "main-maximised-long-bank.png");
    window.showNormal();
    return saved;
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
    WriteSoundFolder(QDir(home.path()));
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
    ShowTheBankmanagerWithContent(window);
    const bool saved =
        SaveTabs(window, output) && SaveKeyboard(window, output) && SaveWaveParameters(window, output) &&
        SaveSbkInfo(session, QDir(home.path()), output) && SaveAboutBox(session, output) &&
        SaveIndexDialog(window, output) && SaveReferenceSearch(window, output) &&
        SaveMultiBankBrowser(window, output) && SavePlanning(session, QDir(home.path()), output) &&
        SaveMaximisedWithALongBank(window, output);
    return saved ? 0 : 1;
}
