// Undo and redo of the virtual bank through the running window: each edit, undone with Ctrl+Z,
// gives back the saved file byte for byte; redone, the file of the edit; the caption marks the
// unsaved changes.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/qt/main_menus.h"
#include "tests/app/ui/main/ui_fixture.h"
#include "tests/support/sbk_builder.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <functional>

namespace kestravo::ui::testing {
namespace {

// SaveAs, Press and Trigger go through the window's menus and keys, so menu states and shortcuts
// are tested along with the edits.
class BankHistoryTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        home.Write("SBK/GM.SBK", "RIFF");
        home.Write("WAV/KICK.WAV", "RIFF");
        // The file on disk is a mere stub; its presets come from the fake library, looked up by
        // the full DOS path.
        fake.presetHeaders["C:\\SBK\\GM.SBK"] =
            testsupport::SbkBuilder().AddPreset("Piano", 0).AddPreset("Strings", 48).PhdrData();
        home.Write("BANKS/BASE.AWB", "[AWE]\r\nBank=0\r\n[Instrument-List]\r\n"
                                     "Instrument1=000:000 - C:\\SBK\\GM.SBK/Piano [000]\r\n"
                                     "Instrument2=003:000 - C:\\WAV\\KICK.WAV/22 KHz - Mono [005]\r\n"
                                     "Instrument3=048:000 - C:\\SBK\\GM.SBK/Strings [048]\r\n");
        home.Write("BANKS/OTHER.AWB", "[AWE]\r\nBank=0\r\n[Instrument-List]\r\n"
                                      "Instrument1=010:000 - C:\\SBK\\GM.SBK/Strings [048]\r\n");
    }

