// An independent reader of SoundFont files, sf2text (package awesfx), must see in a written file the
// preset, the generators of every zone and the sample offsets that were written.
#include "lib/soundfont/sbk_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>
#include <regex>

using namespace testsupport;

namespace {

// Runs the dumper on the file and returns what it printed.
std::string Dump(const std::filesystem::path& program, const std::string& file,
                 const std::filesystem::path& out) {
    // A failing exit code is reported without stopping, so what the program did print is still
    // returned and appears in the messages of the later checks.
    EXPECT_EQ(RunProgram({program.string(), file}, out), 0) << program << " failed on " << file;
    const Bytes bytes = ReadBytes(out);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> AllMatches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        // Takes the first group and not the whole match, so a pattern passed in needs one.
        found.push_back((*it)[1]);
    }
    return found;
}

} // namespace

TEST(Sf2text, SeesThePresetGeneratorsAndSampleOffsetsWritten) {
    const auto sf2text = FindProgram("sf2text");
    if (!sf2text) {
        GTEST_SKIP() << "sf2text (package awesfx) is not installed: the independent check of written SBK "
                        "files is skipped";
    }
    ScratchFolder folder;
    std::vector<int16_t> frames;
    for (int i = 0; i < 100; ++i) {
        // Left counts up and right counts down, interleaved frame by frame, which gives 100 words
        // for each channel.
        frames.push_back(static_cast<int16_t>(i));
        frames.push_back(static_cast<int16_t>(-i));
    }
    const std::string wav = folder.File("STEREO.WAV");
    WriteBytes(wav, BuildWav({.sampleRate = 22050}, Pcm16(frames)));
    const std::string sbk = folder.File("OUT.SBK");
    // The table is shared by the whole process and is an input of WriteSbkFile. It is emptied
    // first so that the two entries below are the only ones set.
    soundfont::SetGeneratorTableEntry(-1, 0);
    soundfont::SetGeneratorTableEntry(8, 1000); // initial filter cutoff
    soundfont::SetGeneratorTableEntry(48, -5);  // initial attenuation
    ASSERT_EQ(soundfont::WriteSbkFile(sbk.c_str(), wav.c_str(), "STEREO.WAV", 4), 0);
    // Emptied again so that tests run later in the same process do not write these two values into
    // their files.
    soundfont::SetGeneratorTableEntry(-1, 0);

    const std::string dump = Dump(*sf2text, sbk, folder.Path() / "dump.txt");
    EXPECT_NE(dump.find("(SoundFont 1 0)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(0 \"STEREO.WAV\" (preset 0) (bank 0)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(instrument 0 \"Generated Instr.\")"), std::string::npos) << dump;

    // One match is one layer: the group takes the run of lines after "(layer" that begin with a
    // listed generator name, and ends at the first line that does not. A zone therefore comes out
    // as a single text that the checks below search.
    const auto zones = AllMatches(
        dump,
        std::regex(
            R"(\(layer((?:\s+\((?:initialFilterFc|initAtten|keyRange|panEffectsSend|samplePitch|sampleId)[^\n]*)+))"));
    ASSERT_EQ(zones.size(), 2u) << dump;
    for (size_t zone = 0; zone < zones.size(); ++zone) {
        const std::string& text = zones[zone];
        EXPECT_NE(text.find("(initialFilterFc 1000"), std::string::npos) << text;
        EXPECT_NE(text.find("(initAtten -5"), std::string::npos) << text;
        EXPECT_NE(text.find("(12 119)"), std::string::npos) << text;
        // Each channel has its own zone: the first, with sample 0, is panned to 0 and the second,
        // with sample 1, to 127.
        EXPECT_NE(text.find(zone == 0 ? "(panEffectsSend 0 " : "(panEffectsSend 127 "), std::string::npos)
            << text;
        EXPECT_NE(text.find("(samplePitch 7200"), std::string::npos) << text;
        EXPECT_NE(text.find("(sampleId " + std::to_string(zone)), std::string::npos) << text;
    }
    // 100 words left, 16 silent words, 100 words right: offsets in hexadecimal words.
    EXPECT_NE(dump.find("(0 \"Sample 1\" (0x0 0x64) (0x0 0x64))"), std::string::npos) << dump;
    // The right channel starts at 100 + 16 = 116, or 0x74, and ends at 216, or 0xd8. The second
    // pair is the loop, which covers the whole sample.
    EXPECT_NE(dump.find("(1 \"Sample 2\" (0x74 0xd8) (0x74 0xd8))"), std::string::npos) << dump;
}
