/*
 * Drives a sound card model through the calls a client makes and checks the outcome from outside.
 * A typical test writes a small font file, loads it whole into a bank or one preset into a slot,
 * then compares the result code, the names and the used words. The state file is the shared
 * thread: changes are saved there, and Restart() gives a card that has to come back with the same
 * contents. Settings in SBWIN.INI supply the memory size and the emulation files of bank 0, so
 * tests set them before the calls that depend on them. The later parts cover samples shared
 * between slots and changes made to the files between two requests.
 */
#include "card/aweman/card_settings.h"
#include "lib/exports/talmiron.h"
#include "tests/card/card_fixture.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace cardtest {
namespace {

using card::kSuccess;
using testsupport::SbkBuilder;

constexpr uint32_t kGuard = 16; // silent words after each sample of a fixture
// Memory size when no usable DRAM setting exists: 2048 units of 512 words, 1,048,576 words. The
// DRAM cases further down use the same fallback.
constexpr uint32_t kTotal = 2048 * 512;

// The two presets differ in size, 1000 and 3000 words, so a word count alone tells which of them a
// slot holds. The builder is returned by value because the temporary that starts the chain ends
// with the return statement.
SbkBuilder Pianos() {
    return std::move(SbkBuilder()
                         .SetInfo("INAM", "Pianos")
                         .AddPreset("Grand", 0, 0, 1000)
                         .AddPreset("Upright", 1, 0, 3000));
}

TEST_F(CardTest, LoadedBankIsNamedFromTheFileAndTakesItsSampleData) {
    const std::string path = WriteSbk(Pianos(), "PIANOS.SBK");
    EXPECT_EQ(model->FreeWords(), kTotal);
    EXPECT_EQ(model->LoadBank(5, path), kSuccess);
    // Bank 5 is named from the INAM text inside the font, not from the file name PIANOS.SBK.
    EXPECT_EQ(model->BankName(5), "Pianos");
    EXPECT_EQ(model->InstrumentName(5, 0), "Grand");
    EXPECT_EQ(model->InstrumentName(5, 1), "Upright");
    // An empty slot answers with an empty string, while an empty bank (bank 6 below) has no name
    // value at all. The two must stay distinct, because an empty optional does not compare equal
    // to "".
    EXPECT_EQ(model->InstrumentName(5, 2), "");
    // A bank loaded whole pays for the file's entire sample data, silent words included: 1000 + 16
    // + 3000 + 16 = 4032.
    EXPECT_EQ(model->UsedWords(), 4000 + 2 * kGuard);
    EXPECT_EQ(model->FreeWords(), kTotal - 4000 - 2 * kGuard);
    EXPECT_EQ(model->BankName(6), std::nullopt);
}

TEST_F(CardTest, BankWithoutInfoNameIsNamedAfterItsFile) {
    EXPECT_EQ(
        model->LoadBank(2, WriteSbk(std::move(SbkBuilder().AddPreset("X", 0).WithoutInfo()), "PLAIN.SBK")),
        kSuccess);
    // With no INFO name to use, the bank takes the last part of the path, extension included.
    EXPECT_EQ(model->BankName(2), "PLAIN.SBK");
}

TEST_F(CardTest, SlotTakesOnePresetAndOnlyItsSamples) {
    const std::string path = WriteSbk(Pianos(), "PIANOS.SBK");
    // The slot number and the preset's number in the file are independent: slot 30 receives
    // program 1.
    EXPECT_EQ(model->LoadInstrument(7, 30, path, 1), kSuccess);
    EXPECT_EQ(model->InstrumentName(7, 30), "Upright");
    // A single slot is charged for the sample's own words, without the 16 silent words that a
    // whole bank load adds: 3000, not 3016.
    EXPECT_EQ(model->UsedWords(), 3000u);
    EXPECT_EQ(model->BankName(7), std::nullopt) << "a bank of single slots has no name";
    // Loading another preset into the same slot replaces it.
    EXPECT_EQ(model->LoadInstrument(7, 30, path, 0), kSuccess);
    EXPECT_EQ(model->InstrumentName(7, 30), "Grand");
    // The replaced preset's 3000 words are given back. Were they kept, the count would be 4000.
    EXPECT_EQ(model->UsedWords(), 1000u);
}

// A font of several banks under the same program numbers: the source number's bank byte chooses,
// and a plain program number takes the lowest bank, as every caller has always had it.
TEST_F(CardTest, ASlotTakesThePresetOfTheBankItsSourceNumberNames) {
    // Program 0 appears in banks 128, 8 and 0, in that order. A search that stopped at the first
    // match would answer "Standard" for a plain 0, so the expected "Piano 1" proves that the
    // lowest bank is chosen.
    const std::string path = WriteSbk(SbkBuilder()
                                          .AddPreset("Standard", 0, 128, 300)
                                          .AddPreset("Detuned", 0, 8, 200)
                                          .AddPreset("Piano 1", 0, 0, 100)
                                          .AddPreset("Room", 8, 128, 400)
                                          .AddPreset("Fifths", 9, 8, 500),
                                      "GM.SF2");
    struct Case {
        // Bank and program packed into one number; adding 256 moves it one bank up, as the case
        // for bank 1, program 8 does.
        int16_t source;
        card::CardResult result;
        const char* name;
        uint16_t bank; // what the slot plays
        uint16_t program;
    };
    const Case cases[] = {
        {0, kSuccess, "Piano 1", 0, 0},
        {AWE_SOURCE_NUMBER(128, 0), kSuccess, "Standard", 128, 0},
        {AWE_SOURCE_NUMBER(8, 0), kSuccess, "Detuned", 8, 0},
        {AWE_SOURCE_NUMBER(128, 8), kSuccess, "Room", 128, 8},
        {8, kSuccess, "Room", 128, 8}, // program 8 only in bank 128: the lowest bank that has it
        {9, kSuccess, "Fifths", 8, 9},
        {AWE_SOURCE_NUMBER(1, 0), card::kNoSuchPreset, "", 0, 0},
        {AWE_SOURCE_NUMBER(0, 8) + 256, card::kNoSuchPreset, "", 0, 0}, // bank 1, program 8
        {-1, card::kNoSuchPreset, "", 0, 0},
    };
    // The case's index is also its slot, so no case overwrites another, and the checks after the
    // restart can use slot 0 for "Piano 1" and slot 1 for "Standard".
    for (int slot = 0; slot < static_cast<int>(std::size(cases)); ++slot) {
        const Case& c = cases[slot];
        EXPECT_EQ(model->LoadInstrument(3, slot, path, c.source), c.result) << c.source;
        // This holds for refused loads too: the slot was empty before and must still answer with
        // an empty name.
        EXPECT_EQ(model->InstrumentName(3, slot), c.name) << c.source;
        const card::SlotSound sound = model->SoundOf(3, slot);
        // Refused cases carry zeros for bank and program merely to fill the table, so the sound is
        // compared just for the loads that succeed.
        if (c.result == kSuccess) {
            EXPECT_EQ(sound.from, card::SlotSound::From::OwnLoad) << c.source;
            EXPECT_EQ(sound.preset.bank, c.bank) << c.source;
            EXPECT_EQ(sound.preset.program, c.program) << c.source;
        }
    }
    // Each slot keeps its own preset after the card is switched off and on.
    model = Restart();
    // The model was replaced by the restarted card, so these answers come from the saved state.
    // The bank has to be saved along with the program, since program 0 alone would lead back to
    // bank 0.
    EXPECT_EQ(model->InstrumentName(3, 1), "Standard");
    EXPECT_EQ(model->SoundOf(3, 1).preset.bank, 128);
    EXPECT_EQ(model->SoundOf(3, 0).preset.bank, 0);
}

TEST_F(CardTest, LoadThatDoesNotFitFailsAndLeavesTheCardAsItWas) {
    SetSbwin("DRAM", "8"); // 4096 words
    const std::string small = WriteSbk(
        std::move(SbkBuilder().SetInfo("INAM", "Small").AddPreset("Flute", 73, 0, 2000)), "SMALL.SBK");
    const std::string big =
        WriteSbk(std::move(SbkBuilder().SetInfo("INAM", "Big").AddPreset("Choir", 52, 0, 5000)), "BIG.SBK");
    ASSERT_EQ(model->LoadBank(1, small), kSuccess);
    ASSERT_EQ(model->LoadInstrument(2, 5, small, 73), kSuccess);
    // The slot plays the sample the bank already holds, so the card should stand at 2000 + 16
    // words here.
    const auto usedBefore = model->UsedWords();
    const auto stateBefore = testsupport::ReadBytes(StateFile());

    // 5000 words exceed the whole 4096-word memory, so the load has to fail even where it would
    // replace something. The three attempts cover an occupied bank, an empty bank and an occupied
    // slot.
    EXPECT_EQ(model->LoadBank(1, big), card::kMemoryFull);
    EXPECT_EQ(model->LoadBank(3, big), card::kMemoryFull);
    EXPECT_EQ(model->LoadInstrument(2, 5, big, 52), card::kMemoryFull);
    EXPECT_EQ(model->UsedWords(), usedBefore);
    EXPECT_EQ(model->BankName(1), "Small");
    EXPECT_EQ(model->InstrumentName(2, 5), "Flute");
    EXPECT_EQ(model->BankName(3), std::nullopt);
    // Comparing the bytes catches a refused load that was written to the state file although the
    // running card was put back.
    EXPECT_EQ(testsupport::ReadBytes(StateFile()), stateBefore);

    // Room made by what the load replaces counts.
    EXPECT_EQ(model->ClearInstrument(2, 5), kSuccess);
    EXPECT_EQ(model->LoadBank(1, small), kSuccess);
}

TEST_F(CardTest, ClearingFreesTheMemoryAndTheNames) {
    const std::string path = WriteSbk(Pianos(), "PIANOS.SBK");
    model->LoadBank(4, path);
    model->LoadInstrument(4, 9, path, 0);
    // Clearing one slot of a bank loaded whole empties that slot alone; its neighbour "Grand"
    // stays.
    EXPECT_EQ(model->ClearInstrument(4, 1), kSuccess);
    EXPECT_EQ(model->InstrumentName(4, 1), "");
    EXPECT_EQ(model->InstrumentName(4, 0), "Grand");
    EXPECT_EQ(model->ClearBank(4), kSuccess);
    EXPECT_EQ(model->UsedWords(), 0u);
    EXPECT_EQ(model->InstrumentName(4, 0), "");
    // Slot 9 had been loaded on its own, after the bank. Clearing the bank takes such slots along
    // with the bank's own presets.
    EXPECT_EQ(model->InstrumentName(4, 9), "");
    EXPECT_EQ(model->BankName(4), std::nullopt);
    EXPECT_EQ(model->ClearBank(4), kSuccess) << "clearing an empty bank is no failure";
}

TEST_F(CardTest, RefreshOfABankTakesTheFileAsItIsNow) {
    const std::string path = WriteSbk(Pianos(), "BANK.SBK");
    ASSERT_EQ(model->LoadBank(2, path), kSuccess);
    // The same file name gives the same path, so the load below reads new contents through the
    // path recorded earlier.
    WriteSbk(SbkBuilder().SetInfo("INAM", "Organs").AddPreset("Church", 19, 0, 500), "BANK.SBK");
    // What a refresh sends: clear, then load the recorded file.
    EXPECT_EQ(model->ClearBank(2), kSuccess);
    EXPECT_EQ(model->LoadBank(2, path), kSuccess);
    EXPECT_EQ(model->BankName(2), "Organs");
    // Program 0 existed just in the old file. A name here would mean that presets of the previous
    // contents had survived the refresh.
    EXPECT_EQ(model->InstrumentName(2, 0), "");
    EXPECT_EQ(model->InstrumentName(2, 19), "Church");
    EXPECT_EQ(model->UsedWords(), 500 + kGuard);
}

// Bank 0 is never loaded here. Its names follow from the settings and the selected emulation:
// number 0 uses the GM entry, number 1 the GS entry, and number 2, which has no entry, falls back
// to GM.
TEST_F(CardTest, BankZeroPlaysThePresetsOfTheSelectedEmulationsFile) {
    SetSbwin("GM",
             WriteSbk(std::move(SbkBuilder().SetInfo("INAM", "GM Bank").AddPreset("Piano 1", 0)), "GM.SBK"));
    SetSbwin("GS", WriteSbk(std::move(SbkBuilder().SetInfo("INAM", "GS Bank").AddPreset("Piano 1 GS", 0)),
                            "GS.SBK"));
    // The model existed before these settings were written, so it has to look them up when asked
    // rather than once at construction.
    EXPECT_EQ(model->BankName(0), "GM Bank");
    EXPECT_EQ(model->InstrumentName(0, 0), "Piano 1");
    EXPECT_EQ(model->SelectEmulation(1), kSuccess);
    EXPECT_EQ(model->BankName(0), "GS Bank");
    EXPECT_EQ(model->InstrumentName(0, 0), "Piano 1 GS");
    // An emulation without a file plays the General MIDI bank.
    EXPECT_EQ(model->SelectEmulation(2), kSuccess);
    EXPECT_EQ(model->BankName(0), "GM Bank");
    EXPECT_EQ(model->InstrumentName(0, 0), "Piano 1");
    EXPECT_EQ(model->UsedWords(), 0u) << "the emulations play from ROM";
}

TEST_F(CardTest, SlotOfBankZeroCoversTheEmulationsPresetUntilCleared) {
    SetSbwin("GM",
             WriteSbk(std::move(SbkBuilder().AddPreset("Piano 1", 0).AddPreset("Piano 2", 1)), "GM.SBK"));
    const std::string pianos = WriteSbk(Pianos(), "PIANOS.SBK");
    EXPECT_EQ(model->LoadInstrument(0, 1, pianos, 1), kSuccess);
    EXPECT_EQ(model->InstrumentName(0, 1), "Upright");
    // Emulation 0 is already selected, so this call changes nothing and must not count as a
    // switch. A real switch does drop the uploaded slots, as the test of switching away and back
    // shows.
    EXPECT_EQ(model->SelectEmulation(0), kSuccess);
    EXPECT_EQ(model->InstrumentName(0, 1), "Upright") << "re-selecting the emulation keeps uploaded slots";
    EXPECT_EQ(model->ClearInstrument(0, 1), kSuccess);
    // Clearing a slot of bank 0 uncovers the emulation's preset instead of leaving the slot empty,
    // as it would in another bank.
    EXPECT_EQ(model->InstrumentName(0, 1), "Piano 2");
    EXPECT_EQ(model->UsedWords(), 0u);
}

TEST_F(CardTest, ReloadingABanksOwnPresetIntoItsSlotRestoresItWithoutTakingMoreMemory) {
    const std::string pianos = WriteSbk(Pianos(), "PIANOS.SBK");
    const std::string other = WriteSbk(std::move(SbkBuilder().AddPreset("Harp", 46, 0, 700)), "HARP.SBK");
    SetSbwin("GM", WriteSbk(std::move(SbkBuilder().AddPreset("Piano 1", 0).AddPreset("Piano 2", 1, 0, 900)),
                            "GM.SBK"));
    ASSERT_EQ(model->LoadBank(4, pianos), kSuccess);
    // 4000 words of samples plus two guards of 16, 4032 in all. The checks below return to this
    // number whenever a slot plays samples that bank 4 already holds.
    const uint32_t bankWords = model->UsedWords();
    // What a slot refresh sends after an upload covered the slot, and after the slot was cleared.
    ASSERT_EQ(model->LoadInstrument(4, 1, other, 46), kSuccess);
    // Harp's 700 words are released and Upright's samples are still held by the bank. Charging for
    // them again would give 4032 + 3000.
    EXPECT_EQ(model->LoadInstrument(4, 1, pianos, 1), kSuccess);
    EXPECT_EQ(model->InstrumentName(4, 1), "Upright");
    EXPECT_EQ(model->UsedWords(), bankWords);
    ASSERT_EQ(model->ClearInstrument(4, 1), kSuccess);
    EXPECT_EQ(model->LoadInstrument(4, 1, pianos, 1), kSuccess);
    EXPECT_EQ(model->InstrumentName(4, 1), "Upright");
    EXPECT_EQ(model->UsedWords(), bankWords);
    // Bank 0 plays its own presets from ROM.
    ASSERT_EQ(model->LoadInstrument(0, 1, other, 46), kSuccess);
    // The path names the very file set as the GM entry, so the request restores the emulation's
    // own preset and costs no memory, although "Piano 2" has 900 words.
    EXPECT_EQ(model->LoadInstrument(0, 1, "C:\\GM.SBK", 1), kSuccess);
    EXPECT_EQ(model->InstrumentName(0, 1), "Piano 2");
    EXPECT_EQ(model->UsedWords(), bankWords);
    // Another slot loaded from the file a bank holds whole plays the samples already held.
    EXPECT_EQ(model->LoadInstrument(4, 7, pianos, 1), kSuccess);
    // The sharing reaches across banks: slot 7 of bank 9 plays samples that bank 4 brought in.
    EXPECT_EQ(model->LoadInstrument(9, 7, pianos, 0), kSuccess);
    EXPECT_EQ(model->UsedWords(), bankWords);
    EXPECT_EQ(model->LoadInstrument(9, 8, other, 46), kSuccess);
    // Harp comes from a file that no bank holds, so its 700 words are added, again without guard
    // words.
    EXPECT_EQ(model->UsedWords(), bankWords + 700);
    EXPECT_EQ(Restart()->InstrumentName(4, 1), "Upright");
}

TEST_F(CardTest, SwitchingTheEmulationAwayAndBackReloadsBankZero) {
    SetSbwin("GM", WriteSbk(std::move(SbkBuilder().AddPreset("Piano 1", 0)), "GM.SBK"));
    EXPECT_EQ(model->LoadInstrument(0, 0, WriteSbk(Pianos(), "PIANOS.SBK"), 1), kSuccess);
    ASSERT_EQ(model->InstrumentName(0, 0), "Upright");
    // What a refresh of bank 0 sends.
    EXPECT_EQ(model->SelectEmulation(1), kSuccess);
    // Going to another emulation and back is a real change each time, so the uploaded "Upright" is
    // dropped and its 3000 words are freed.
    EXPECT_EQ(model->SelectEmulation(0), kSuccess);
    EXPECT_EQ(model->InstrumentName(0, 0), "Piano 1");
    EXPECT_EQ(model->UsedWords(), 0u);
    // The dropped slot must also be gone from the state file, or it would return with the next
    // start.
    EXPECT_EQ(Restart()->InstrumentName(0, 0), "Piano 1");
}

TEST_F(CardTest, RestartKeepsEverythingEvenWhenTheFilesAreGone) {
    const std::string path = WriteSbk(Pianos(), "PIANOS.SBK");
    // The results are not checked here, because a call that failed would show in the restarted
    // card's answers below.
    model->LoadBank(3, path);
    model->LoadInstrument(9, 100, path, 0);
    model->ClearInstrument(3, 1);
    model->SelectEmulation(3);
    model->SetEffectTypes(5, 6);
    const auto used = model->UsedWords();
    // From here on the names and word counts can come from nowhere but the state file, as the font
    // can no longer be opened.
    std::filesystem::remove(home.Root() / "PIANOS.SBK");

    const auto restarted = Restart();
    EXPECT_EQ(restarted->BankName(3), "Pianos");
    EXPECT_EQ(restarted->InstrumentName(3, 0), "Grand");
    EXPECT_EQ(restarted->InstrumentName(3, 1), "");
    EXPECT_EQ(restarted->InstrumentName(9, 100), "Grand");
    EXPECT_EQ(restarted->UsedWords(), used);
    EXPECT_EQ(restarted->Emulation(), 3);
    EXPECT_EQ(restarted->Reverb(), 5);
    EXPECT_EQ(restarted->Chorus(), 6);
    // Saving must not leave a temporary file behind next to the state file.
    EXPECT_FALSE(std::filesystem::exists(StateFile().string() + ".tmp"));
}

TEST_F(CardTest, AChangeTheStateFileCannotKeepIsRefusedAndNotMade) {
    const std::string path = WriteSbk(Pianos(), "PIANOS.SBK");
    ASSERT_EQ(model->LoadBank(3, path), kSuccess);
    ASSERT_EQ(model->LoadInstrument(9, 100, path, 0), kSuccess);
    ASSERT_EQ(model->SetEffectTypes(1, 2), kSuccess);
    const auto used = model->UsedWords();
    const auto stateBefore = testsupport::ReadBytes(StateFile());
    // With write permission gone the file can still be read, so saving fails while a restarted
    // card can load the old state. That is what allows the comparison of both cards below.
    std::filesystem::permissions(StateFile(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);

    // The changes are stored as functions so that they run in the loop, after the file has become
    // read-only, and not while the table is built.
    const struct {
        const char* what;
        std::function<card::CardResult()> change;
    } cases[] = {
        {"load a bank", [&] { return model->LoadBank(4, path); }},
        {"load a slot", [&] { return model->LoadInstrument(9, 101, path, 1); }},
        {"clear a bank", [&] { return model->ClearBank(3); }},
        {"clear a slot", [&] { return model->ClearInstrument(9, 100); }},
        {"select an emulation", [&] { return model->SelectEmulation(2); }},
        {"set the effect types", [&] { return model->SetEffectTypes(5, 6); }},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.change(), card::kStateNotSaved) << each.what;
    }
    // Used for two cards because a failure can hide in either place: the running card may keep a
    // change in memory that it could not save, and a restarted card shows what the file really
    // holds.
    const auto asBefore = [&](card::CardModel& card, const char* which) {
        EXPECT_EQ(card.BankName(3), "Pianos") << which;
        EXPECT_EQ(card.BankName(4), std::nullopt) << which;
        EXPECT_EQ(card.InstrumentName(9, 100), "Grand") << which;
        EXPECT_EQ(card.InstrumentName(9, 101), "") << which;
        EXPECT_EQ(card.Emulation(), 0) << which;
        EXPECT_EQ(card.Reverb(), 1) << which;
        EXPECT_EQ(card.Chorus(), 2) << which;
        EXPECT_EQ(card.UsedWords(), used) << which;
    };
    asBefore(*model, "the running card");
    // The temporary card lives until the end of this full expression, so the reference passed to
    // the check stays valid throughout the call.
    asBefore(*Restart(), "a restarted card");
    EXPECT_EQ(testsupport::ReadBytes(StateFile()), stateBefore);
    // Bank 5 is empty, so there is nothing to save and the read-only file is no obstacle. Trying
    // to write anyway would turn this into kStateNotSaved.
    EXPECT_EQ(model->ClearBank(5), kSuccess) << "a request that changes nothing writes nothing";
}

// Saving a bank or the settings holds every profile write of the process in one batch; the card's
// state file is written at once all the same, so a card started meanwhile sees every change.
TEST_F(CardTest, TheCardWritesItsStateWhileAProfileBatchHoldsTheProfileWrites) {
    const std::string path = WriteSbk(Pianos(), "PIANOS.SBK");
    // Holds profile writes back for as long as the object lives, here to the end of the test. It
    // has to exist before the profile write below for that write to be held.
    const platform::ProfileBatch batch;
    SetSbwin("Audio", "none");
    ASSERT_EQ(model->LoadBank(3, path), kSuccess);
    ASSERT_EQ(model->SetEffectTypes(5, 6), kSuccess);
    const auto restarted = Restart();
    EXPECT_EQ(restarted->BankName(3), "Pianos");
    EXPECT_EQ(restarted->Reverb(), 5);
    // Read straight from disk, since the question is what has been written and not what the
    // profile functions would answer.
    std::ifstream sbwin(home.Windows() / "SBWIN.INI");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string written((std::istreambuf_iterator<char>(sbwin)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.find("Audio"), std::string::npos) << "the batch holds the profile write";
}

// The settings are made after the fixture's own card exists, so a new card is started to pick them
// up. In "4 3" the reverb type comes first and the chorus type second.
TEST_F(CardTest, FreshCardStartsWithTheSelectionsOfTheControlPanel) {
    SetSbwin("Synthesizer", "2");
    SetSbwin("Type Variations", "4 3");
    const auto card = Restart();
    EXPECT_EQ(card->Emulation(), 2);
    EXPECT_EQ(card->Reverb(), 4);
    EXPECT_EQ(card->Chorus(), 3);
}

TEST_F(CardTest, DamagedStateLinesAreSkippedAndAForeignFileIsIgnored) {
    {
        // The stream lives in a scope of its own so that the file is flushed and closed before the
        // card reads it.
        std::ofstream state(StateFile(), std::ios::binary);
        state << "AWECARD\t1\n"
              << "emulation\t9\n"                   // no such emulation
              << "effects\t2\n"                     // a field missing
              << "bank\t200\t10\tHuge\tC:\\H.SBK\n" // bank out of range
              << "bank\t4\t10\tKept\tC:\\K.SBK\n"
              << "preset\t4\t128\tTooFar\n" // slot out of range
              << "preset\t4\t7\tSeven\n"
              << "slot\t5\t1\t0\tmany\tName\tC:\\S.SBK\n" // words not a number
              << "slot\t5\t2\t0\t99999999999\tName\tC:\\S.SBK\n"
              << "what\tever\n";
    }
    const auto card = Restart();
    // The rejected emulation 9 leaves the default of 0 in place; it is not clamped to the highest
    // valid number.
    EXPECT_EQ(card->Emulation(), 0);
    EXPECT_EQ(card->BankName(4), "Kept");
    // The good lines between the bad ones still count, so one damaged line must not end the
    // reading.
    EXPECT_EQ(card->InstrumentName(4, 7), "Seven");
    EXPECT_EQ(card->InstrumentName(5, 1), "");
    // The word count 99999999999 does not fit in 32 bits. The whole slot line is dropped, name
    // included, rather than kept with a wrapped number.
    EXPECT_EQ(card->InstrumentName(5, 2), "");
    // These are the 10 words of bank 4 alone; the rejected bank and slot lines add nothing.
    EXPECT_EQ(card->UsedWords(), 10u);

    // Without the header line, the file is ignored as a whole and the card starts empty.
    testsupport::WriteBytes(StateFile(), testsupport::Bytes(100, 0xFF));
    EXPECT_EQ(Restart()->UsedWords(), 0u);
}

TEST_F(CardTest, BadNumbersAndFilesAreRefused) {
    const std::string path = WriteSbk(Pianos(), "PIANOS.SBK");
    testsupport::WriteBytes(home.Root() / "BROKEN.SBK", testsupport::Bytes(100, 'x'));
    // The calls run while the table is built, one after another on the same card. Each number lies
    // just outside its range: banks and slots end at 127, emulations at 3 and effect types at 7.
    // Bank 0 is refused for a whole load, though its single slots can be loaded.
    const std::pair<const char*, card::CardResult> cases[] = {
        {"bank 0 is no user bank", model->LoadBank(0, path)},
        {"bank 128", model->LoadBank(128, path)},
        {"bank -1", model->LoadBank(-1, path)},
        {"slot bank 128", model->LoadInstrument(128, 0, path, 0)},
        {"slot 128", model->LoadInstrument(1, 128, path, 0)},
        {"clear bank 128", model->ClearBank(128)},
        {"clear slot 128", model->ClearInstrument(1, 128)},
        {"emulation 4", model->SelectEmulation(4)},
        {"reverb type 8", model->SetEffectTypes(8, 0)},
        {"chorus type 8", model->SetEffectTypes(0, 8)},
    };
    for (const auto& [what, result] : cases) {
        EXPECT_EQ(result, card::kOutOfRange) << what;
    }
    // A missing file, a file that is no font and an empty path all give the same result; a
    // readable font without the wanted program gives kNoSuchPreset instead.
    EXPECT_EQ(model->LoadBank(1, "C:\\MISSING.SBK"), card::kUnreadableFile);
    EXPECT_EQ(model->LoadBank(1, "C:\\BROKEN.SBK"), card::kUnreadableFile);
    EXPECT_EQ(model->LoadBank(1, ""), card::kUnreadableFile);
    EXPECT_EQ(model->LoadInstrument(1, 0, "C:\\BROKEN.SBK", 0), card::kUnreadableFile);
    EXPECT_EQ(model->LoadInstrument(1, 0, path, 5), card::kNoSuchPreset);
    EXPECT_EQ(model->LoadInstrument(1, 0, path, -1), card::kNoSuchPreset);
    EXPECT_EQ(model->UsedWords(), 0u);
    // A number out of range yields no value, unlike a valid but empty slot, which yields an empty
    // string.
    EXPECT_EQ(model->InstrumentName(128, 0), std::nullopt);
    EXPECT_EQ(model->InstrumentName(0, -1), std::nullopt);
}

TEST_F(CardTest, DramSizeComesFromSbwinWithinWhatTheCardCanReport) {
    // The setting counts units of 512 words. A negative or non-numeric value falls back to 2048
    // units, a value above 65535 is cut to 65535, so "99999" gives 33,553,920 words, and 0 is
    // accepted as a card without memory.
    const std::pair<const char*, uint32_t> cases[] = {
        {"28672", 28672u * 512}, {"512", 512u * 512},   {"-5", 2048u * 512},
        {"99999", 65535u * 512}, {"lots", 2048u * 512}, {"0", 0},
    };
    for (const auto& [value, words] : cases) {
        SetSbwin("DRAM", value);
        EXPECT_EQ(card::DramTotalWords(), words) << value;
    }
}

} // namespace
} // namespace cardtest

