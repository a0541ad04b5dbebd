// Bank switching by SysEx in the program as the user starts it: the bytes of a bank's "Copy SysEx to
// Clipboard" text arrive at the SysEx driver's MIDI input (the loopback here, as a sequencer's reach
// its host port PENTORIX), the driver hands the path to TALMIRON and the program opens that bank.
#include "app/core/bank/bank_file.h"
#include "app/core/bank/instrument_list.h"
#include "app/core/bank/sysex_text.h"
#include "app/core/startup/data_file.h"
#include "app/ui/main/qt/main_menus.h"
#include "app/ui/main/qt/main_window.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "platform/midi_bytes.h"
#include "platform/profile.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wait_until_events.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using kestravo::ui::ProgramSession;

constexpr const char* kBankA = "C:\\BANKS\\A.AWB";
constexpr const char* kBankB = "C:\\BANKS\\B.AWB";
constexpr const char* kBankChanged = "Current Bank has changed ! Do you want to save it ?";
// Only the start of the shown text. The flood test matches it as a prefix because the rest differs
// from file to file.
constexpr const char* kFileMissing = "File does not exist !";
constexpr const char* kDriverMissing =
    "The PENTORIX MIDI-Device is not installed!\nLook into help for instructions ?";

// Questions answered as set; every text shown is recorded.
class RecordingPrompts : public kestravo::ui::UnattendedPrompts {
public:
    // Read at the moment of the question, so a test can change it between two messages. Cancel is
    // the default, which leaves the open bank in place.
    kestravo::Answer answer = kestravo::Answer::Cancel;
    // Grows across a whole test and is not cleared between steps, so later expectations must
    // include the earlier texts.
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    // Does not use `answer`: a yes/no question is always declined, whatever the test has set.
    bool AskYesNo(const std::string& text) override {
        shown.push_back(text);
        return false;
    }
    kestravo::Answer AskYesNoCancel(const std::string& text) override {
        shown.push_back(text);
        return answer;
    }
};

