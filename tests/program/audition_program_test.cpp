// Audition through the running program and the simulated card: the browser lists TimGM6mb.sf2, a
// row is made current and the audition turned on; the card's preview slot then holds that preset
// and the keyboard plays it. Ending the audition gives the card (and AWECARD.DAT) back what it held,
// and the virtual bank never changes.
#include "app/core/bank/entry_text.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "tests/support/sound_measures.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

constexpr const char* kFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The DOS name of the link that SetUp makes in the home, so it leads to the same font as kFont.
constexpr const char* kDosFont = "C:\\SND\\TIMGM6MB.SF2";
constexpr int kRate = 44100;

// A file that is missing or not yet written reads as an empty string, so the polling waits below
// simply try again.
std::string ReadAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the texts, so a list taken before the audition can be compared with the bank afterwards.
std::vector<std::string> BankTexts(kestravo::ui::MainWindow& window) {
    std::vector<std::string> texts;
    for (int i = 0; i < window.model().bankList.count(); ++i)
        texts.push_back(window.model().bankList.text(i));
    return texts;
}

// Keeps each message instead of showing it; the tests assert that the list is empty, so an
// unexpected message fails them with its text.
class SilentPrompts : public kestravo::ui::UnattendedPrompts {
public:
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// A private home with TimGM6mb.sf2 in C:\SND (a link to the installed font) and a bank file.
class AuditionProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // An empty string means the home was prepared; otherwise the text returned appears in the
        // failure.
        ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
        ASSERT_TRUE(root.mkpath("SND"));
        // Checked before linking, because a symbolic link can be made to a file that does not
        // exist and the failure would then show up much later.
        ASSERT_TRUE(QFile::exists(kFont)) << kFont;
        ASSERT_TRUE(QFile::link(kFont, root.filePath("SND/TIMGM6MB.SF2")));
        // Set for the whole process, and before a test constructs its session.
        qputenv("KESTRAVO_GM_SOUNDFONT", kFont); // bank 0
    }

    void WriteBank(const std::string& entries) {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk when the session opens it.
        std::ofstream(root.filePath("SND/SONG.AWB").toStdString(), std::ios::binary)
            << "[AWE]\r\nBank=1\r\n[Instrument-List]\r\n" << entries;
    }

    std::string SlotName(const kestravo::TalmironApi& talmiron, int bank, int program) {
        // Starts out zeroed and has its last byte forced to zero after the call, so the text ends
        // within the 60 bytes whatever was written. A buffer left untouched gives an empty name.
        std::array<char, 60> name{};
        talmiron.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(program), name.data(),
                                      static_cast<uint16_t>(name.size()));
        name.back() = '\0';
        return name.data();
    }

    // The font listed in the browser and the row of bank 0, program `program` made current.
    QListView* ShowPreset(kestravo::ui::MainWindow& window, int program) {
        kestravo::SoundFileBrowser& browser = window.browser();
        // This method returns a value, so it cannot use the ASSERT macros, which return nothing;
        // its checks are EXPECTs.
        EXPECT_EQ(browser.ShowFolder("C:\\SND"), kestravo::FolderChange::Shown);
        const auto& files = browser.files();
        const auto file = std::find(files.begin(), files.end(), "TIMGM6MB.SF2");
        EXPECT_NE(file, files.end());
        browser.ChooseFile(static_cast<int>(file - files.begin()));
        auto* list = window.findChild<QListView*>("lstInstr");
        // Program 80 gives "000:080 - ", the start of the row's text. The check after the loop
        // confirms that the row made current is that one.
        const std::string start = "000:" + kestravo::ThreeDigits(program) + " - ";
        for (int row = 0; row < browser.instrumentRows().count(); ++row)
            if (browser.instrumentRows().text(row).starts_with(start))
                list->setCurrentIndex(list->model()->index(row, 0));
        EXPECT_TRUE(browser.instrumentRows().text(list->currentIndex().row()).starts_with(start));
        return list;
    }

    // The order of these members matters: root is built from home's path and cardState from root,
    // and members are initialized in the order they are declared.
    QTemporaryDir home;
    QDir root{home.path()};
    QString cardState = root.filePath("windows/AWECARD.DAT");
    SilentPrompts prompts;
};

// What the preview slot has to step round.
struct AuditionCase {
    // Also the last part of the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    bool cardHoldsLastSlot;   // bank 127 slot 127 loaded before (not from the virtual bank)
    bool bankNamesLastSlot;   // the virtual bank holds an entry for 127:127
    // 127 when the last slot is free, 126 when the card holds it or the virtual bank names it.
    int previewProgram;       // in bank 127
};

// AuditionProgram already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AuditionSlotTest : public AuditionProgram, public ::testing::WithParamInterface<AuditionCase> {};

