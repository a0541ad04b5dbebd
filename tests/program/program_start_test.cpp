// The program started as the user starts it, with the real TALMIRON and the simulated card: what it
// says and what it writes, with the card present, without it and without its data file. TALMIRON binds the
// card once per process, so each case needs a process of its own: run them through ctest.
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "tests/program/program_process.h"
#include "tests/support/staged_program.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using kestravo::ui::ProgramSession;

// Answers like the unattended prompts, and remembers every text shown.
class RecordingPrompts : public kestravo::ui::UnattendedPrompts {
public:
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        shown.push_back(text);
        return false;
    }
    std::vector<std::string> shown;
};

std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
    }

    QString AppFile(const char* name) const { return home.filePath(QString("KESTRAVO/") + name); }
    QString WindowsFile(const char* name) const { return home.filePath(QString("windows/") + name); }

    QTemporaryDir home;
    RecordingPrompts prompts;
};

TEST_F(ProgramStart, WithTheCardItStartsANewBankAndWritesItsSettingsAtClose) {
    ProgramSession session(prompts);
    ASSERT_TRUE(session.ok()) << session.error();
    ASSERT_TRUE(session.Start({}));
    ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));

    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    EXPECT_EQ(session.window().windowTitle(), "new - KESTRAVO V 2.49");
    EXPECT_EQ(session.window().findChild<QLabel*>("panStatus(1)")->text(), "Midi On");

    const std::string winIni = ReadFile(WindowsFile("WIN.INI"));
    EXPECT_NE(winIni.find("[Kestravo]\r\nINI="), std::string::npos) << winIni;
    EXPECT_NE(winIni.find("\\KESTRAVO.INI\r\n"), std::string::npos) << winIni;

    EXPECT_TRUE(session.window().close());
    const std::string settings = ReadFile(AppFile("KESTRAVO.INI"));
    for (const char* line : {"[Window]\r\nState=0\r\n", "KnownFX=-1\r\n", "OnTop= 0\r\n", "Keyboard= 0\r\n"})
        EXPECT_NE(settings.find(line), std::string::npos) << line << " in\n" << settings;
}

TEST_F(ProgramStart, WithoutTheDataFileItSaysSoAndEnds) {
    ASSERT_TRUE(QFile::remove(AppFile("KESTRAVO.DAT")));
    ProgramSession session(prompts);
    ASSERT_TRUE(session.ok()) << session.error();
    EXPECT_FALSE(session.Start({}));
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back(), "Kestravo.dat is missing ! Please reinstall Kestravo !");
    EXPECT_TRUE(QFile::exists(WindowsFile("WIN.INI")));
}

// The program as its own process in a home with the shipped data only: its libraries and the card
// come from the program's folder, whatever $KESTRAVO_HOME names.
class ProgramProcessStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        home = scratch.path().toStdString();
        programtest::LayOutHome(home);
    }
    void WriteSystemIni(const std::string& text) const {
        std::ofstream(home / "windows" / "SYSTEM.INI", std::ios::binary) << text;
    }
    bool SettingsWritten() const { return std::filesystem::exists(home / "KESTRAVO" / "KESTRAVO.INI"); }

    QTemporaryDir scratch;
    std::filesystem::path home;
};

constexpr const char* kPentorixQuestion =
    "shows: The PENTORIX MIDI-Device is not installed! Look into help for instructions ?";

TEST_F(ProgramProcessStart, TheDriverAndTheCardAreFoundInTheProgramsFolderWhereverTheApplicationDirectoryIs) {
    // The SysEx driver runs on the loopback: it binds TALMIRON from the program's folder too.
    WriteSystemIni("[Pentorix.drv]\r\nInput=loopback\r\n");
    programtest::ProgramProcess program(programtest::BuiltProgram(), home);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(home / "windows" / "WIN.INI"); }))
        << program.Said();
    program.Signal(SIGTERM); // closes once the start has finished
    EXPECT_EQ(program.Wait(), 0) << program.Said();
    EXPECT_EQ(program.Said().find("shows:"), std::string::npos) << program.Said();
    EXPECT_TRUE(SettingsWritten());
}

// The window program removes what runs killed with kill -9 left in the temporary directory while
// it builds its window; folders of a running process and folders not named by an owner stay.
TEST_F(ProgramProcessStart, TheFoldersOfAKilledRunGoWhileTheWindowStartsThoseOfARunningOneStay) {
    testsupport::Child gone([] { return 0; });
    ASSERT_EQ(gone.Wait(testsupport::kConditionLimit), 0);
    const std::filesystem::path temp = home / "TEMP";
    const std::filesystem::path killed = temp / ("kestravo-" + std::to_string(gone.Pid()) + "-Ab12Cd");
    const std::filesystem::path running = temp / ("kestravo-" + std::to_string(::getpid()) + "-Ef34Gh");
    const std::filesystem::path foreign = temp / "kestravo-Xy34Zw";
    for (const auto& folder : {killed, running, foreign})
        std::filesystem::create_directories(folder);
    std::ofstream(killed / "BANK.WAV", std::ios::binary) << "left by the killed run";
    WriteSystemIni("[Pentorix.drv]\r\nInput=loopback\r\n");
    programtest::ProgramProcess program(programtest::BuiltProgram(), home);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !std::filesystem::exists(killed); })) << program.Said();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(home / "windows" / "WIN.INI"); }))
        << program.Said();
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0) << program.Said();
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(foreign));
}

TEST_F(ProgramProcessStart, ASignalDuringTheDriverQuestionCancelsItAndClosesAsTheWindowWould) {
    // An empty [drivers] section installs no SysEx driver, so a first start asks about it.
    WriteSystemIni("[drivers]\r\n");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::filesystem::remove(home / "KESTRAVO" / "KESTRAVO.INI");
        programtest::ProgramProcess program(programtest::BuiltProgram(), home);
        ASSERT_TRUE(program.WaitUntilSaid(kPentorixQuestion)) << signal << ": " << program.Said();
        program.Signal(signal);
        EXPECT_EQ(program.Wait(), 0) << signal << ": " << program.Said();
        EXPECT_TRUE(SettingsWritten()) << signal << ": the close step writes the settings";
    }
}

TEST_F(ProgramProcessStart, WithoutTheCardManagerItSaysSoAndASignalEndsItWithoutWriting) {
    const std::filesystem::path program =
        testsupport::StageProgram(programtest::BuiltProgram(), home / "bin", {"libaweman.so"});
    ASSERT_FALSE(program.empty());
    programtest::ProgramProcess process(program, home);
    ASSERT_TRUE(process.WaitUntilSaid("shows: AWEMAN.DLL is not installed ! This DLL is normally installed with "
                                      "the Control Panel from Creative."))
        << process.Said();
    process.Signal(SIGTERM);
    EXPECT_EQ(process.Wait(), 0) << process.Said();
    EXPECT_FALSE(SettingsWritten());
    EXPECT_FALSE(std::filesystem::exists(home / "windows" / "WIN.INI"));
}

} // namespace
