// The card's synthesizer plays what the card holds: measured in sound rendered offline.
#include "lib/exports/talmiron.h"
#include "lib/soundfont/format/sf2_image.h"
#include "lib/soundfont/generator_table.h"
#include "lib/soundfont/sbk_files.h"
#include "tests/card/card_synth_fixture.h"
#include "tests/support/compressed_font_builder.h"
#include "tests/support/wav_builder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace cardtest {
namespace {

constexpr const char* kSystemGm = "/usr/share/sounds/sf2/default-GM.sf2";
// Below this a note is silence (what is left of an earlier note's reverb); a played note is far above.
constexpr double kSilence = 1e-6;
constexpr double kSound = 1.0;

class CardSynthTest : public SynthTest {
protected:
    // A WAV file of a sine turned into a one-preset SBK file, as the upload of a WAV entry does.
    std::string WavInstrument(const std::string& name, double hertz, uint32_t rate = 44100,
                              int16_t mode = 1) {
        const uint32_t frames = rate; // one second
        std::vector<int16_t> samples(frames);
        for (uint32_t i = 0; i < frames; ++i) {
            samples[i] = static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * hertz * i / rate));
        }
        testsupport::WriteBytes(
            home.Root() / (name + ".WAV"),
            testsupport::BuildWav({.channels = 1, .sampleRate = rate}, testsupport::Pcm16(samples)));
        const std::string sbk = (home.Root() / (name + ".SBK")).string();
        soundfont::SetGeneratorTableEntry(-1, 0);
        EXPECT_EQ(
            soundfont::WriteSbkFile(sbk.c_str(), (home.Root() / (name + ".WAV")).c_str(), name.c_str(), mode),
            0);
        return "C:\\" + name + ".SBK";
    }

    // The pitch of a key held for half a second, measured after its attack.
    double PitchOf(int channel, int key) {
        NoteOn(channel, key);
        Render(0.05);
        const double hertz = Frequency(Render(0.4));
        NoteOff(channel, key);
        Render(0.5);
        return hertz;
    }

    double EnergyOf(int channel, int key) {
        NoteOn(channel, key);
        const double energy = Energy(Render(0.3));
        NoteOff(channel, key);
        Render(0.5);
        return energy;
    }
};

TEST_F(CardSynthTest, AWavInstrumentInBank1PlaysItsPitchAtTheRootKeyAndAnOctaveAbove) {
    ASSERT_EQ(model->LoadInstrument(1, 0, WavInstrument("SINE440", 440.0), 0), card::kSuccess);
    synth->Flush();
    Select(0, 1, 0);
    EXPECT_NEAR(PitchOf(0, 60), 440.0, 2.0);
    EXPECT_NEAR(PitchOf(0, 72), 880.0, 4.0);
}

TEST_F(CardSynthTest, AWavConvertedAt22kHzKeepsItsPitch) {
    ASSERT_EQ(model->LoadInstrument(1, 0, WavInstrument("SINE22", 440.0, 22050, 5), 0), card::kSuccess);
    synth->Flush();
    Select(0, 1, 0);
    EXPECT_NEAR(PitchOf(0, 60), 440.0, 2.0);
}

TEST_F(CardSynthTest, AnUploadedBankPlaysAndFallsSilentWhenCleared) {
    const auto sbk = WriteSbk(
        testsupport::SbkBuilder().AddSoundingPreset("Tone", 0, 0, testsupport::SineCycles(44100, 0.01)),
        "TONE.SBK");
    Select(0, 2, 0);
    EXPECT_LT(EnergyOf(0, 60), kSilence) << "nothing plays before the upload";
    ASSERT_EQ(model->LoadBank(2, sbk), card::kSuccess);
    synth->Flush();
    EXPECT_GT(EnergyOf(0, 60), kSound) << "the bank plays at the next note, without a new program change";
    ASSERT_EQ(model->ClearBank(2), card::kSuccess);
    synth->Flush();
    EXPECT_LT(EnergyOf(0, 60), kSilence);
}

