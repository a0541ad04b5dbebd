// "Set Wave Parameters" in the main window on the offscreen platform: opened from the bank list's
// popup for a WAV entry, the main window takes no input while it is open, Apply writes the entry's
// set and marks the bank changed, Cancel closes and gives the window back.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "tests/app/ui/main/ui_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kestravo::ui::testing {
namespace {

// Opens the dialog through the menu: an entry is added and selected, the menu states are
// recomputed, the popup item is triggered and the dialog is looked up by object name among the
// window's children. The tests then work its widgets and read the results back from the window's
// model. The entry has to be selected before RecomputeMenuStates, since it decides whether the
// item is enabled.
class WaveDialogTest : public MainWindowTest {
protected:
    QDialog* OpenFor(const std::string& file) {
        MainModel& model = window->model();
        const std::string text = BankEntry::Make(4, 0, file, "22 KHz - Mono", 5).text();
        model.bankList.setCurrentIndex(model.bankList.Add(text));
        // The set is made for an SBK file too, so the null result in the SBK test comes from the
        // disabled item and not from a missing set.
        model.waveSets.FindOrCreate(BankEntry(text).parameterSetKey(), model.soundFontParameters);
        window->RecomputeMenuStates();
        QAction* item = Find<QAction>("poplstBank(5)");
        if (!item->isEnabled())
            return nullptr;
        item->trigger();
        QCoreApplication::processEvents();
        return window->findChild<QDialog*>("DlgSetWave");
    }
};

TEST_F(WaveDialogTest, ApplyWritesTheEntrysSetAndCancelGivesTheWindowBack) {
    Start();
    QDialog* dialog = OpenFor("C:\\SND\\KICK.WAV");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The blocking does not use Qt's modality: the tab control is disabled while the dialog stays
    // enabled.
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Set Wave Parameters");
    EXPECT_FALSE(window->controls().mTab->isEnabled()) << "the main window takes no input";
    EXPECT_TRUE(dialog->isEnabled());

    auto* parameter = dialog->findChild<QComboBox*>("cbParameter");
    auto* value = dialog->findChild<QLineEdit*>("nValue");
    auto* apply = dialog->findChild<QPushButton*>("btApply");
    ASSERT_EQ(parameter->count(), 1);
    EXPECT_EQ(parameter->itemText(0), "Filter Cutoff");
    EXPECT_EQ(value->text(), "13500");
    EXPECT_FALSE(apply->isEnabled());
    value->setText("9000");
    EXPECT_TRUE(apply->isEnabled());
    // Resets the changed state, so that the check after the click sees the effect of Apply and not
    // of adding the entry.
    window->controller().bankChanges().MarkSaved();
    // click() does nothing on a disabled button, so the check above has to hold for anything to be
    // stored. Afterwards the box equals the stored value and the button is disabled again.
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(window->model().waveSets.at(0).values[8], "9000");
    EXPECT_TRUE(window->controller().bankChanges().changed());

    dialog->findChild<QPushButton*>("btCancel")->click();
    // findChild would also return a dialog that is merely hidden, so the null check below needs
    // the object itself to be gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->controls().mTab->isEnabled());
    EXPECT_EQ(window->findChild<QDialog*>("DlgSetWave"), nullptr);
    EXPECT_EQ(window->model().waveSets.at(0).values[8], "9000") << "Cancel keeps what Apply wrote";
}

TEST_F(WaveDialogTest, OnlyWavEntriesHaveWaveParameters) {
    Start();
    EXPECT_EQ(OpenFor("C:\\SND\\PIANO.SBK"), nullptr);
}

} // namespace
} // namespace kestravo::ui::testing

namespace kestravo::ui::testing {
namespace {

TEST_F(MainWindowTest, FileMenuOffersTheSoundFont2ExportAfterTheCakewalkExportForABankWithEntries) {
    Start();
    QAction* cakewalk = Find<QAction>("mnuFile(5)");
    QAction* sf2 = Find<QAction>("mnuExportSf2");
    ASSERT_NE(sf2, nullptr);
    EXPECT_EQ(sf2->text(), "Export as SoundFont 2 ...");
    // An action that sits in no menu gives an empty list, so the ASSERT below ends the test before
    // front() is called on nothing.
    const QList<QAction*> items =
        cakewalk->associatedObjects().isEmpty()
            ? QList<QAction*>()
            : qobject_cast<QWidget*>(cakewalk->associatedObjects().front())->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.indexOf(sf2), items.indexOf(cakewalk) + 1);
    window->RecomputeMenuStates();
    EXPECT_FALSE(sf2->isEnabled());
    window->model().bankList.Add(BankEntry::Make(0, 0, "C:\\SND\\PIANO.SBK", "Piano", 0).text());
    // The states are recomputed on both sides of Add, so the two checks differ by this one entry.
    window->RecomputeMenuStates();
    EXPECT_TRUE(sf2->isEnabled());
}

} // namespace
} // namespace kestravo::ui::testing