// Turns text such as "F0 41" into the bytes 0xF0, 0x41. A part that is not hexadecimal fails the
// test through EXPECT_TRUE but still adds a byte, as a fatal ASSERT cannot be used in a function
// that returns a value.
std::vector<uint8_t> BytesOfText(const QString& text) {
    std::vector<uint8_t> bytes;
    // Skipping empty parts lets doubled or trailing spaces pass without being taken for a bad
    // number.
    for (const QString& number : text.split(' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        bytes.push_back(static_cast<uint8_t>(number.toUInt(&ok, 16)));
        EXPECT_TRUE(ok) << number.toStdString();
    }
    return bytes;
}

// Each test gets its own home with one sound font and two banks. The usual path is
// StartWithBankAHoldingTheTextOfB, then Send to feed the driver, then WaitForBank or WaitFor to
// let the events run, and only then the checks on title, list and prompts.
class ProgramSysExSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
        // Ties the driver's input to the loopback that Send writes to. It is set before any
        // session exists, as are the other files the program reads at its start.
        ASSERT_TRUE(platform::WritePrivateProfileString("Pentorix.drv", "Input", "loopback", "SYSTEM.INI"));
        const QDir root(home.path());
        ASSERT_TRUE(root.mkpath("SND") && root.mkpath("BANKS"));
        // The program numbers 0, 16 and 48 match the [000], [016] and [048] in the bank entries
        // below.
        testsupport::SbkBuilder()
            .AddPreset("Piano", 0)
            .AddPreset("Organ", 16)
            .AddPreset("Strings", 48)
            .WriteTo(root.filePath("SND/GM.SBK").toStdString());
        WriteBank("A.AWB", {"000:000 - C:\\SND\\GM.SBK/Piano [000]"});
        // Bank B has two entries against one in A, so the list alone tells which bank is open.
        WriteBank("B.AWB",
                  {"000:000 - C:\\SND\\GM.SBK/Organ [016]", "001:000 - C:\\SND\\GM.SBK/Strings [048]"});
    }
    // Entries are numbered from 1 in list order: the first becomes "Instrument1=000:000 - ...".
    // The QFile closes at the end of the function, which flushes the text before the program opens
    // the bank.
    void WriteBank(const QString& name, const std::vector<std::string>& entries) {
        QByteArray text = "[AWE]\r\nBank=0\r\n[Instrument-List]\r\n";
        for (size_t i = 0; i < entries.size(); ++i)
            text += "Instrument" + QByteArray::number(static_cast<int>(i + 1)) + "=" + entries[i].c_str() +
                    "\r\n";
        QFile file(QDir(home.path()).filePath("BANKS/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The program started with bank B, its SysEx text copied as the user copies it, then bank A opened.
    void StartWithBankAHoldingTheTextOfB() {
        session.emplace(prompts);
        ASSERT_TRUE(session->ok()) << session->error();
        ASSERT_TRUE(session->Start({QDir(home.path()).filePath("BANKS/B.AWB")}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(window(), 10000));
        ASSERT_EQ(window().windowTitle(), "B.AWB - KESTRAVO V 2.49");
        // Must run while B is still open, as the copied text belongs to the current bank.
        window().menus().Item("poplstBank(7)")->trigger();
        textOfB = QGuiApplication::clipboard()->text();
        // Twelve characters are four bytes of two digits with a space after each, so the trailing
        // space also shows that more bytes follow.
        ASSERT_EQ(textOfB.left(12), "F0 41 57 45 ") << textOfB.toStdString();
        // Leaving B open would let a later wait for B succeed without any message having been
        // handled.
        window().controller().bankFile().LoadBank(kBankA);
        ASSERT_EQ(window().windowTitle(), "A.AWB - KESTRAVO V 2.49");
    }
    kestravo::ui::MainWindow& window() { return session->window(); }
    // Reads the rows of the list view, so the checks cover what the user sees and not just the
    // model's state.
    std::vector<std::string> Entries() {
        const QAbstractItemModel* shown = window().findChild<QListView*>("lstBank")->model();
        std::vector<std::string> entries;
        for (int row = 0; row < shown->rowCount(); ++row)
            entries.push_back(shown->index(row, 0).data().toString().toStdString());
        return entries;
    }
    // The bytes in packets of at most `packet` bytes, as a MIDI input may deliver them.
    static void Send(const std::vector<uint8_t>& bytes, size_t packet) {
        // Ten bytes with a packet of 3 go out as 3, 3, 3 and 1; the min keeps the last span inside
        // the data. `packet` must be above zero, or the loop would not advance.
        for (size_t at = 0; at < bytes.size(); at += packet)
            platform::LoopbackInjectBytes(std::span(bytes).subspan(at, std::min(packet, bytes.size() - at)));
    }
    // Looks at the file name in the model only; ExpectBankB then checks the title and the list.
    bool WaitForBank(const char* file) {
        return WaitFor([&] { return window().model().state.currentBankFile == file; });
    }
    bool WaitFor(const std::function<bool()>& done) { return testsupport::WaitUntilWithEvents(done); }
    void ExpectBankB() {
        EXPECT_EQ(window().windowTitle(), "B.AWB - KESTRAVO V 2.49");
        EXPECT_EQ(Entries(), (std::vector<std::string>{"000:000 - C:\\SND\\GM.SBK/Organ [016]",
                                                       "001:000 - C:\\SND\\GM.SBK/Strings [048]"}));
    }

    QTemporaryDir home;
    RecordingPrompts prompts;
    // Declared after `home` and `prompts`, so it is destroyed before them: the program is gone
    // before its prompts and its directory are.
    std::optional<ProgramSession> session;
    QString textOfB;
};

TEST_F(ProgramSysExSwitch, TheBytesOfACopiedSysExTextSwitchToItsBankInOnePacketOrInMany) {
    StartWithBankAHoldingTheTextOfB();
    const std::vector<uint8_t> message = BytesOfText(textOfB);
    // A packet as long as the message delivers it whole.
    Send(message, message.size());
    ASSERT_TRUE(WaitForBank(kBankB)) << window().model().state.currentBankFile;
    ExpectBankB();

    // Back to A, so that the second wait cannot be met by the first switch.
    window().controller().bankFile().LoadBank(kBankA);
    ASSERT_EQ(window().windowTitle(), "A.AWB - KESTRAVO V 2.49");
    Send(message, 3);
    ASSERT_TRUE(WaitForBank(kBankB)) << window().model().state.currentBankFile;
    ExpectBankB();
    // The streamed front() is evaluated only when the expectation fails, and then the vector has
    // an element.
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front() << " (the running driver raises no question)";
    EXPECT_TRUE(window().close());
}

TEST_F(ProgramSysExSwitch, AForeignOrTruncatedMessageLoadsNothing) {
    StartWithBankAHoldingTheTextOfB();
    std::vector<uint8_t> message = BytesOfText(textOfB);
    Send({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 9); // another maker's message
    // Copied before `message` is altered below, so this case lacks just the closing byte.
    std::vector<uint8_t> truncated(message.begin(), message.end() - 1);
    truncated.insert(truncated.end(), {0x90, 0x3C, 0x40}); // a note cuts it off
    Send(truncated, 5);
    // Data bytes inside a SysEx message stay in 00 to 7F. The extra byte goes before the closing
    // one, leaving the rest of the message intact.
    message.insert(message.end() - 1, 0x80); // a byte no SysEx message carries
    Send(message, message.size());
    // A last message, for a file that does not exist, shows that the ones before it were passed by.
    const auto missing = kestravo::SysExText("C:\\BANKS\\MISSING.AWB", kestravo::SysExTextParts{});
    Send(BytesOfText(QString::fromStdString(*missing)), 4);
    ASSERT_TRUE(WaitFor([&] { return !prompts.shown.empty(); }));
    // Equality with a single text also proves that none of the earlier messages raised a prompt.
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kestravo::FileDoesNotExistMessage("C:\\BANKS\\MISSING.AWB")});
    EXPECT_EQ(window().model().state.currentBankFile, kBankA);
    EXPECT_EQ(window().windowTitle(), "A.AWB - KESTRAVO V 2.49");
    EXPECT_TRUE(window().close());
}

TEST_F(ProgramSysExSwitch, WithUnsavedChangesTheQuestionComesFirst) {
    StartWithBankAHoldingTheTextOfB();
    const kestravo::InstrumentRecords records =
        kestravo::LoadInstrumentList("C:\\SND\\GM.SBK", session->talmiron(), window().model().status, 0);
    // Adds Strings to A without saving: one entry becomes two and the bank counts as changed,
    // which is what brings up the question.
    window().controller().bank().AddEntries({records, {"048 - Strings"}}, false);
    ASSERT_TRUE(window().controller().bankChanges().changed());
    const std::vector<std::string> changedA = Entries();
    ASSERT_EQ(changedA.size(), 2u);

    prompts.answer = kestravo::Answer::Cancel;
    Send(BytesOfText(textOfB), 16);
    // Cancel changes no bank, so the recorded question is the only sign to wait for.
    ASSERT_TRUE(WaitFor([&] { return !prompts.shown.empty(); }));
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kBankChanged});
    EXPECT_EQ(window().windowTitle(), "*A.AWB - KESTRAVO V 2.49") << "Cancel keeps the changed bank";
    EXPECT_EQ(Entries(), changedA);
    EXPECT_TRUE(window().controller().bankChanges().changed());

    prompts.answer = kestravo::Answer::No;
    Send(BytesOfText(textOfB), 16);
    ASSERT_TRUE(WaitForBank(kBankB)) << window().model().state.currentBankFile;
    // The first question is still in the record, so the second message makes two.
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{kBankChanged, kBankChanged}));
    ExpectBankB();
    EXPECT_FALSE(window().controller().bankChanges().changed());
    EXPECT_TRUE(window().close());
}

TEST_F(ProgramSysExSwitch, AFloodOfMessagesEndsOnTheNewestBankWithoutAMessageForEachOne) {
    StartWithBankAHoldingTheTextOfB();
    // 10,000 messages, each naming a file that does not exist, mixed with foreign and broken ones.
    std::vector<uint8_t> flood;
    for (int i = 0; i < 10000; ++i) {
        const auto text =
            kestravo::SysExText("C:\\BANKS\\NONE" + std::to_string(i) + ".AWB", kestravo::SysExTextParts{});
        const std::vector<uint8_t> bytes = BytesOfText(QString::fromStdString(*text));
        // Nine bytes form a complete foreign message; the last three begin another that never
        // ends, so the F0 of the next real message has to start afresh.
        flood.insert(flood.end(), {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7, 0xF0, 0x41, 0x57});
        flood.insert(flood.end(), bytes.begin(), bytes.end());
    }
    // Packets of 256 bytes cut the stream without regard to where messages begin or end.
    Send(flood, 256);
    Send(BytesOfText(textOfB), 64);
    ASSERT_TRUE(WaitForBank(kBankB)) << window().model().state.currentBankFile;
    ExpectBankB();
    // The requests that waited while one was handled were replaced by newer ones.
    EXPECT_LT(prompts.shown.size(), 100u);
    // rfind with position 0 finds the text only at the very start, so this is a prefix test.
    for (const std::string& text : prompts.shown)
        EXPECT_EQ(text.rfind(kFileMissing, 0), 0u) << text;
    EXPECT_TRUE(window().close());
}

TEST_F(ProgramSysExSwitch, TheStartAsksForTheDriverExactlyWhenItDoesNotRun) {
    // A [drivers] section that leaves the SysEx driver out.
    ASSERT_TRUE(platform::WritePrivateProfileString("drivers", "midi1", "", "SYSTEM.INI"));
    // Builds and starts the session, so the [drivers] entry has to be written before it. The
    // helper's checks also show that the program opens and copies banks without the driver.
    StartWithBankAHoldingTheTextOfB();
    EXPECT_EQ(prompts.shown, std::vector<std::string>{kDriverMissing});
    EXPECT_EQ(session->talmiron().AWETESTDRIVER(), 0);
    EXPECT_TRUE(window().close());
}

} // namespace