TEST_F(CardSynthTest, BankSelectAndProgramChangePickTheSlot) {
    ASSERT_EQ(model->LoadInstrument(3, 10, WavInstrument("LOW", 220.0), 0), card::kSuccess);
    ASSERT_EQ(model->LoadInstrument(3, 11, WavInstrument("HIGH", 330.0), 0), card::kSuccess);
    synth->Flush();
    const struct {
        int bank, program;
        double hertz;
    } cases[] = {{3, 11, 330.0}, {3, 10, 220.0}, {3, 11, 330.0}};
    for (const auto& each : cases) {
        Select(4, each.bank, each.program);
        EXPECT_NEAR(PitchOf(4, 60), each.hertz, 2.0) << "bank " << each.bank << " program " << each.program;
    }
    Select(4, 4, 11);
    EXPECT_LT(EnergyOf(4, 60), kSilence) << "an empty bank plays nothing";
}

// TimGM6mb holds its drum kits in bank 128 under the programs of its bank 0 instruments: each slot
// plays the preset its source number names, not the first preset of that program.
TEST_F(CardSynthTest, SlotsOfTheSameProgramFromTwoBanksPlayTheirOwnPresets) {
    constexpr const char* kTimGm = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    if (!std::filesystem::exists(kTimGm)) {
        GTEST_SKIP() << kTimGm << " is not installed (package timgm6mb-soundfont)";
    }
    const struct {
        int slot;
        int16_t source;
        const char* name;
    } slots[] = {{0, 0, "Piano 1"},
                 {1, AWE_SOURCE_NUMBER(128, 0), "Standard"},
                 {2, 8, "Celesta"},
                 {3, AWE_SOURCE_NUMBER(128, 8), "Room"}};
    for (const auto& each : slots) {
        ASSERT_EQ(model->LoadInstrument(1, each.slot, kTimGm, each.source), card::kSuccess) << each.name;
        EXPECT_EQ(model->InstrumentName(1, each.slot).value_or(""), each.name);
    }
    synth->Flush();
    // The fundamental of a key held for half a second, after its attack.
    const auto pitchOf = [this](int key) {
        NoteOn(0, key);
        Render(0.05);
        const double hertz = testsupport::Pitch(Render(0.4), kRate);
        NoteOff(0, key);
        Render(0.5);
        return hertz;
    };
    const double middleC = 261.6;
    Select(0, 1, 0);
    EXPECT_NEAR(pitchOf(60), middleC, middleC * 0.02) << "the piano plays middle C";
    for (int kit : {1, 3}) {
        Select(0, 1, kit);
        EXPECT_GT(EnergyOf(0, 60), 1000 * kSilence) << "the kit in slot " << kit << " sounds";
        EXPECT_GT(std::abs(pitchOf(60) - middleC), middleC * 0.05)
            << "slot " << kit << " plays the kit, not the piano";
    }
}

// FluidSynth alone decodes compressed samples: a slot or a bank loaded from an SF3 file plays them,
// also when the card restarts (and not what the slot held before).
TEST_F(CardSynthTest, ACompressedSoundFontPlaysInASlotAndAsABank) {
    const auto before = WriteSbk(
        testsupport::SbkBuilder().AddSoundingPreset("Tone", 0, 0, testsupport::SineCycles(44100, 0.02)),
        "BEFORE.SBK");
    ASSERT_EQ(model->LoadInstrument(1, 3, before, 0), card::kSuccess);
    synth->Flush();
    testsupport::WriteBytes(home.Root() / "TONE.SF3", testsupport::CompressedSoundFont(441.0).bytes);
    ASSERT_EQ(model->LoadInstrument(1, 3, "C:\\TONE.SF3", 0), card::kSuccess);
    ASSERT_EQ(model->LoadBank(2, "C:\\TONE.SF3"), card::kSuccess);
    synth->Flush();
    Select(0, 1, 3);
    EXPECT_NEAR(PitchOf(0, 60), 441.0, 2.0) << "the slot";
    Select(0, 2, 0);
    EXPECT_NEAR(PitchOf(0, 60), 441.0, 2.0) << "the bank";
    synth.reset();
    model = Restart();
    StartSynth();
    Select(0, 1, 3);
    EXPECT_NEAR(PitchOf(0, 60), 441.0, 2.0) << "the slot after a restart";
}