// Takes snapshots of the card, its state file, the bank and the window title, turns the audition
// on with the Space key and off with the check box, and compares with the snapshots after each
// step.
TEST_P(AuditionSlotTest, TheCardGetsThePresetForTheAuditionAndItsOldContentsBack) {
    const AuditionCase& c = GetParam();
    WriteBank(std::string("Instrument1=000:001 - ") + kDosFont + "/Acoustic Grand Piano [000]\r\n" +
              (c.bankNamesLastSlot ? std::string("Instrument2=127:127 - ") + kDosFont + "/Marimba [012]\r\n" : ""));
    kestravo::ui::ProgramSession session(prompts);
    ASSERT_TRUE(session.ok()) << session.error();
    ASSERT_TRUE(session.Start({root.filePath("SND/SONG.AWB")}));
    ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
    kestravo::ui::MainWindow& window = session.window();
    const kestravo::TalmironApi& talmiron = session.talmiron();

    // What the card holds before: a slot of the user's own, and in some cases the last slot.
    ASSERT_EQ(talmiron.AWELOADUSERINSTRUMENT(5, 0, kDosFont, 19), 0);
    if (c.cardHoldsLastSlot) {
        ASSERT_EQ(talmiron.AWELOADUSERINSTRUMENT(127, 127, kDosFont, 5), 0);
    }
    // Empty when nothing is loaded there; the comparisons below hold for that case as well.
    const std::string lastSlotBefore = SlotName(talmiron, 127, 127);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadAll(cardState).find("slot\t5\t0") != std::string::npos; }, 10000));
    // Waits for the last slot to be listed or to be absent, as the case asks. With the entry only
    // named by the virtual bank it must be absent, which shows that naming a slot does not load
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::string now = ReadAll(cardState);
        return (now.find("slot\t127\t127") != std::string::npos) == c.cardHoldsLastSlot;
    }, 10000));
    // Taken only after both waits, because the whole file is compared with it at the end and a
    // load still to be written would make the two differ.
    const std::string stateBefore = ReadAll(cardState);
    const std::vector<std::string> bankBefore = BankTexts(window);
    const QString titleBefore = window.windowTitle();

    QListView* list = ShowPreset(window, 80); // "Square Lead" of bank 0
    // Bank 0 comes from the same font file the browser lists, so this name is also the one
    // expected in the preview slot.
    const std::string preset = SlotName(talmiron, 0, 80);
    ASSERT_FALSE(preset.empty());
    QTest::keyClick(list, Qt::Key_Space);

    auto* box = window.findChild<QCheckBox*>("chkAudition");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked()) << "Space turned the audition on";
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    ASSERT_TRUE(window.audition().slot().has_value());
    EXPECT_EQ(*window.audition().slot(), (kestravo::PreviewSlot{127, static_cast<int16_t>(c.previewProgram)}));
    EXPECT_EQ(SlotName(talmiron, 127, c.previewProgram), preset);
    // In the first case the preview occupies 127:127 itself, so its name changes there and only
    // the other cases can compare it.
    if (c.previewProgram != 127) {
        EXPECT_EQ(SlotName(talmiron, 127, 127), lastSlotBefore) << "a slot in use is never the preview slot";
    }
    EXPECT_TRUE(window.keyboard().auditioning());
    EXPECT_EQ(window.keyboard().caption(), "Virtual Keyboard - " + preset);
    EXPECT_EQ(BankTexts(window), bankBefore);

    box->click(); // off
    EXPECT_FALSE(window.audition().on());
    // A preview in slot 126 leaves an empty slot behind; one in slot 127 gives way to what was
    // there before.
    EXPECT_EQ(SlotName(talmiron, 127, c.previewProgram), c.previewProgram == 127 ? lastSlotBefore : "");
    EXPECT_EQ(SlotName(talmiron, 127, 127), lastSlotBefore);
    EXPECT_FALSE(window.keyboard().auditioning());
    EXPECT_EQ(window.keyboard().caption(), "Virtual Keyboard - " + SlotName(talmiron, 0, 0))
        << "the keyboard plays its own instrument again";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadAll(cardState) == stateBefore; }, 10000))
        << "AWECARD.DAT as it was:\n" << stateBefore << "\nnow:\n" << ReadAll(cardState);
    EXPECT_EQ(BankTexts(window), bankBefore);
    EXPECT_EQ(window.windowTitle(), titleBefore) << "the bank is not marked as changed";
    EXPECT_TRUE(window.close());
}

INSTANTIATE_TEST_SUITE_P(
    Program, AuditionSlotTest,
    ::testing::Values(AuditionCase{"LastSlotFree", false, false, 127},
                      AuditionCase{"LastSlotHeldOnTheCard", true, false, 126},
                      AuditionCase{"LastSlotNamedByTheVirtualBank", false, true, 126}),
    [](const ::testing::TestParamInfo<AuditionCase>& info) { return std::string(info.param.what); });