namespace cardtest {
namespace {

using testsupport::Bytes;
using testsupport::Chunk;
using testsupport::ListChunk;
using testsupport::PutText;
using testsupport::PutU16;
using testsupport::PutU32;

// A bank whose presets share samples as real stereo fonts do: "Stereo Grand" (program 0) plays
// instrument 0 (samples 0 and 1) and instrument 1 (sample 1 again), "Bright Grand" (program 1)
// instrument 1 alone, "Harp" (program 2) instrument 2 (sample 2). Samples of 1000, 2000 and 500
// words, 16 silent words after each.
Bytes SharedSampleBank() {
    // Writes pairs of 16-bit numbers, 4 bytes a pair. Bag records (generator index, modulator
    // index) and generator records (operator, amount) have the same layout, so one helper serves
    // both.
    const auto records = [](std::initializer_list<std::pair<uint16_t, uint16_t>> pairs) {
        Bytes out;
        for (const auto& [a, b] : pairs) {
            PutU16(out, a);
            PutU16(out, b);
        }
        return out;
    };
    Bytes phdr;
    // The numbers are the program and the first bag. A preset's bags run up to the next entry's
    // first bag, so "Stereo Grand" has bags 0 and 1, "Bright Grand" bag 2 and "Harp" bag 3. "EOP"
    // merely closes the last range.
    const std::pair<const char*, std::pair<uint16_t, uint16_t>> presets[] = {
        {"Stereo Grand", {0, 0}}, {"Bright Grand", {1, 2}}, {"Harp", {2, 3}}, {"EOP", {0, 4}}};
    for (const auto& [name, numbers] : presets) {
        PutText(phdr, name, 20);
        PutU16(phdr, numbers.first);
        PutU16(phdr, 0);
        PutU16(phdr, numbers.second);
        PutU32(phdr, 0);
        PutU32(phdr, 0);
        PutU32(phdr, 0);
    }
    Bytes inst;
    // Ranges work as for the presets: "Grand L+R" owns bags 0 and 1, "Grand R" bag 2, "Harp" bag
    // 3, and "EOI" ends the list.
    const std::pair<const char*, uint16_t> instruments[] = {{"Grand L+R", 0}, {"Grand R", 2}, {"Harp", 3}, {"EOI", 4}};
    for (const auto& [name, bag] : instruments) {
        PutText(inst, name, 20);
        PutU16(inst, bag);
    }
    Bytes shdr;
    // Each start lies 16 words past the previous end, which leaves room for the silent words: 1000
    // + 16 = 1016 and 3016 + 16 = 3032.
    for (const auto& [start, end] : {std::pair<uint32_t, uint32_t>{0, 1000}, {1016, 3016}, {3032, 3532}}) {
        // The second start and end are the loop points, so the loop spans the whole sample.
        for (uint32_t value : {start, end, start, end}) {
            PutU32(shdr, value);
        }
    }
    // Bag i starts at generator i, so each bag holds exactly one generator, and the fifth record
    // marks the end. The table fits presets and instruments alike because both use four bags.
    const Bytes bags = records({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // Generator 41 links a preset bag to an instrument, and 53 an instrument bag to a sample.
    // Program 0 therefore reaches instruments 0 and 1, which play samples 0, 1 and 1 again; that
    // repetition is what the accounting test needs. Changing one list means checking the bag
    // ranges above.
    const Bytes pdta = ListChunk(
        "LIST", "pdta",
        {Chunk("phdr", phdr), Chunk("pbag", bags), Chunk("pmod", Bytes(10, 0)),
         Chunk("pgen", records({{41, 0}, {41, 1}, {41, 1}, {41, 2}})), Chunk("inst", inst), Chunk("ibag", bags),
         Chunk("imod", Bytes(10, 0)), Chunk("igen", records({{53, 0}, {53, 1}, {53, 1}, {53, 2}})),
         Chunk("shdr", shdr)});
    const Bytes info = ListChunk("LIST", "INFO", {Chunk("ifil", {1, 0, 0, 0})});
    // 1000 + 2000 + 500 words and three guards of 16 make 3548 words, at two bytes each.
    const Bytes sdta = ListChunk("LIST", "sdta", {Chunk("smpl", Bytes(2 * 3548, 0))});
    return ListChunk("RIFF", "sfbk", {info, sdta, pdta});
}

TEST_F(CardTest, EachSampleCountsOnceInTheMeterTheAccountingAndTheRefusal) {
    SetSbwin("DRAM", "8"); // 4096 words
    testsupport::WriteBytes(home.Root() / "GRAND.SBK", SharedSampleBank());
    const std::string grand = "C:\\GRAND.SBK";
    const std::string big = WriteSbk(std::move(SbkBuilder().AddPreset("Choir", 52, 0, 1000)), "BIG.SBK");
    struct Step {
        const char* what;
        int bank, slot;
        std::string path;
        int32_t source;
        card::CardResult result;
        uint32_t usedAfter;
        // What LastRefusal() must report after the step. Empty braces mean zeros, so a load that
        // succeeds also has to wipe the figures of an earlier refusal.
        card::MemoryRefusal refusal;
    };
    // The steps build on each other, so their order matters. After 3500 words, 4096 - 3500 = 596
    // are free and Choir's 1000 are refused. Put in Harp's slot, Choir fits: 3500 - 500 + 1000 =
    // 4000. That leaves 96, too few for Harp's 500, while "Bright Grand" still loads because its
    // sample is already held.
    const Step steps[] = {
        {"a preset whose instruments share a sample counts it once", 1, 0, grand, 0, kSuccess, 3000, {}},
        {"another preset playing held samples adds nothing", 1, 1, grand, 1, kSuccess, 3000, {}},
        {"the same preset in another bank adds nothing", 2, 0, grand, 0, kSuccess, 3000, {}},
        {"a sample of its own", 2, 2, grand, 2, kSuccess, 3500, {}},
        {"more than is free is refused with what it needs", 3, 0, big, 52, card::kMemoryFull, 3500, {1000, 596}},
        {"replacing a slot counts what it frees", 2, 2, big, 52, kSuccess, 4000, {}},
        {"a refusal that the meter shows", 3, 0, grand, 2, card::kMemoryFull, 4000, {500, 96}},
        {"held samples still fit a full card", 4, 9, grand, 1, kSuccess, 4000, {}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(model->LoadInstrument(step.bank, step.slot, step.path, step.source), step.result) << step.what;
        EXPECT_EQ(model->UsedWords(), step.usedAfter) << step.what;
        EXPECT_EQ(model->FreeWords(), 4096 - step.usedAfter) << step.what;
        EXPECT_EQ(model->LastRefusal().neededWords, step.refusal.neededWords) << step.what;
        EXPECT_EQ(model->LastRefusal().freeWords, step.refusal.freeWords) << step.what;
        // Checks the table itself: a refusal whose needed words did not exceed the free ones would
        // contradict the meter.
        if (step.result == card::kMemoryFull) {
            EXPECT_GT(step.refusal.neededWords, step.refusal.freeWords) << "the refusal agrees with the meter";
        }
    }
    // Adding up the slots separately would give 3000 + 2000 + 3000 + 1000 + 2000 = 11000, so the
    // saved state must let the card recognise shared samples.
    EXPECT_EQ(Restart()->UsedWords(), 4000u) << "the state file keeps which samples each slot holds";
    // The samples go only with the last slot that plays them.
    for (const auto& [bank, slot, used] : {std::tuple{1, 0, 4000u}, {2, 0, 3000u}, {1, 1, 3000u}, {4, 9, 1000u}}) {
        // Clearing 1:0 frees nothing, as 2:0 plays the same samples. Clearing 2:0 frees sample 0,
        // and 1:1 again nothing, because 4:9 still plays sample 1. Clearing 4:9 frees those 2000
        // words and leaves Choir's 1000.
        EXPECT_EQ(model->ClearInstrument(bank, slot), kSuccess);
        EXPECT_EQ(model->UsedWords(), used) << bank << ":" << slot;
    }
}

TEST_F(CardTest, AFileRewrittenUnderTheSameNameIsAnotherFile) {
    // What a WAV upload does: TEMP.TMP written, loaded, replaced by the next entry's.
    const std::string temp = "C:\\TEMP.TMP";
    testsupport::WriteBytes(home.Root() / "TEMP.TMP", SbkBuilder().AddPreset("KICK.WAV", 0, 0, 800).Build());
    ASSERT_EQ(model->LoadInstrument(1, 0, temp, 0), kSuccess);
    std::filesystem::remove(home.Root() / "TEMP.TMP");
    testsupport::WriteBytes(home.Root() / "TEMP.TMP", SbkBuilder().AddPreset("SNARE.WAV", 0, 0, 600).Build());
    // Moves the time stamp well ahead, so that the two files differ in it even when both were
    // written within one tick of the file system's clock.
    std::filesystem::last_write_time(home.Root() / "TEMP.TMP",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    ASSERT_EQ(model->LoadInstrument(1, 1, temp, 0), kSuccess);
    // 800 + 600: the first slot keeps its sample although its file is gone, and the second must
    // not be taken for a user of the same samples just because the path matches.
    EXPECT_EQ(model->UsedWords(), 1400u);
}

} // namespace
} // namespace cardtest

namespace cardtest {
namespace {

// The card keeps what it read between requests; whatever another process or an outside hand
// changes along those files' paths is seen at the very next request, with no wait.
TEST_F(CardTest, WhatTheCardKeepsBetweenRequestsNeverHidesAChange) {
    struct Case {
        const char* change;
        std::function<void()> make;
        int bank;
        int slot;                  // -1: the bank's name is asked
        std::string expected;
    };
    // A font with a single preset at program 0, so slot 0 of bank 0 tells which file the answer
    // came from.
    const auto font = [](const char* bankName, const char* preset) {
        return std::move(SbkBuilder().SetInfo("INAM", bankName).AddPreset(preset, 0));
    };
    const Case cases[] = {
        {"another card loads a bank",
         [this] {
             // With a cache and a model of its own, this card shares nothing with the tested one
             // except the files, which is how a card in another process would behave.
             card::SbkCache otherCache;
             card::CardModel other(StateFile(), otherCache);
             ASSERT_EQ(other.LoadBank(2, WriteSbk(Pianos(), "OTHER.SBK")), kSuccess);
         },
         2, -1, "Pianos"},
        {"another card selects another emulation",
         [this] {
             card::SbkCache otherCache;
             card::CardModel other(StateFile(), otherCache);
             ASSERT_EQ(other.SelectEmulation(1), kSuccess);
         },
         0, 0, "Piano GS"},
        {"the control panel names another file for the emulation",
         [this, &font] {
             const std::string other = WriteSbk(font("New GM", "New Piano"), "NEWGM.SBK");
             // Written directly instead of through SetSbwin, as an outside hand would do it. The
             // file is truncated, so the GS entry has to be written again as well.
             std::ofstream(home.Windows() / "SBWIN.INI", std::ios::binary | std::ios::trunc)
                 << "[AWE32]\r\nGM=" << other << "\r\nGS=C:\\SOUNDS\\GS.SBK\r\n";
         },
         0, 0, "New Piano"},
        {"the emulation's file is written again",
         [this, &font] {
             SbkBuilder changed = font("GM Bank", "Changed Piano");
             // The extra preset makes the file longer, so the rewrite differs in size as well as
             // in content.
             changed.AddPreset("Second", 1);
             testsupport::WriteBytes(home.Root() / "SOUNDS" / "GM.SBK", changed.Build());
         },
         0, 0, "Changed Piano"},
        {"the emulation's folder is renamed and another put in its place",
         [this, &font] {
             // The path stays the same while the folder behind it becomes another one, so watching
             // just the old folder or the old file would miss the change.
             std::filesystem::rename(home.Root() / "SOUNDS", home.Root() / "OLD");
             std::filesystem::create_directories(home.Root() / "SOUNDS");
             font("Moved", "Other Piano").WriteTo(home.Root() / "SOUNDS" / "GM.SBK");
         },
         0, 0, "Other Piano"},
        {"the emulation's file is deleted",
         [this] { std::filesystem::remove(home.Root() / "SOUNDS" / "GM.SBK"); }, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from the same files and without a state file; otherwise the bank or
        // emulation another card saved in an earlier case would carry over.
        std::filesystem::remove_all(home.Root() / "SOUNDS");
        std::filesystem::remove(StateFile());
        std::filesystem::create_directories(home.Root() / "SOUNDS");
        font("GM Bank", "Piano").WriteTo(home.Root() / "SOUNDS" / "GM.SBK");
        font("GS Bank", "Piano GS").WriteTo(home.Root() / "SOUNDS" / "GS.SBK");
        SetSbwin("GM", "C:\\SOUNDS\\GM.SBK");
        SetSbwin("GS", "C:\\SOUNDS\\GS.SBK");
        // Comes after the files and settings are in place, so the new card begins with nothing
        // kept from the previous case.
        model = Restart();
        // Asked twice, as the bank panel does, so that the second answer comes from what is kept.
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(model->InstrumentName(0, 0), "Piano");
            ASSERT_EQ(model->BankName(2), std::nullopt);
        }
        // The question follows the change directly, without a wait or a restart, so an answer from
        // stale data fails the check.
        c.make();
        if (c.slot < 0) {
            EXPECT_EQ(model->BankName(c.bank), c.expected);
        } else {
            EXPECT_EQ(model->InstrumentName(c.bank, c.slot), c.expected);
        }
    }
}

} // namespace
} // namespace cardtest
