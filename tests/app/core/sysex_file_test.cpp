// The bank-switch message saved as a file: the raw message (.syx) and a one-event Standard MIDI
// File (.mid) hold exactly the bytes of the clipboard text; the MIDI file is read back by
// FluidSynth's own player and by the small reader below; settings that make no message are told.
#include "app/core/bank/sysex_file.h"
#include "app/core/bank/sysex_text.h"
#include "tests/app/core/test_fixtures.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

namespace kestravo {
namespace {

using testing::ScriptedPrompts;
using testing::TempHome;

// F0 41 57 45, "C:\A.AWB", F7.
const Bytes kMessage = {0xF0, 0x41, 0x57, 0x45, 0x43, 0x3A, 0x5C, 0x41, 0x2E, 0x41, 0x57, 0x42, 0xF7};

// Worked out by hand: the header (format 0, one track, 480 = 0x01E0 ticks), the track of 19 bytes:
// tick 0, F0, the 12 bytes after F0 (length 0C), then the end of the track at tick 0.
const Bytes kMidiFile = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,    0,    0,    1,    0x01, 0xE0,
                         'M',  'T',  'r',  'k',  0,    0,    0,    0x13, 0x00, 0xF0, 0x0C, 0x41, 0x57, 0x45,
                         0x43, 0x3A, 0x5C, 0x41, 0x2E, 0x41, 0x57, 0x42, 0xF7, 0x00, 0xFF, 0x2F, 0x00};

Bytes AsBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

uint32_t Big(const Bytes& b, size_t at, int n) {
    uint32_t value = 0;
    for (int i = 0; i < n; ++i)
        value = value << 8 | b.at(at + i);
    return value;
}

uint32_t VariableLength(const Bytes& b, size_t& at) {
    uint32_t value = 0;
    uint8_t byte = 0;
    do {
        byte = b.at(at++);
        value = value << 7 | (byte & 0x7F);
    } while (byte & 0x80);
    return value;
}

// The file's SysEx events (each as F0 and the bytes after it), read as a sequencer reads a track:
// the header's fields, then the events up to the end of the track. Empty unless the file has one
// track of format 0 whose events are SysEx events and one end of track after them.
std::vector<Bytes> SysExEventsOf(const Bytes& file) {
    std::vector<Bytes> events;
    if (file.size() < 22 || Big(file, 0, 4) != 0x4D546864 || Big(file, 4, 4) != 6 || Big(file, 8, 2) != 0 ||
        Big(file, 10, 2) != 1 || Big(file, 14, 4) != 0x4D54726B)
        return {};
    const size_t end = 22 + Big(file, 18, 4);
    if (end != file.size())
        return {};
    for (size_t at = 22; at < end;) {
        VariableLength(file, at); // the ticks before the event
        const uint8_t status = file.at(at++);
        if (status == 0xFF && file.at(at) == 0x2F && file.at(at + 1) == 0 && at + 2 == end)
            return events;
        if (status != 0xF0)
            return {};
        const uint32_t length = VariableLength(file, at);
        Bytes event = {0xF0};
        event.insert(event.end(), file.begin() + static_cast<long>(at),
                     file.begin() + static_cast<long>(at + length));
        events.push_back(event);
        at += length;
    }
    return {};
}

// How many SysEx events FluidSynth's player hands on while it plays the file to its end.
int SysExEventsPlayedByFluidSynth(const Bytes& file) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = new_fluid_player(synth);
    int sysex = 0;
    fluid_player_set_playback_callback(
        player,
        [](void* data, fluid_midi_event_t* event) {
            if (fluid_midi_event_get_type(event) == 0xF0)
                ++*static_cast<int*>(data);
            return FLUID_OK;
        },
        &sysex);
    int played = -1;
    if (fluid_player_add_mem(player, file.data(), file.size()) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        // The player moves on with the rendered samples; a second of sound is far more than the file.
        float left[512], right[512];
        for (int block = 0; block < 200 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; ++block)
            fluid_synth_write_float(synth, 512, left, 0, 1, right, 0, 1);
        if (fluid_player_get_status(player) == FLUID_PLAYER_DONE)
            played = sysex;
    }
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return played;
}

TEST(SysExFile, TheMessageAndItsMidiFileHoldTheClipboardTextsBytes) {
    const auto message = SysExMessageBytes(*SysExText("C:\\A.AWB", SysExTextParts{}), " ");
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, kMessage);
    EXPECT_EQ(OneEventMidiFile(kMessage), kMidiFile);
    EXPECT_EQ(SysExEventsOf(kMidiFile), std::vector<Bytes>{kMessage});
    EXPECT_EQ(SysExEventsPlayedByFluidSynth(kMidiFile), 1);
}