// A compressed font is decoded whole for a slot: slots from one file share that one font, which goes
// with the last of them.
TEST_F(CardSynthTest, SlotsFromOneCompressedSoundFontShareItsFont) {
    testsupport::WriteBytes(home.Root() / "TONE.SF3", testsupport::CompressedSoundFont(441.0).bytes);
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_EQ(model->LoadInstrument(1, slot, "C:\\TONE.SF3", 0), card::kSuccess);
    }
    synth->Flush();
    EXPECT_EQ(synth->Engine().FontCount(), 1);
    ASSERT_EQ(model->ClearBank(1), card::kSuccess);
    synth->Flush();
    EXPECT_EQ(synth->Engine().FontCount(), 0);
    testsupport::WriteBytes(home.Root() / "TONE.SF3", testsupport::CompressedSoundFont(882.0).bytes);
    ASSERT_EQ(model->LoadInstrument(1, 0, "C:\\TONE.SF3", 0), card::kSuccess);
    synth->Flush();
    Select(0, 1, 0);
    EXPECT_NEAR(PitchOf(0, 60), 882.0, 4.0) << "a changed file is loaded anew";
}

TEST_F(CardSynthTest, APresetOfDebiansCompressedGeneralMidiFontSounds) {
    constexpr const char* kMuseScore = "/usr/share/sounds/sf3/MuseScore_General.sf3";
    if (!std::filesystem::exists(kMuseScore)) {
        GTEST_SKIP() << kMuseScore << " is not installed (package musescore-general-soundfont-small)";
    }
    // Presets that fit the default memory decoded (its grand piano decodes to 100 MB).
    ASSERT_EQ(model->LoadInstrument(1, 0, kMuseScore, 42), card::kSuccess) << "Cello";
    ASSERT_EQ(model->LoadInstrument(1, 1, kMuseScore, AWE_SOURCE_NUMBER(8, 5)), card::kSuccess)
        << "Detuned FM EP";
    synth->Flush();
    for (int slot : {0, 1}) {
        Select(0, 1, slot);
        EXPECT_GT(EnergyOf(0, 60), kSound) << "slot " << slot;
    }
}

TEST_F(CardSynthTest, AnSf2BankIsTakenLikeAnSbkBank) {
    const auto sbk = testsupport::SbkBuilder()
                         .SetInfo("INAM", "Tones")
                         .AddSoundingPreset("Tone", 0, 0, testsupport::SineCycles(44100, 0.01))
                         .Build();
    soundfont::MemorySource source(sbk);
    soundfont::SoundFontBank bank;
    ASSERT_EQ(soundfont::ReadSoundFontBank(source, bank), soundfont::SbkResult::Ok);
    const auto sf2 = soundfont::BuildSf2Image(source, bank);
    ASSERT_TRUE(sf2.has_value());
    testsupport::WriteBytes(home.Root() / "TONES.SF2", sf2->bytes);
    ASSERT_EQ(model->LoadBank(5, "C:\\TONES.SF2"), card::kSuccess);
    EXPECT_EQ(model->BankName(5).value_or(""), "Tones");
    EXPECT_EQ(model->InstrumentName(5, 0).value_or(""), "Tone");
    synth->Flush();
    Select(0, 5, 0);
    EXPECT_NEAR(PitchOf(0, 60), 441.0, 2.0);
}

// A bank's samples reach the engine after the upload returned (on the worker, read from the file
// the card took): a file removed or replaced by another right after the upload still plays what was
// uploaded, as samples in the card's memory do. SBK and SF2 alike.
TEST_F(CardSynthTest, ABankFileRemovedOrReplacedRightAfterTheUploadPlaysWhatWasUploaded) {
    const auto tones = testsupport::SbkBuilder()
                           .AddSoundingPreset("Tone", 0, 0, testsupport::SineCycles(44100, 0.01))
                           .Build();
    soundfont::MemorySource source(tones);
    soundfont::SoundFontBank bank;
    ASSERT_EQ(soundfont::ReadSoundFontBank(source, bank), soundfont::SbkResult::Ok);
    const auto sf2 = soundfont::BuildSf2Image(source, bank);
    ASSERT_TRUE(sf2.has_value());
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        bool replaced;
    } cases[] = {{"GONE.SBK", tones, false}, {"GONE.SF2", sf2->bytes, false},
                 {"SWAP.SBK", tones, true},  {"SWAP.SF2", sf2->bytes, true}};
    // A large bank ahead of each one keeps the worker busy while the file goes.
    const auto large = WriteSbk(
        testsupport::SbkBuilder().AddSoundingPreset("Large", 0, 0, testsupport::SineCycles(700000, 0.01)),
        "LARGE.SBK");
    int bankNumber = 1;
    for (const auto& each : cases) {
        const auto file = home.Root() / each.name;
        testsupport::WriteBytes(file, each.bytes);
        ASSERT_EQ(model->LoadBank(100, large), card::kSuccess);
        ASSERT_EQ(model->LoadBank(bankNumber, std::string("C:\\") + each.name), card::kSuccess) << each.name;
        std::filesystem::remove(file);
        if (each.replaced) { // another file under the name: silence where the samples were
            testsupport::WriteBytes(file, std::vector<uint8_t>(each.bytes.size(), 0));
        }
        synth->Flush();
        Select(0, bankNumber, 0);
        EXPECT_NEAR(PitchOf(0, 60), 441.0, 2.0) << each.name;
        ++bankNumber;
    }
}

