// Where the card's sound goes: SBWIN.INI "Audio" read, and a device that is not there answered with
// a clear status instead of a hang.
#include "card/synth/audio_output.h"
#include "card/synth/synth_engine.h"
#include "tests/lib/manager/temporary_home.h"

#include <gtest/gtest.h>

namespace {

using card::synth::AudioSetting;
using Kind = card::synth::AudioSetting::Kind;

TEST(AudioSettingTest, KeywordsDriversAndFiles) {
    const struct {
        const char* text;
        Kind kind;
        const char* driver;
        const char* file;
    } cases[] = {
        {"", Kind::Auto, "", ""},
        {" AUTO ", Kind::Auto, "", ""},
        {"None", Kind::None, "", ""},
        {"ALSA", Kind::Driver, "alsa", ""},
        {"\tJack\t", Kind::Driver, "jack", ""},
        {"file:C:\\Rec\\Card.wav", Kind::File, "", "C:\\Rec\\Card.wav"},
        {"FILE: /tmp/Card.wav ", Kind::File, "", "/tmp/Card.wav"},
    };
    for (const auto& each : cases) {
        const AudioSetting setting = card::synth::ParseAudioSetting(each.text);
        EXPECT_EQ(setting.kind, each.kind) << each.text;
        EXPECT_EQ(setting.driver, each.driver) << each.text;
        EXPECT_EQ(setting.file, each.file) << each.text;
    }
}

TEST(AudioOutputTest, WhatCannotPlaySaysWhy) {
    synthtest::TemporaryHome home;
    card::synth::SynthEngine engine;
    const struct {
        const char* text;
        const char* status; // the start of the status line
    } cases[] = {
        {"none", "Audio: none (Audio=none)"},
        {"nosuchdriver", "Audio: none, driver \"nosuchdriver\": not available in this FluidSynth"},
        {"file:/no/such/folder/card.wav", "Audio: none, cannot record into /no/such/folder/card.wav"},
        {"file:", "Audio: none, no file to record into"},
    };
    for (const auto& each : cases) {
        const card::synth::AudioOutput output(engine, card::synth::ParseAudioSetting(each.text));
        EXPECT_FALSE(output.Running()) << each.text;
        EXPECT_EQ(output.Status().rfind(each.status, 0), 0u) << each.text << ": " << output.Status();
    }
}

TEST(AudioOutputTest, RecordingGoesToTheFileNamed) {
    synthtest::TemporaryHome home;
    card::synth::SynthEngine engine;
    const std::string file = home.File("CARD.WAV");
    {
        const card::synth::AudioOutput output(engine, card::synth::ParseAudioSetting("file:" + file));
        EXPECT_TRUE(output.Running());
        EXPECT_EQ(output.Driver(), "file");
        EXPECT_EQ(output.Status(), "Audio: recording into " + file);
    }
    EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace
