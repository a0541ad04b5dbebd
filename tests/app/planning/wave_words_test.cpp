// The words the planner expects of a WAV entry are the words the converter writes, at every rate
// and around the edges of its blocks of frames.
#include "lib/soundfont/wave_converter.h"
#include "lib/soundfont/wave_format.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(WaveWords, TheCountMatchesTheConverter) {
    const uint32_t frameCounts[] = {1, 2, 8191, 8192, 8193, 16385, 30001};
    const uint32_t rates[] = {44100, 22050, 11025};
    for (uint32_t frames : frameCounts) {
        const auto bytes = testsupport::BuildWav({.channels = 1, .sampleRate = 44100},
                                                 testsupport::Pcm16(std::vector<int16_t>(frames)));
        for (uint32_t rate : rates) {
            soundfont::MemorySource source(bytes);
            soundfont::RiffReader riff(source);
            const auto wave = soundfont::LocateWaveData(riff);
            ASSERT_TRUE(wave);
            soundfont::MemorySink sink;
            soundfont::MemorySource again(bytes);
            const uint32_t written = soundfont::ConvertWaveSamples(sink, again, rate, soundfont::ChannelChoice::Mono);
            EXPECT_EQ(soundfont::ConvertedWordsPerChannel(*wave, rate), written / 2)
                << frames << " frames at " << rate;
        }
    }
}

} // namespace
