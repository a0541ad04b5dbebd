// The card as the user hears it: the program started with the card's sound recorded into a WAV file
// (SBWIN.INI "AWE32" "Audio=file:..."), a bank with a WAV entry uploaded from the bank list's popup
// menu, a key of the keyboard window pressed at once (the card plays a note sent after an upload
// returned with what was uploaded), released once the recording holds enough of it, and the program
// closed. The recording holds the note at the pitch of the uploaded file, of whatever format.
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/unattended_run.h"
#include "tests/support/audio_file_builder.h"
#include "tests/support/wav_builder.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sndfile.h>

namespace {

constexpr int kRate = 44100;

std::vector<int16_t> Sine(int frames, double hertz) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(12000 * std::sin(2 * M_PI * hertz * i / kRate));
    return samples;
}

// The left channel of a 16-bit stereo WAV file; empty when it is none.
std::vector<int16_t> LeftChannel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     bytes[at + 3] << 24);
    };
    std::vector<int16_t> left;
    for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4) + (u32(at + 4) & 1)) {
        if (std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4) !=
            "data")
            continue;
        const size_t end = std::min<size_t>(bytes.size(), at + 8 + u32(at + 4));
        for (size_t frame = at + 8; frame + 4 <= end; frame += 4)
            left.push_back(static_cast<int16_t>(bytes[frame] | bytes[frame + 1] << 8));
        break;
    }
    return left;
}

// The frames of the left channel recorded since the first loud one, while the recording is being
// written (its sizes are not final yet).
size_t FramesSinceSound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t data = bytes.find("data");
    if (data == std::string::npos)
        return 0;
    for (size_t frame = data + 8; frame + 4 <= bytes.size(); frame += 4) {
        const auto left = static_cast<int16_t>(static_cast<uint8_t>(bytes[frame]) |
                                               static_cast<uint8_t>(bytes[frame + 1]) << 8);
        if (std::abs(left) >= 2000)
            return (bytes.size() - frame) / 4;
    }
    return 0;
}

// From the rising zero crossings of the loud part of the sound.
double Pitch(const std::vector<int16_t>& sound) {
    size_t first = 0;
    while (first < sound.size() && std::abs(sound[first]) < 2000)
        ++first;
    first += kRate / 20; // past the attack
    const size_t last = std::min(sound.size(), first + kRate / 4);
    double begin = -1, end = -1;
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i) {
        if (sound[i - 1] < 0 && sound[i] >= 0) {
            const double at = static_cast<double>(i - 1) + sound[i - 1] / double(sound[i - 1] - sound[i]);
            begin = begin < 0 ? at : begin;
            end = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0 : (crossings - 1) * kRate / (end - begin);
}

class SilentPrompts : public kestravo::ui::UnattendedPrompts {
public:
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// The uploaded file: a plain 16-bit WAV file, and files the card's converter takes only through a
// 16-bit copy made at upload (a 48 kHz FLAC file) or reads itself (24-bit WAV).
struct SoundCase {
    const char* file;
    int format; // 0: built as a plain 16-bit WAV file
    int rate;
};
const SoundCase kSoundCases[] = {
    {"A440.WAV", 0, kRate},
    {"A440.FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000},
    {"A440_24.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_24, kRate},
};

void PrintTo(const SoundCase& c, std::ostream* out) {
    *out << c.file;
}

class ProgramSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(ProgramSound, AKeyOfTheKeyboardWindowIsRecordedAtThePitchOfTheUploadedFile) {
    const SoundCase& c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(kestravo::ui::PrepareUnattendedHome(home.path()), QString());
    const QDir root(home.path());
    ASSERT_TRUE(root.mkpath("SND"));
    const std::string file = root.filePath(QString("SND/") + c.file).toStdString();
    if (c.format == 0) {
        testsupport::WriteBytes(file, testsupport::BuildWav({.channels = 1, .sampleRate = kRate},
                                                            testsupport::Pcm16(Sine(2 * kRate, 440))));
    } else {
        ASSERT_TRUE(testsupport::WriteAudioFile(
            file, {.format = c.format, .rate = c.rate, .channels = 1, .seconds = 2.0, .hertz = 440.0}));
    }
    std::ofstream(root.filePath("SND/SONG.AWB").toStdString(), std::ios::binary)
        << "[AWE]\r\nBank=1\r\n[Instrument-List]\r\n"
           "Instrument1=000:001 - C:\\SND\\"
        << c.file << "/44 KHz - Mono [001]\r\n";
    const std::string recording = root.filePath("CARD.WAV").toStdString();
    std::ofstream(root.filePath("windows/SBWIN.INI").toStdString(), std::ios::binary)
        << "[AWE32]\r\nAudio=file:" << recording << "\r\n";
    qputenv("KESTRAVO_GM_SOUNDFONT", "/usr/share/sounds/sf2/TimGM6mb.sf2"); // bank 0, which loads meanwhile

    SilentPrompts prompts;
    {
        kestravo::ui::ProgramSession session(prompts);
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.Start({root.filePath("SND/SONG.AWB")}));
        ASSERT_TRUE(kestravo::ui::WaitForFirstActivation(session.window(), 10000));
        kestravo::ui::MainWindow& window = session.window();
        QAction* upload = window.findChild<QAction*>("poplstBank(0)");
        ASSERT_NE(upload, nullptr);
        window.RecomputeMenuStates();
        upload->trigger();
        ASSERT_TRUE(prompts.shown.empty()) << prompts.shown.front();

        window.keyboard().OpenKeyboard();
        window.keyboard().SelectKeyboardInstrument(0, 1);
        ASSERT_NE(window.keyboardForm(), nullptr);
        auto* middleC = window.keyboardForm()->findChild<QWidget*>("btKey(0)"); // the root key, note 60
        ASSERT_NE(middleC, nullptr);
        QTest::mousePress(middleC, Qt::LeftButton);
        // Past the attack and a quarter second of the note, as Pitch measures it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return FramesSinceSound(recording) >= kRate / 2; }, 30000));
        QTest::mouseRelease(middleC, Qt::LeftButton);
        EXPECT_TRUE(window.close());
    } // the program ends: the card completes its recording

    const std::vector<int16_t> left = LeftChannel(recording);
    ASSERT_GE(left.size(), static_cast<size_t>(kRate / 2)) << "the note's half second recorded";
    EXPECT_NEAR(Pitch(left), 440.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramSound, ::testing::ValuesIn(kSoundCases), [](const auto& info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

} // namespace