TEST_F(CardSynthTest, ARestartedCardPlaysWhatItHeld) {
    const auto sbk = WriteSbk(
        testsupport::SbkBuilder().AddSoundingPreset("Tone", 5, 0, testsupport::SineCycles(44100, 0.01)),
        "TONE.SBK");
    ASSERT_EQ(model->LoadInstrument(7, 1, sbk, 5), card::kSuccess);
    synth.reset();
    model = Restart();
    StartSynth();
    Select(0, 7, 1);
    EXPECT_NEAR(PitchOf(0, 60), 441.0, 2.0);
}

TEST_F(CardSynthTest, ARestartedCardPlaysAWavEntryWhoseTemporaryFileIsGone) {
    const std::string temporary = WavInstrument("TEMP", 440.0);
    ASSERT_EQ(model->LoadInstrument(2, 9, temporary, 0), card::kSuccess);
    synth->Flush();
    std::filesystem::remove(home.Root() / "TEMP.SBK"); // as the upload deletes TEMP.TMP
    synth.reset();
    model = Restart();
    StartSynth();
    Select(0, 2, 9);
    EXPECT_NEAR(PitchOf(0, 60), 440.0, 2.0);
    ASSERT_EQ(model->ClearInstrument(2, 9), card::kSuccess);
    synth->Flush();
    EXPECT_FALSE(std::filesystem::exists(home.Windows() / card::kSampleStoreFolder / "B002S009.SF2"))
        << "a cleared slot keeps nothing";
}

TEST_F(CardSynthTest, ASlotWhoseSamplesCannotBeKeptPlaysAndSaysSo) {
    synth.reset();
    std::filesystem::create_directories(home.Windows());
    testsupport::WriteBytes(home.Windows() / card::kSampleStoreFolder, {'x'}); // a file where the store goes
    StartSynth();
    ASSERT_EQ(model->LoadInstrument(2, 9, WavInstrument("TEMP", 440.0), 0), card::kSuccess);
    synth->Flush();
    Select(0, 2, 9);
    EXPECT_NEAR(PitchOf(0, 60), 440.0, 2.0);
    const std::vector<std::string> status = synth->Status();
    ASSERT_EQ(status.size(), 4u);
    EXPECT_NE(status[3].find("Bank 2 slot 9 plays, but its samples could not be kept in"), std::string::npos)
        << status[3];
    EXPECT_NE(status[3].find("B002S009.SF2"), std::string::npos) << status[3];
}

TEST_F(CardSynthTest, ReverbTypeChangesTheTail) {
    ASSERT_EQ(model->LoadInstrument(1, 0, WavInstrument("SINE440", 440.0), 0), card::kSuccess);
    synth->Flush();
    Select(0, 1, 0);
    synth->Send(0x7F5BB0); // reverb send full
    const auto tail = [this](uint16_t reverb) {
        EXPECT_EQ(model->SetEffectTypes(reverb, 0), card::kSuccess);
        synth->Flush();
        Render(1.0); // the last tail dies away
        NoteOn(0, 60);
        Render(0.3);
        NoteOff(0, 60);
        Render(0.05); // the note's own release
        return Energy(Render(1.0));
    };
    const double room = tail(0);
    const double hall = tail(4);
    EXPECT_GT(room, 0.0);
    EXPECT_GT(hall, 2 * room) << "Hall 2 rings on longer than Room 1";
}

TEST_F(CardSynthTest, Bank0PlaysTheSystemGeneralMidiPiano) {
    if (!std::filesystem::exists(kSystemGm)) {
        GTEST_SKIP() << kSystemGm << " is not installed (package timgm6mb-soundfont)";
    }
    synth.reset();
    home.SetEnvironment("KESTRAVO_GM_SOUNDFONT", kSystemGm);
    StartSynth();
    EXPECT_NE(model->InstrumentName(0, 0).value_or("").find("Piano"), std::string::npos);
    Select(0, 0, 0);
    EXPECT_GT(EnergyOf(0, 60), kSound);
    EXPECT_GT(EnergyOf(9, 38), kSound) << "the drum channel plays the standard kit";
    EXPECT_NE(synth->Status()[0].find("system General MIDI SoundFont"), std::string::npos)
        << synth->Status()[0];
}