    // Saves under a new name through "Save Bankfile as" and gives the file's bytes.
    std::string SaveAs(const std::string& name) {
        // The answer has to be queued before the trigger, which asks for the file name at once.
        // The new name also becomes the bank's current file, and the captions checked later depend
        // on that.
        prompts.files = {"C:\\BANKS\\" + name};
        window->menus().Item("mnuFile(3)")->trigger();
        return home.Read("BANKS/" + name);
    }
    void Press(int key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = Find<QListView>("lstBank");
        focus->setFocus();
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }
    void Trigger(const char* item) {
        // Brings the states up to date first, since a disabled QAction ignores trigger(). The
        // assertion keeps that apart from an edit that ran without effect.
        window->RecomputeMenuStates();
        QAction* action = window->menus().Item(item);
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    void SelectEntry(int line) {
        BankListModel& list = window->model().bankList;
        list.SelectAll(false);
        list.setCurrentIndex(line);
        list.setSelected(line, true);
    }
};

TEST_F(BankHistoryTest, EachEditUndoneGivesBackTheSavedFileAndRedoneTheEditedOne) {
    Start();
    prompts.files = {"C:\\BANKS\\BASE.AWB"};
    window->menus().Item("mnuFile(1)")->trigger();
    ASSERT_EQ(window->model().bankList.count(), 3);
    // The comparison uses the program's own output and not BASE.AWB, so differences from the
    // hand-written file do not count.
    const std::string saved = SaveAs("SAVED.AWB");
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(window->browser().ShowFolder("C:\\SBK") == FolderChange::Shown);
    // Fills the instrument rows with Piano and Strings, which the add and replace edits below
    // select from.
    window->browser().ChooseFile(0);
    SortedListModel& instruments = window->browser().instrumentRows();

    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"add", [&] { instruments.SelectAll(true); Trigger("poplstInstr(0)"); }},
        {"add with index", [&] { instruments.SelectAll(false); instruments.setSelected(1, true);
                                 SelectEntry(0); Trigger("poplstInstr(1)"); }},
        {"replace", [&] { instruments.SelectAll(false); instruments.setSelected(1, true);
                          SelectEntry(0); Trigger("poplstInstr(2)"); }},
        {"delete", [&] { SelectEntry(1); Trigger("poplstBank(2)"); }},
        {"set patch index", [&] { SelectEntry(1); window->controller().bank().SetPatchIndex(9); }},
        {"set bank index", [&] { SelectEntry(2); window->controller().bank().SetBankIndex(5); }},
        {"wave parameters", [&] {
             // As the wave parameter dialog's Apply leaves the bank.
             WaveParameterSets& sets = window->model().waveSets;
             const int set = sets.FindOrCreate(BankEntry(window->model().bankList.text(1)).parameterSetKey(),
                                               window->model().soundFontParameters);
             sets.at(set).values[8] = "9000";
             // The value was written straight into the set, so the change has to be reported by
             // hand for the undo below to have a step to take back.
             window->controller().bankChanges().MarkChanged();
         }},
        {"load of a bank", [&] { prompts.files = {"C:\\BANKS\\OTHER.AWB"}; Trigger("mnuFile(1)"); }},
    };
    // Gives copies of the texts, because the list itself changes with the undo before the two
    // states are compared.
    auto entries = [this] {
        std::vector<std::string> texts;
        for (int i = 0; i < window->model().bankList.count(); ++i)
            texts.push_back(window->model().bankList.text(i));
        return texts;
    };
    std::string file = "SAVED.AWB"; // the name the bank was last saved under
    int n = 0;
    for (const auto& e : edits) {
        ++n;
        ASSERT_EQ(window->windowTitle().toStdString(), file + " - KESTRAVO V 2.49") << e.name << ": no mark";
        e.edit();
        const std::vector<std::string> edited = entries();
        // Compared as text, since e.name is a plain pointer. A load ends with a bank that matches
        // its file, so neither the changed flag nor the star in the caption is expected for it.
        const bool load = e.name == std::string("load of a bank");
        if (!load) {
            EXPECT_TRUE(window->controller().bankChanges().changed()) << e.name;
        }

        Press(Qt::Key_Z, Qt::ControlModifier);
        // Matters most for the load: undo has to bring back the file name along with the entries,
        // from OTHER.AWB to the name last saved.
        EXPECT_EQ(window->model().state.currentBankFile, "C:\\BANKS\\" + file) << e.name;
        EXPECT_FALSE(window->controller().bankChanges().changed()) << e.name << ": back as saved";
        EXPECT_EQ(window->windowTitle().toStdString(), file + " - KESTRAVO V 2.49") << e.name;
        // A fresh name for each round, such as UNDONE1.AWB, so no earlier file can be read by
        // mistake. The name carries over to the caption check of the next round.
        file = "UNDONE" + std::to_string(n) + ".AWB";
        // This save lies between undo and redo, so it also shows that saving keeps the redo step.
        EXPECT_EQ(SaveAs(file), saved) << e.name << ": undone, the saved file byte for byte";

        // Redo by either key; then undone again for the next edit.
        Press(n % 2 ? Qt::Key_Y : Qt::Key_Z, n % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(entries(), edited) << e.name << ": redone";
        // The redone edit differs from the file just saved, so the first round expects
        // "*UNDONE1.AWB - KESTRAVO V 2.49".
        EXPECT_EQ(window->windowTitle().toStdString(), (load ? "OTHER.AWB" : "*" + file) + " - KESTRAVO V 2.49")
            << e.name;
        // Returns to the saved state, which the caption check at the top of the next round relies
        // on.
        Press(Qt::Key_Z, Qt::ControlModifier);
    }
}

TEST_F(BankHistoryTest, NothingToUndoAtTheStartAndANewEditEndsTheRedo) {
    Start();
    window->RecomputeMenuStates();
    EXPECT_FALSE(window->menus().Item(kUndoItem)->isEnabled());
    EXPECT_FALSE(window->menus().Item(kRedoItem)->isEnabled());
    prompts.files = {"C:\\BANKS\\BASE.AWB"};
    window->menus().Item("mnuFile(1)")->trigger();
    SelectEntry(0);
    window->controller().bank().DeleteEntries();
    window->controller().history().Undo();
    window->RecomputeMenuStates();
    EXPECT_TRUE(window->menus().Item(kRedoItem)->isEnabled());
    SelectEntry(2);
    window->controller().bank().DeleteEntries();
    // Needed again after each step, as the test calls the controller directly and not through a
    // menu that would refresh the states.
    window->RecomputeMenuStates();
    EXPECT_FALSE(window->menus().Item(kRedoItem)->isEnabled()) << "the undone delete is gone";
    EXPECT_TRUE(window->menus().Item(kUndoItem)->isEnabled());
    EXPECT_EQ(window->model().bankList.count(), 2);
}

} // namespace
} // namespace kestravo::ui::testing
