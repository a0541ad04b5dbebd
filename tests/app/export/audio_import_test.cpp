// Audio files the card's converter does not take as they are, listed and converted through the real
// library: the browser's listing offers the conversion modes of their 16-bit copy, and the SBK file
// an upload (or the SoundFont 2 export) writes holds the sound at its pitch and the target rate.
#include "app/core/audio_import/wave_for_converter.h"
#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/bank/instrument_list.h"
#include "app/ui/wave_parameters/wave_conversion.h"
#include "lib/exports/talmiron.h"
#include "platform/paths.h"
#include "tests/support/audio_file_builder.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sound_measures.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sndfile.h>

namespace {

using namespace testsupport;

// The three entry points filled in here are the ones this file's tests go through: the listing and
// the upload both receive this table. A test that reaches a further library function has to add it
// here first.
kestravo::TalmironApi RealLibrary() {
    kestravo::TalmironApi api;
    api.AWETESTWAVEFILE = ::AWETESTWAVEFILE;
    api.AWESETGENTABLE = ::AWESETGENTABLE;
    api.AWEWRITESBK = ::AWEWRITESBK;
    return api;
}

// The sample words of an SBK file's "smpl" chunk, without the 16 closing silent words.
std::vector<float> SbkSample(const std::filesystem::path& sbk) {
    std::ifstream in(sbk, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The chunk is found by searching the bytes for its id, not by walking the RIFF structure, so
    // the text "smpl" must not occur earlier in the file, for example in a name.
    const size_t smpl = bytes.find("smpl");
    std::vector<float> words;
    if (smpl == std::string::npos || smpl + 8 > bytes.size()) {
        return words;
    }
    // The chunk size is stored low byte first, so the loop runs from the fourth byte down to the
    // first. The bytes 10 27 00 00 (hex) give 0x2710, that is 10000.
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) {
        size = size << 8 | static_cast<uint8_t>(bytes[smpl + 4 + static_cast<size_t>(i)]);
    }
    // The 16 closing words take 32 bytes. A chunk of 232 bytes therefore yields (232 - 32) / 2 =
    // 100 sample words. The file's own length caps the range if the size field claims more than is
    // there.
    const size_t end = std::min(bytes.size(), smpl + 8 + size) - 32;
    for (size_t at = smpl + 8; at + 2 <= end; at += 2) {
        // The cast to 16 bits restores the sign before scaling: the bytes 00 80 (hex) form 0x8000,
        // which becomes -32768 and then -1.0.
        words.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8) /
            32768.0f);
    }
    return words;
}

struct Case {
    const char* file;
    AudioFileSpec spec;
    bool converted; // a copy is made; otherwise the converter reads the file itself
    int modes;      // conversion modes offered
    int uploadMode; // the mode the entry is uploaded with
    int uploadRate; // its target rate
};

// In these rows the target rate follows from the mode divided by four: 0 to 3 go with 44100, 4 to
// 7 with 22050 and 8 to 11 with 11025, so mode 9 gives 9 / 4 = 2 and 11025. Rows with two or more
// channels expect four times the modes of a mono row at the same rate, 12 against 3 at 44100.
// Length and pitch keep the defaults of AudioFileSpec, and the checks read them from there.
const Case kCases[] = {
    {"SINE.FLAC", {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2}, true, 12, 0, 44100},
    {"Sine.aiff", {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 22050, 1}, true, 2, 5, 22050},
    {"SINE.OGG", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 2}, true, 12, 1, 44100},
    {"FLOAT.WAV", {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1}, true, 3, 1, 44100},
    {"EXTENSIBLE.WAV", {SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 44100, 2}, true, 12, 2, 44100},
    {"48K.WAV", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1}, true, 3, 1, 44100},
    {"96K24.WAV", {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 2}, true, 12, 4, 22050},
    {"QUAD.WAV", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 4}, true, 12, 3, 44100},
    {"16K.WAV", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16000, 1}, true, 2, 9, 11025},
    // Taken by the converter itself: its top 16 bits.
    {"24BIT.WAV", {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 1}, false, 3, 1, 44100},
    {"PLAIN.WAV", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2}, false, 8, 8, 11025},
};

class AudioImport : public ::testing::TestWithParam<Case> {};