TEST(SysExFile, ALongMessageTakesATwoByteLength) {
    // 200 path bytes: 204 bytes after F0 are written as 81 4C.
    Bytes message = {0xF0, 0x41, 0x57, 0x45};
    message.insert(message.end(), 200, 'A');
    message.push_back(0xF7);
    const Bytes file = OneEventMidiFile(message);
    EXPECT_EQ(file[23], 0xF0);
    EXPECT_EQ(file[24], 0x81);
    EXPECT_EQ(file[25], 0x4C);
    EXPECT_EQ(SysExEventsOf(file), std::vector<Bytes>{message});
    EXPECT_EQ(SysExEventsPlayedByFluidSynth(file), 1);
}

TEST(SysExFile, OnlyATextOfOneMessageGivesBytes) {
    const struct {
        const char* name;
        std::string text;
        std::string separator;
        std::optional<Bytes> bytes;
    } cases[] = {
        {"a comma between the bytes", "F0 41 57 45,43,F7", ",", Bytes{0xF0, 0x41, 0x57, 0x45, 0x43, 0xF7}},
        {"one-digit and lower-case numbers", "f0 9 7f f7", " ", Bytes{0xF0, 0x09, 0x7F, 0xF7}},
        {"no start byte", "43 3A F7", " ", std::nullopt},
        {"no end byte", "F0 43 3A", " ", std::nullopt},
        {"a status byte inside", "F0 90 F7", " ", std::nullopt},
        {"not hexadecimal", "F0 4G F7", " ", std::nullopt},
        {"three digits", "F0 041 F7", " ", std::nullopt},
        {"empty", "", " ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SysExMessageBytes(c.text, c.separator), c.bytes) << c.name;
}

class SaveSysExFileTest : public ::testing::Test {
protected:
    SysExFileOutcome Save(const std::string& bankFile = "C:\\A.AWB") {
        return SaveSysExFile(bankFile, (home.app() / "KESTRAVO.INI").string(), prompts);
    }
    TempHome home;
    ScriptedPrompts prompts;
};

TEST_F(SaveSysExFileTest, TheFileTypeOrTheExtensionChoosesTheRawMessageOrTheMidiFile) {
    const struct {
        const char* file;
        int fileType;
        Bytes bytes;
    } cases[] = {
        {"C:\\A.SYX", 1, kMessage}, {"C:\\B.MID", 2, kMidiFile}, {"C:\\C.mid", 1, kMidiFile},
        {"C:\\D.syx", 2, kMessage}, {"C:\\E.BIN", 2, kMidiFile}, {"C:\\F.BIN", 3, kMessage},
    };
    for (const auto& c : cases) {
        prompts.files = {c.file};
        prompts.fileTypes = {c.fileType};
        EXPECT_EQ(Save(), SysExFileOutcome::Written) << c.file;
        EXPECT_EQ(AsBytes(home.Read(std::string(c.file).substr(3))), c.bytes) << c.file;
    }
    ASSERT_FALSE(prompts.saveRequests.empty());
    const FileDialogRequest& request = prompts.saveRequests[0];
    EXPECT_EQ(request.title, "Save SysEx Message");
    EXPECT_EQ(request.fileName, "A.syx");
    EXPECT_EQ(request.filter, "SysEx File (*.SYX)|*.syx|MIDI File (*.MID)|*.mid|All files (*.*)|*.*");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SaveSysExFileTest, AnExistingFileIsReplacedOnlyAfterYes) {
    home.Write("OLD.SYX", "old");
    prompts.files = {"C:\\OLD.SYX", "C:\\OLD.SYX"};
    prompts.yesNo = {false, true};
    EXPECT_EQ(Save(), SysExFileOutcome::Cancelled);
    EXPECT_EQ(home.Read("OLD.SYX"), "old");
    EXPECT_EQ(Save(), SysExFileOutcome::Written);
    EXPECT_EQ(AsBytes(home.Read("OLD.SYX")), kMessage);
}

TEST_F(SaveSysExFileTest, SettingsOrAPathThatMakeNoMessageAreToldBeforeAnyDialog) {
    home.Write("KESTRAVO/KESTRAVO.INI", "[SysEx]\r\nPrev=\r\nPost=\r\n");
    EXPECT_EQ(Save(), SysExFileOutcome::Failed);
    home.Write("KESTRAVO/KESTRAVO.INI", "[SysEx]\r\n");
    EXPECT_EQ(Save("C:\\M\xC3\x9CSIK\\A.AWB"), SysExFileOutcome::Failed);
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{kSysExNotAMessage, kSysExNeedsAscii}));
    EXPECT_TRUE(prompts.saveRequests.empty());
}

TEST_F(SaveSysExFileTest, AFileThatCannotBeWrittenIsTold) {
    prompts.files = {"C:\\NO\\SUCH\\FOLDER\\A.SYX"};
    EXPECT_EQ(Save(), SysExFileOutcome::Failed);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0], "The SysEx message could not be written to C:\\NO\\SUCH\\FOLDER\\A.SYX !");
}

} // namespace
} // namespace kestravo