// The left channel of the 16-bit stereo recording as floats; empty when it holds no data.
std::vector<float> LeftChannel(const std::string& bytes, size_t fromFrame = 0) {
    // Looks for the tag itself and ignores the size after it, so a recording still being written
    // can be read too.
    const size_t data = bytes.find("data");
    std::vector<float> left;
    if (data == std::string::npos)
        return left;
    // The 8 bytes are the tag and its size, and a frame is 4 bytes: frame 100 starts 408 bytes
    // after the tag. The low byte must go through uint8_t, or its sign would overwrite the high
    // byte. The bytes 00 C0 give -16384, thus -0.5. An incomplete last frame is left out.
    for (size_t at = data + 8 + 4 * fromFrame; at + 4 <= bytes.size(); at += 4)
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                            static_cast<uint8_t>(bytes[at + 1]) << 8) /
                       32768.0f);
    return left;
}

// The first frame of the recording that is loud; -1 when none is.
long FirstLoudFrame(const std::string& bytes) {
    // The index counts from the start of the data, so it can be passed back to LeftChannel as
    // fromFrame. The threshold of 0.05 corresponds to a sample value of about 1638.
    const std::vector<float> left = LeftChannel(bytes);
    for (size_t i = 0; i < left.size(); ++i)
        if (std::abs(left[i]) >= 0.05f)
            return static_cast<long>(i);
    return -1;
}

TEST_F(AuditionProgram, AKeyPressedDuringTheAuditionIsRecordedAtThePitchOfThePreset) {
    const std::string recording = root.filePath("CARD.WAV").toStdString();
    // Names the recording file in the card's settings before the session is constructed.
    std::ofstream(root.filePath("windows/SBWIN.INI").toStdString(), std::ios::binary)
        << "[AWE32]\r\nAudio=file:" << recording << "\r\n";
    WriteBank("Instrument1=000:001 - " + std::string(kDosFont) + "/Acoustic Grand Piano [000]\r\n");
    {
        kestravo::ui::ProgramSession session(prompts);
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.Start({root.filePath("SND/SONG.AWB")}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
        kestravo::ui::MainWindow& window = session.window();
        // The keyboard's own instrument is an empty slot: what sounds is the preview.
        window.keyboard().SelectKeyboardInstrument(0, 2);

        ShowPreset(window, 80);
        window.findChild<QCheckBox*>("chkAudition")->click();
        ASSERT_TRUE(prompts.shown.empty()) << prompts.shown.front();
        ASSERT_NE(window.keyboardForm(), nullptr) << "the audition opens the keyboard";
        auto* middleC = window.keyboardForm()->findChild<QWidget*>("btKey(0)"); // note 60
        ASSERT_NE(middleC, nullptr);
        QTest::mousePress(middleC, Qt::LeftButton);
        // Holds the key until half a second, 22050 frames, follows the first loud frame. The
        // measurement below ends 2205 + 11025 = 13230 frames after it, so it lies within the held
        // note.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const std::string now = ReadAll(QString::fromStdString(recording));
                const long loud = FirstLoudFrame(now);
                // The test for -1 comes first, since a negative value must not reach the
                // conversion to size_t.
                return loud >= 0 && LeftChannel(now).size() >= static_cast<size_t>(loud + kRate / 2);
            },
            30000));
        QTest::mouseRelease(middleC, Qt::LeftButton);
        // The second click ends the audition, and the next check shows that the keyboard's own
        // bank outlasted it.
        window.findChild<QCheckBox*>("chkAudition")->click();
        EXPECT_EQ(window.keyboard().keyboardBank(), 2) << "the keyboard's own instrument is kept";
        EXPECT_TRUE(window.close());
    } // the card completes its recording

    // Read again after the block, when the session is gone and the file is final.
    const std::string bytes = ReadAll(QString::fromStdString(recording));
    const long loud = FirstLoudFrame(bytes);
    ASSERT_GE(loud, 0) << "the key sounded";
    std::vector<float> note = LeftChannel(bytes, static_cast<size_t>(loud + kRate / 20)); // past the attack
    // Keeps at most a quarter second, 11025 samples; the minimum stops resize from padding a
    // shorter note with zeros.
    note.resize(std::min(note.size(), static_cast<size_t>(kRate / 4)));
    // The neighbouring semitones lie at about 246.9 and 277.2 Hz, so a tolerance of 3 Hz still
    // catches a note that is one key off.
    EXPECT_NEAR(testsupport::Pitch(note, kRate), 261.63, 3.0) << "middle C of the preset";
}

} // namespace