TEST_P(AudioImport, IsListedByItsCopysModesAndUploadedAtItsPitch) {
    const Case& c = GetParam();
    ScratchFolder folder;
    const std::filesystem::path host = folder.Path() / c.file;
    ASSERT_TRUE(WriteAudioFile(host, c.spec));
    const std::string dos = platform::DosPathFor(host).value();
    // In spite of its name the function has to accept each extension of the table, such as .FLAC,
    // .aiff and .OGG, in either case.
    ASSERT_TRUE(kestravo::IsWavFile(dos));

    {
        // The inner block ends this object's life before the listing and the upload start, so both
        // have to manage with the original path alone.
        const kestravo::WaveForConverter wave(dos);
        EXPECT_EQ(wave.converted(), c.converted);
        if (c.converted) {
            const DecodedAudio copy = ReadAudioFile(platform::ResolveDosPath(wave.path()).value());
            EXPECT_EQ(copy.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
            // QUAD.WAV is the row where the limit matters: min(4, 2) expects a stereo copy of its
            // four channels.
            EXPECT_EQ(copy.channels, std::min(c.spec.channels, 2));
            // The length is measured at the copy's own rate, so the check holds whether or not the
            // copy was resampled.
            EXPECT_NEAR(static_cast<double>(copy.firstChannel.size()) / copy.rate, c.spec.seconds, 0.01);
        } else {
            EXPECT_EQ(wave.path(), dos);
        }
    }

    kestravo::StatusLine status;
    const kestravo::TalmironApi api = RealLibrary();
    const kestravo::InstrumentRecords records = kestravo::LoadInstrumentList(dos, api, status, 0);
    ASSERT_EQ(static_cast<int>(records.size()), c.modes);
    // The mode is looked up by its number, not by its position in the list, because a list of 2
    // modes can still contain mode 9.
    const auto offered =
        std::find_if(records.begin(), records.end(),
                     [&](const kestravo::InstrumentRecord& r) { return r.number == c.uploadMode; });
    ASSERT_NE(offered, records.end());
    EXPECT_EQ(offered->file, dos); // the entry's source stays the original file

    const kestravo::WaveParameterSets sets;
    const kestravo::SoundFontParameterTable table;
    kestravo::WaveConversion conversion(sets, table, api, status);
    const std::string entry = kestravo::BankEntry::Make(1, 0, dos, offered->name, c.uploadMode).text();
    const std::filesystem::path sbk = folder.Path() / "OUT.SBK";
    // The same file is addressed in two ways, as a DOS path for the library and as a host path for
    // SbkSample. If nothing is written, SbkSample returns no words and the length check below
    // fails.
    conversion.WriteWaveSbk(entry, platform::DosPathFor(folder.Path()).value() + "\\OUT.SBK");
    const std::vector<float> sample = SbkSample(sbk);
    // Modes divisible by four keep both channels and so store twice the words: mode 0 at 44100
    // needs 88200 words for each second of sound, mode 1 needs 44100.
    EXPECT_NEAR(static_cast<double>(sample.size()) / c.uploadRate,
                c.spec.seconds * (c.uploadMode % 4 == 0 ? 2 : 1), 0.02);
    // The window is half the target rate in words, that is half a second: 11025 / 2 = 5512. The
    // minimum keeps the end iterator inside a shorter sample.
    const std::vector<float> firstSecond(sample.begin(),
                                         sample.begin() + std::min<size_t>(sample.size(), c.uploadRate / 2));
    // This catches a sound stored without resampling: 48000 Hz material labelled 44100 would
    // measure at about 0.92 of its pitch, far outside 2 Hz.
    EXPECT_NEAR(Pitch(firstSecond, c.uploadRate), c.spec.hertz, 2.0);
}

// GoogleTest allows letters, digits and underscores in these names, hence SINE_FLAC for SINE.FLAC.
// The extension must stay in, as SINE.FLAC and SINE.OGG would otherwise collide.
INSTANTIATE_TEST_SUITE_P(Files, AudioImport, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

TEST(AudioImport, AFileNoLibraryReadsListsNothingAndNamesNoCopy) {
    ScratchFolder folder;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is opened for reading.
    std::ofstream(folder.Path() / "NOISE.FLAC", std::ios::binary) << "not audio at all";
    const std::string dos = platform::DosPathFor(folder.Path() / "NOISE.FLAC").value();
    // An empty path is how a failed conversion shows itself; the listing answers the same file
    // with an empty list.
    EXPECT_EQ(kestravo::WaveForConverter(dos).path(), "");
    kestravo::StatusLine status;
    EXPECT_TRUE(kestravo::LoadInstrumentList(dos, RealLibrary(), status, 0).empty());
}

} // namespace