TEST_F(CardSynthTest, AnEmulationWithoutItsFileFallsBackToTheGeneralMidiBankAndSaysSo) {
    SetSbwin("GM", WriteSbk(testsupport::SbkBuilder()
                                .SetInfo("INAM", "My GM")
                                .AddSoundingPreset("Piano", 0, 0, testsupport::SineCycles(44100, 0.01)),
                            "GM.SBK"));
    SetSbwin("GS", "C:\\GONE.SBK");
    ASSERT_EQ(model->SelectEmulation(1), card::kSuccess);
    synth->Flush();
    EXPECT_EQ(model->BankName(0).value_or(""), "My GM");
    Select(0, 0, 0);
    EXPECT_NEAR(PitchOf(0, 60), 441.0, 2.0);
    EXPECT_EQ(synth->Status()[0],
              "Bank 0 (General Sound): the General MIDI bank C:\\GM.SBK, since C:\\GONE.SBK is missing");
}

TEST_F(CardSynthTest, DamagedSamplesPlaySilenceAndTheRestOfTheBankPlays) {
    testsupport::Bytes sbk = testsupport::SbkBuilder()
                                 .AddSoundingPreset("Broken", 0, 0, testsupport::SineCycles(1000, 0.01))
                                 .AddSoundingPreset("Whole", 1, 0, testsupport::SineCycles(44100, 0.01))
                                 .Build();
    const std::string id = "shdr";
    const auto shdr =
        static_cast<size_t>(std::search(sbk.begin(), sbk.end(), id.begin(), id.end()) - sbk.begin()) + 8;
    sbk[shdr + 4] = sbk[shdr + 5] = sbk[shdr + 6] = sbk[shdr + 7] =
        0xFF; // the first sample ends 4 G words on
    testsupport::WriteBytes(home.Root() / "DAMAGED.SBK", sbk);
    ASSERT_EQ(model->LoadBank(6, "C:\\DAMAGED.SBK"), card::kSuccess);
    synth->Flush();
    Select(0, 6, 0);
    EXPECT_LT(EnergyOf(0, 60), kSilence);
    Select(0, 6, 1);
    EXPECT_NEAR(PitchOf(0, 60), 441.0, 2.0);
}

TEST_F(CardSynthTest, WithoutAnyGeneralMidiSoundFontBank0IsEmptyAndSaysWhy) {
    Select(0, 0, 0);
    EXPECT_LT(EnergyOf(0, 60), kSilence);
    EXPECT_NE(synth->Status()[0].find("is empty"), std::string::npos) << synth->Status()[0];
    EXPECT_EQ(synth->Status()[1], "Audio: none (Audio=none)");
}

// Uploads, refreshes and clears over and over: the engine holds the fonts of what the card holds
// now, never the ones replaced or cleared (each would keep its samples in memory for good).
TEST_F(CardSynthTest, UploadCyclesLeaveTheEngineOnlyTheFontsOfWhatTheCardHolds) {
    testsupport::SbkBuilder bank;
    for (uint16_t program = 0; program < 3; ++program) {
        bank.AddSoundingPreset("Preset " + std::to_string(program), program, 0, testsupport::SineCycles(4410, 0.01));
    }
    bank.WriteTo(home.Root() / "CYCLE.SBK");
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_EQ(model->LoadBank(1, "C:\\CYCLE.SBK"), card::kSuccess);
        for (int slot = 0; slot < 3; ++slot) {
            ASSERT_EQ(model->LoadInstrument(2, slot, "C:\\CYCLE.SBK", slot), card::kSuccess);
        }
        ASSERT_EQ(model->LoadBank(1, "C:\\CYCLE.SBK"), card::kSuccess); // a refresh
        synth->Flush();
        EXPECT_EQ(synth->Engine().FontCount(), 4) << "bank 1 and three slots, cycle " << cycle;
        ASSERT_EQ(model->ClearBank(1), card::kSuccess);
        ASSERT_EQ(model->ClearBank(2), card::kSuccess);
        synth->Flush();
        EXPECT_EQ(synth->Engine().FontCount(), 0) << "an empty card, cycle " << cycle;
    }
}

} // namespace
} // namespace cardtest
