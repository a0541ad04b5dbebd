// The card's sound through the library as a sequencer drives it: the card bound, MIDI opened and
// notes sent at once, the card's sound recorded into a WAV file (SBWIN.INI "AWE32" "Audio=file:").
// Every note sent after AWEMIDI(1) returned is heard, however long the card takes to load bank 0
// or an upload made just before.
#include "tests/lib/manager/loaded_talmiron.h"
#include "tests/lib/manager/talmiron_fixture.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wait_until.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace synthtest {
namespace {

constexpr const char* kSystemGm = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The loudest sample recorded so far (the file is being written: its sizes are not final yet).
int Loudest(const fs::path& recording) {
    std::ifstream in(recording, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string text(bytes.begin(), bytes.end());
    const size_t data = text.find("data");
    int loudest = 0;
    for (size_t at = data == std::string::npos ? bytes.size() : data + 8; at + 2 <= bytes.size(); at += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

struct FirstNotesCase {
    const char* name;
    bool upload; // a WAV instrument uploaded into slot 1:0 right before MIDI opens, and played
};

class FirstNotes : public ::testing::TestWithParam<FirstNotesCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void PlayAtOnce(const FirstNotesCase& which) {
    TemporaryHome home; // C: is its root
    ChildChecks check;
    setenv("KESTRAVO_GM_SOUNDFONT", kSystemGm, 1);
    const fs::path recording = home.Root() / "CARD.WAV";
    fs::create_directories(home.Windows());
    std::ofstream(home.Windows() / "SBWIN.INI", std::ios::binary)
        << "[AWE32]\r\nAudio=file:" << recording.string() << "\r\n";
    testsupport::SbkBuilder()
        .AddSoundingPreset("A440.WAV", 0, 0, testsupport::SineCycles(88200, 440.0 / 44100.0))
        .WriteTo(home.Root() / "A440.SBK");
    LoadedTalmiron talmiron(ApplicationFolder(home, true) / "libtalmiron.so");
    if (!talmiron.Loaded()) {
        check.Expect(false, std::string("dlopen: ") + dlerror());
        check.Exit();
    }
    auto* midi = talmiron.Get<int16_t(int16_t)>("AWEMIDI");
    auto* send = talmiron.Get<int16_t(int16_t, int16_t, int16_t)>("AWEMIDISEND");
    if (which.upload) {
        check.Expect(talmiron.Get<int32_t(int16_t, int16_t, const char*, int16_t)>("AWELOADUSERINSTRUMENT")(
                         1, 0, "C:\\A440.SBK", 0) == 0,
                     "the upload succeeds");
    }
    check.Expect(midi(1) == 1, "AWEMIDI(1) opens the card");
    if (which.upload) {
        send(0xB0, 0, 1); // bank 1
        send(0xC0, 0, 0);
    }
    send(0x90, 60, 127);
    check.Expect(testsupport::WaitUntil([&] { return Loudest(recording) > 1000; }),
                 "the note sent at once is in the recording");
    send(0x80, 60, 0);
    midi(0);
    check.Exit();
}

TEST_P(FirstNotes, ANoteSentAsSoonAsMidiOpensIsHeard) {
    if (!fs::exists(kSystemGm)) {
        GTEST_SKIP() << kSystemGm << " is not installed (package timgm6mb-soundfont)";
    }
    EXPECT_EXIT(PlayAtOnce(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(CardSound, FirstNotes,
                         ::testing::Values(FirstNotesCase{"Bank0", false}, FirstNotesCase{"UploadedSlot", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace synthtest
