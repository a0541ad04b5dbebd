// The slot map and the memory planner in the program as the user starts it, with the real TALMIRON
// and the simulated card: the map's cells for a bank whose entries override the emulation's font
// and a user bank's file, following the card as it changes; the planner's question before an upload
// that the card would stop with "Error loading instrument".
#include "memory_plan_window.h"
#include "menu_layout.h"
#include "platform/profile.h"
#include "program_session.h"
#include "sbk_builder.h"
#include "slot_map_window.h"
#include "unattended_run.h"

#include <QAction>
#include <QDir>
#include <QListView>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class ScriptedPrompts : public kestravo::ui::UnattendedPrompts {
public:
    bool answer = false;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
};

std::string SlotName(const kestravo::TalmironApi& api, int bank, int patch) {
    char name[80] = {};
    api.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(patch), name, sizeof name);
    return std::string(name, strnlen(name, sizeof name));
}

class ProgramPlanning : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home_.path()), QString());
        root_ = QDir(home_.path());
        ASSERT_TRUE(root_.mkpath("SND"));
    }
    std::string Path(const char* relative) const { return root_.filePath(relative).toStdString(); }
    void WriteBank(const std::string& lines) {
        std::ofstream(Path("SND/SONG.AWB"), std::ios::binary) << "[AWE]\r\nBank=0\r\n[Instrument-List]\r\n" << lines;
    }
    void Start() {
        session_ = std::make_unique<kestravo::ui::ProgramSession>(prompts_);
        ASSERT_TRUE(session_->ok()) << session_->error();
        ASSERT_TRUE(session_->Start({root_.filePath("SND/SONG.AWB")}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session_->window(), 10000));
    }
    void Trigger(const char* item) {
        QAction* action = session_->window().findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        session_->window().RecomputeMenuStates();
        action->trigger();
    }

    QTemporaryDir home_;
    QDir root_;
    ScriptedPrompts prompts_;
    std::unique_ptr<kestravo::ui::ProgramSession> session_;
};

// Bank 0 plays FONT.SBK (programs 0 and 1), user bank 2 was loaded whole from DRUMS.SBK (programs 0
// and 1); the virtual bank puts LEAD.SBK's preset over bank 0 program 0 and bank 2 program 1, and
// into the empty bank 4.
TEST_F(ProgramPlanning, TheSlotMapShowsWhichSourceAnswersAndFollowsTheCard) {
    testsupport::SbkBuilder().AddPreset("Font Piano", 0, 0, 100).AddPreset("Font Organ", 1, 0, 100).WriteTo(
        Path("SND/FONT.SBK"));
    testsupport::SbkBuilder().AddPreset("Kit One", 0, 0, 100).AddPreset("Kit Two", 1, 0, 100).WriteTo(
        Path("SND/DRUMS.SBK"));
    testsupport::SbkBuilder().AddPreset("Lead", 0, 0, 2048).WriteTo(Path("SND/LEAD.SBK"));
    platform::WritePrivateProfileString("AWE32", "GM", "C:\\SND\\FONT.SBK", "SBWIN.INI");
    WriteBank("Instrument1=000:000 - C:\\SND\\LEAD.SBK/Lead [000]\r\n"
              "Instrument2=001:002 - C:\\SND\\LEAD.SBK/Lead [000]\r\n"
              "Instrument3=005:004 - C:\\SND\\LEAD.SBK/Lead [000]\r\n");
    Start();
    kestravo::ui::MainWindow& window = session_->window();
    ASSERT_EQ(session_->talmiron().AWELOADUSERBANK(2, "C:\\SND\\DRUMS.SBK"), 0);
    Trigger("poplstBank(0)");
    ASSERT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
    ASSERT_EQ(SlotName(session_->talmiron(), 2, 1), "Lead");

    Trigger(kestravo::kSlotMapItem);
    auto* map = window.findChild<kestravo::ui::SlotMapWindow*>("frmSlotMap");
    ASSERT_NE(map, nullptr);
    const QAbstractItemModel* grid = map->grid()->model();
    auto cell = [grid](int row, int program) { return grid->index(row, program).data().toString().toStdString(); };
    auto bankOfRow = [grid](int row) { return grid->headerData(row, Qt::Vertical).toString().toStdString(); };
    // Bank 0 and the used banks come first.
    ASSERT_EQ(bankOfRow(0), "000");
    ASSERT_EQ(bankOfRow(1), "002");
    ASSERT_EQ(bankOfRow(2), "004");
    ASSERT_EQ(bankOfRow(3), "001");
    const struct {
        int row;
        int program;
        const char* text;
    } cells[] = {
        {0, 0, "E+!"}, // the entry hides the font's piano
        {0, 1, "F"},   {0, 2, ""},
        {1, 0, "B"},   {1, 1, "E+!"}, // the entry hides the bank file's second kit
        {1, 2, ""},
        {2, 5, "E+"},  // an entry in a bank of its own hides nothing
        {2, 4, ""},    {3, 0, ""},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(cell(c.row, c.program), c.text) << "row " << c.row << " program " << c.program;
    }
    const std::string hover = grid->index(1, 1).data(Qt::ToolTipRole).toString().toStdString();
    EXPECT_NE(hover.find("Lead"), std::string::npos) << hover;
    EXPECT_NE(hover.find("C:\\SND\\LEAD.SBK"), std::string::npos) << hover;
    EXPECT_NE(hover.find("memory: 4 KB"), std::string::npos) << hover;
    EXPECT_NE(hover.find("hides Kit Two of the bank file C:\\SND\\DRUMS.SBK"), std::string::npos) << hover;

    // A click on an entry's slot selects that entry in lstBank.
    map->grid()->clicked(grid->index(1, 1));
    EXPECT_EQ(window.model().bankList.currentIndex(), 1);

    // "Clear all user Banks" from the panel: bank 2 loses its file and its uploaded slot.
    window.controller().awe32().MenuItemChosen(kestravo::Awe32MenuItem::ClearAllUserBanks);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bankOfRow(1) == "002" && cell(1, 0).empty() && cell(1, 1) == "E"; }))
        << cell(1, 0) << " " << cell(1, 1);
    EXPECT_EQ(cell(0, 0), "E+!");
    EXPECT_TRUE(window.close());
}

