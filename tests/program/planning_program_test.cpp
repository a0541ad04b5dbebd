// The slot map and the memory planner in the program as the user starts it, with the real TALMIRON
// and the simulated card: the map's cells for a bank whose entries override the emulation's font
// and a user bank's file, following the card as it changes; the planner's question before an upload
// that the card would stop with "Error loading instrument"; an upload that sends only the entries
// whose slot does not hold them already, and the map's marks for slots that drifted.
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/planning/memory_plan/qt/memory_plan_window.h"
#include "app/planning/slot_map/qt/slot_map_window.h"
#include "app/planning/upload_record/upload_record.h"
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text_helpers.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wav_builder.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>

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

// Every load of an instrument the program asks of the card, recorded on its way to the real card:
// the session's table of exports is pointed at RecordedLoad.
struct LoadRequest {
    int bank;
    int program;
    std::string path;
};
std::vector<LoadRequest>* recordedLoads = nullptr;
decltype(&::AWELOADUSERINSTRUMENT) realLoad = nullptr;
int32_t RecordedLoad(int16_t bank, int16_t instrument, const char* path, int16_t source) {
    recordedLoads->push_back({bank, instrument, path == nullptr ? "" : path});
    return realLoad(bank, instrument, path, source);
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
    void RecordLoads() {
        auto& table = const_cast<kestravo::TalmironApi&>(session_->talmiron());
        if (table.AWELOADUSERINSTRUMENT != &RecordedLoad) {
            realLoad = table.AWELOADUSERINSTRUMENT;
            table.AWELOADUSERINSTRUMENT = &RecordedLoad;
        }
        recordedLoads = &loads;
    }
    void TearDown() override { recordedLoads = nullptr; }
    // The programs of bank 1 whose entry was sent since the last call: each entry's own load (the
    // General MIDI file's instrument 0 that goes first into each slot is left out).
    std::set<int> SentSinceLastLook() {
        const std::string generalMidi = platform::ReadProfileText("AWE32", "GM", "", "SBWIN.INI");
        std::set<int> programs;
        for (const LoadRequest& load : loads) {
            if (load.path != generalMidi) {
                EXPECT_EQ(load.bank, 1) << load.path;
                EXPECT_TRUE(programs.insert(load.program).second) << "sent twice: " << load.program;
            }
        }
        loads.clear();
        return programs;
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
    std::vector<LoadRequest> loads;
};

// Bank 1: ALPHA.SBK's preset, BETA.SBK's preset and a WAV entry, each with its own file.
class ProgramUploadOfChanges : public ProgramPlanning {
protected:
    void SetUp() override {
        ProgramPlanning::SetUp();
        WriteBeta(512);
        testsupport::SbkBuilder().AddPreset("Alpha", 0, 0, 512).WriteTo(Path("SND/ALPHA.SBK"));
        testsupport::SbkBuilder().AddPreset("Other", 0, 0, 3072).WriteTo(Path("SND/OTHER.SBK"));
        std::vector<int16_t> samples(2205);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
        testsupport::WriteBytes(
            Path("SND/KICK.WAV"),
            testsupport::BuildWav({.channels = 1, .sampleRate = 22050}, testsupport::Pcm16(samples)));
        WriteBank("Instrument1=000:001 - C:\\SND\\ALPHA.SBK/Alpha [000]\r\n"
                  "Instrument2=001:001 - C:\\SND\\BETA.SBK/Beta [000]\r\n"
                  "Instrument3=002:001 - C:\\SND\\KICK.WAV/22 KHz - Mono [005]\r\n");
        for (const char* file : {"SND/ALPHA.SBK", "SND/OTHER.SBK", "SND/KICK.WAV"})
            Settle(file);
    }
    // As a file saved a minute ago: one written a moment before its upload is sent again next time.
    void Settle(const char* file) {
        std::filesystem::last_write_time(Path(file), std::filesystem::file_time_type::clock::now() -
                                                         std::chrono::minutes(1));
    }
    void WriteBeta(uint32_t words) {
        testsupport::SbkBuilder().AddPreset("Beta", 0, 0, words).WriteTo(Path("SND/BETA.SBK"));
        Settle("SND/BETA.SBK");
    }
    void UploadAndLook() {
        Trigger("poplstBank(0)");
        ASSERT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
    }
};

TEST_F(ProgramUploadOfChanges, ASecondUploadSendsOnlyWhatChangedOnDiskInTheBankOrOnTheCard) {
    Start();
    kestravo::ui::MainWindow& window = session_->window();
    RecordLoads();
    UploadAndLook();
    ASSERT_EQ(SentSinceLastLook(), (std::set<int>{0, 1, 2}));
    ASSERT_EQ(SlotName(session_->talmiron(), 1, 1), "Beta");

    const kestravo::TalmironApi& card = session_->talmiron();
    const std::string kick = Path("SND/KICK.WAV");
    const struct {
        const char* change;
        std::function<void()> make;
        std::set<int> sent;
    } cases[] = {
        {"nothing", [] {}, {}},
        {"BETA.SBK written again, larger", [&] { WriteBeta(1024); }, {1}},
        {"BETA.SBK written again, the same size", [&] { WriteBeta(1024); }, {1}},
        {"BETA.SBK saved a moment before the upload",
         [&] { testsupport::SbkBuilder().AddPreset("Beta", 0, 0, 1024).WriteTo(Path("SND/BETA.SBK")); },
         {1}},
        {"nothing, but BETA.SBK's time proved nothing", [] {}, {1}},
        {"BETA.SBK settled", [&] { Settle("SND/BETA.SBK"); }, {1}},
        {"KICK.WAV touched",
         [&] {
             std::filesystem::last_write_time(kick, std::filesystem::last_write_time(kick) +
                                                        std::chrono::seconds(5));
         },
         {2}},
        {"the WAV entry's wave parameters",
         [&] {
             kestravo::WaveParameterSets& sets = window.model().waveSets;
             const int set =
                 sets.Find(kestravo::BankEntry(window.model().bankList.text(2)).parameterSetKey());
             ASSERT_GE(set, 0);
             sets.at(set).values[56] = "50";
         },
         {2}},
        // Another program's change moves the card's memory: the record vouches for nothing.
        {"another program loads a slot",
         [&] { ASSERT_EQ(realLoad(1, 0, "C:\\SND\\OTHER.SBK", 0), 0); },
         {0, 1, 2}},
        {"another program clears the bank", [&] { ASSERT_EQ(card.AWECLEARUSERBANK(1), 0); }, {0, 1, 2}},
        {"nothing, after all that", [] {}, {}},
    };
    for (const auto& c : cases) {
        c.make();
        UploadAndLook();
        EXPECT_EQ(SentSinceLastLook(), c.sent) << c.change;
    }
    EXPECT_EQ(SlotName(card, 1, 0), "Alpha");
    EXPECT_EQ(SlotName(card, 1, 1), "Beta");
    EXPECT_EQ(window.model().bankList.text(1), "001:001 + C:\\SND\\BETA.SBK/Beta [000]");
    EXPECT_TRUE(window.close());
}

// The whole walk as the upload always made it: Shift held over the popup's item, the Utilities
// menu's item of its own, Ctrl+Shift+U; and, without Shift, the automatic upload of an added entry.
TEST_F(ProgramUploadOfChanges, ShiftAndTheMenuItemOfItsOwnSendEveryEntryAgain) {
    Start();
    kestravo::ui::MainWindow& window = session_->window();
    RecordLoads();
    UploadAndLook();
    ASSERT_EQ(SentSinceLastLook(), (std::set<int>{0, 1, 2}));
    auto* lstBank = window.findChild<QListView*>("lstBank");
    const struct {
        const char* how;
        std::function<void()> upload;
    } ways[] = {
        {"the popup's item with Shift held",
         [&] {
             QTest::keyPress(&window, Qt::Key_Shift, Qt::ShiftModifier);
             Trigger("poplstBank(0)");
             QTest::keyRelease(&window, Qt::Key_Shift, Qt::NoModifier);
         }},
        {"the bank panel's item with Shift held",
         [&] {
             QTest::keyPress(&window, Qt::Key_Shift, Qt::ShiftModifier);
             Trigger("poplstAWE(0)");
             QTest::keyRelease(&window, Qt::Key_Shift, Qt::NoModifier);
         }},
        {"Upload whole virtual Bank", [&] { Trigger(kestravo::kUploadWholeItem); }},
        {"Ctrl+Shift+U",
         [&] { QTest::keyClick(lstBank, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier); }},
    };
    for (const auto& way : ways) {
        way.upload();
        // Every key up again, as the user's hand leaves the keyboard.
        QTest::keyRelease(&window, Qt::Key_Shift, Qt::NoModifier);
        EXPECT_TRUE(prompts_.messages.empty()) << way.how;
        EXPECT_EQ(SentSinceLastLook(), (std::set<int>{0, 1, 2})) << way.how;
    }
    // Without Shift, after all that: nothing.
    Trigger("poplstAWE(0)");
    EXPECT_EQ(SentSinceLastLook(), std::set<int>{});
    QTest::keyClick(lstBank, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(SentSinceLastLook(), std::set<int>{});
    QAction* whole = window.findChild<QAction*>(kestravo::kUploadWholeItem);
    EXPECT_EQ(whole->text().toStdString(), "Upload &whole virtual Bank");
    window.model().bankList.Clear();
    window.RecomputeMenuStates();
    EXPECT_FALSE(whole->isEnabled()) << "an empty bank has nothing to upload";
    EXPECT_TRUE(window.close());
}

// The card keeps its banks when the program starts again (AWECARD.DAT), and so does the record; a
// card that starts without its state holds nothing, and everything is sent.
TEST_F(ProgramUploadOfChanges, TheRecordOutlivesARestartButNotACardThatLostItsState) {
    Start();
    RecordLoads();
    UploadAndLook();
    ASSERT_EQ(SentSinceLastLook(), (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(session_->window().close());
    session_.reset();
    ASSERT_TRUE(std::filesystem::exists(kestravo::UploadRecordFile()));

    Start();
    RecordLoads();
    UploadAndLook();
    EXPECT_EQ(SentSinceLastLook(), std::set<int>{}) << "the card and the record kept what was sent";
    EXPECT_TRUE(session_->window().close());
    session_.reset();

    ASSERT_TRUE(std::filesystem::remove(platform::WindowsDirectoryHost() / "AWECARD.DAT"));
    Start();
    RecordLoads();
    UploadAndLook();
    EXPECT_EQ(SentSinceLastLook(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(SlotName(session_->talmiron(), 1, 2), "KICK.WAV");
    EXPECT_TRUE(session_->window().close());
}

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

// Row 1 of the map is bank 1: ALPHA.SBK changes on disk, another program loads OTHER.SBK into
// BETA's slot, and the WAV entry's slot is lost when the card restarts without its state.
TEST_F(ProgramUploadOfChanges, TheSlotMapMarksTheSlotsThatDriftedFromTheirUpload) {
    Start();
    kestravo::ui::MainWindow& window = session_->window();
    UploadAndLook();
    Trigger(kestravo::kSlotMapItem);
    auto* map = window.findChild<kestravo::ui::SlotMapWindow*>("frmSlotMap");
    ASSERT_NE(map, nullptr);
    const QAbstractItemModel* grid = map->grid()->model();
    auto cell = [&grid](int program) { return grid->index(1, program).data().toString().toStdString(); };
    auto hover = [&grid](int program) {
        return grid->index(1, program).data(Qt::ToolTipRole).toString().toStdString();
    };
    ASSERT_EQ(grid->headerData(1, Qt::Vertical).toString(), "001");
    EXPECT_EQ(cell(0) + " " + cell(1) + " " + cell(2), "E+ E+ E+");

    testsupport::SbkBuilder().AddPreset("Alpha", 0, 0, 700).WriteTo(Path("SND/ALPHA.SBK"));
    ASSERT_EQ(session_->talmiron().AWELOADUSERINSTRUMENT(1, 1, "C:\\SND\\OTHER.SBK", 0), 0);
    map->Refresh();
    EXPECT_EQ(cell(0), "E+~") << "the card still plays the old ALPHA.SBK";
    EXPECT_EQ(cell(1), "E!#") << "BETA's entry no longer holds its slot, and hides what the card holds";
    EXPECT_EQ(cell(2), "E+");
    EXPECT_NE(hover(0).find("the file changed on disk since its upload"), std::string::npos) << hover(0);
    EXPECT_NE(hover(1).find("the card holds something else here now"), std::string::npos) << hover(1);
    EXPECT_NE(hover(1).find("hides Other, which the card holds"), std::string::npos) << hover(1);
    const auto* summary = map->findChild<QLabel*>("lblSlotMapSummary");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().contains("The card changed since the last upload"))
        << summary->text().toStdString();

    // The card starts again without its state: it lost every slot of bank 1.
    EXPECT_TRUE(window.close());
    session_.reset();
    ASSERT_TRUE(std::filesystem::remove(platform::WindowsDirectoryHost() / "AWECARD.DAT"));
    Start();
    Trigger(kestravo::kSlotMapItem);
    map = session_->window().findChild<kestravo::ui::SlotMapWindow*>("frmSlotMap");
    ASSERT_NE(map, nullptr);
    grid = map->grid()->model();
    EXPECT_EQ(cell(2), "E?");
    EXPECT_NE(hover(2).find("the card lost its upload"), std::string::npos) << hover(2);

    // One upload, and every slot holds its entry again.
    UploadAndLook();
    map->Refresh();
    EXPECT_EQ(cell(0) + " " + cell(1) + " " + cell(2), "E+ E+ E+");
    EXPECT_TRUE(session_->window().close());
}

} // namespace
