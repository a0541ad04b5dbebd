// The upload in the program as the user starts it, with the real TALMIRON and the simulated card: a
// bank file with an SBK preset and a WAV entry, uploaded from the bank list's popup menu, ends up in
// the card's user bank, and both entries show the load marker "+".
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wav_builder.h"

#include <QAction>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class RecordingPrompts : public kestravo::ui::UnattendedPrompts {
public:
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        shown.push_back(text);
        return false;
    }
};

std::vector<int16_t> Sine(int frames, double hertz, int rate) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hertz * i / rate));
    return samples;
}

std::string SlotName(const kestravo::TalmironApi& api, int bank, int patch) {
    char name[80] = {};
    if (api.AWEGETUSERINSTRUMENT(static_cast<int16_t>(bank), static_cast<int16_t>(patch), name,
                                 sizeof name) != 0)
        return "(refused)";
    return std::string(name, strnlen(name, sizeof name));
}

TEST(ProgramUpload, AnSbkPresetAndAWavEntryReachTheirSlotsOnTheCard) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
    const QDir root(home.path());
    ASSERT_TRUE(root.mkpath("SND"));
    testsupport::SbkBuilder()
        .AddPreset("Grand Piano", 0, 0, 512)
        .WriteTo(root.filePath("SND/BANK.SBK").toStdString());
    testsupport::WriteBytes(root.filePath("SND/KICK.WAV").toStdString(),
                            testsupport::BuildWav({.channels = 1, .sampleRate = 22050},
                                                  testsupport::Pcm16(Sine(2205, 440, 22050))));
    std::ofstream(root.filePath("SND/SONG.AWB").toStdString(), std::ios::binary)
        << "[AWE]\r\nBank=1\r\n[Instrument-List]\r\n"
           "Instrument1=000:001 - C:\\SND\\BANK.SBK/Grand Piano [000]\r\n"
           "Instrument2=001:001 - C:\\SND\\KICK.WAV/22 KHz - Mono [005]\r\n";

    RecordingPrompts prompts;
    kestravo::ui::ProgramSession session(prompts);
    ASSERT_TRUE(session.ok()) << session.error();
    ASSERT_TRUE(session.Start({root.filePath("SND/SONG.AWB")}));
    ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
    kestravo::ui::MainWindow& window = session.window();
    const QAbstractItemModel* shown = window.findChild<QListView*>("lstBank")->model();
    ASSERT_EQ(shown->rowCount(), 2);

    QAction* upload = window.findChild<QAction*>("poplstBank(0)");
    ASSERT_NE(upload, nullptr);
    window.RecomputeMenuStates();
    ASSERT_TRUE(upload->isEnabled());
    upload->trigger();

    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    // The card's own answer for each slot.
    EXPECT_EQ(SlotName(session.talmiron(), 1, 0), "Grand Piano");
    EXPECT_EQ(SlotName(session.talmiron(), 1, 1), "KICK.WAV");
    EXPECT_EQ(shown->index(0, 0).data().toString(), "000:001 + C:\\SND\\BANK.SBK/Grand Piano [000]");
    EXPECT_EQ(shown->index(1, 0).data().toString(), "001:001 + C:\\SND\\KICK.WAV/22 KHz - Mono [005]");
    EXPECT_EQ(window.model().status.text(), "Ready");
    EXPECT_TRUE(window.close());
}

} // namespace
