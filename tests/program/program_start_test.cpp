// The program started as the user starts it, with the real TALMIRON and the simulated card: what it
// says and what it writes, with the card present, without it and without its data file. TALMIRON binds the
// card once per process, so each case needs a process of its own: run them through ctest.
#include "program_session.h"
#include "unattended_run.h"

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

TEST_F(ProgramStart, WithoutTheCardManagerItSaysSoAndEndsWithoutWriting) {
    ASSERT_TRUE(QFile::remove(AppFile("libaweman.so")));
    ProgramSession session(prompts);
    ASSERT_TRUE(session.ok()) << session.error();
    EXPECT_FALSE(session.Start({}));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(
        prompts.shown[0],
        "AWEMAN.DLL is not installed ! This DLL is normally installed with the Control Panel from Creative.");
    EXPECT_FALSE(QFile::exists(AppFile("KESTRAVO.INI")));
    EXPECT_FALSE(QFile::exists(WindowsFile("WIN.INI")));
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

} // namespace