// DRAM=64: each of three presets takes 40 KB, so the second one does not fit.
TEST_F(ProgramPlanning, AnUploadThatWouldStopIsAskedFirstAndNoSendsNothing) {
    testsupport::SbkBuilder()
        .AddPreset("Big One", 0, 0, 20480)
        .AddPreset("Big Two", 1, 0, 20480)
        .AddPreset("Big Three", 2, 0, 20480)
        .WriteTo(Path("SND/BIG.SBK"));
    platform::WritePrivateProfileString("AWE32", "DRAM", "64", "SBWIN.INI");
    WriteBank("Instrument1=000:001 - C:\\SND\\BIG.SBK/Big One [000]\r\n"
              "Instrument2=001:001 - C:\\SND\\BIG.SBK/Big Two [001]\r\n"
              "Instrument3=002:001 - C:\\SND\\BIG.SBK/Big Three [002]\r\n");
    Start();
    kestravo::ui::MainWindow& window = session_->window();

    Trigger(kestravo::kMemoryPlanItem);
    auto* planner = window.findChild<kestravo::ui::MemoryPlanWindow*>("frmMemoryPlan");
    ASSERT_NE(planner, nullptr);
    QTableWidget* table = planner->entriesTable();
    ASSERT_EQ(table->rowCount(), 3);
    const char* fits[] = {"fits", "no room", "not reached"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(table->item(row, 1)->text().toStdString(), "40 KB") << row;
        EXPECT_EQ(table->item(row, 4)->text().toStdString(), fits[row]) << row;
    }

    prompts_.answer = false;
    Trigger("poplstBank(0)");
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].rfind("The upload will stop at Big Two [2 of 3]: it needs 40 KB", 0), 0u)
        << prompts_.questions[0];
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(SlotName(session_->talmiron(), 1, 0), "") << "No sends nothing";

    // Yes uploads anyway, and the card stops where the plan said.
    prompts_.answer = true;
    Trigger("poplstBank(0)");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].rfind("Error loading instrument 001:001 - C:\\SND\\BIG.SBK/Big Two [001]", 0), 0u)
        << prompts_.messages[0];
    EXPECT_EQ(SlotName(session_->talmiron(), 1, 0), "Big One");
    // The planner follows the upload: the first entry now holds its slot.
    EXPECT_TRUE(QTest::qWaitFor([&] { return planner->plan().releasedWords == 20480; }));
    EXPECT_TRUE(window.close());
}

} // namespace
