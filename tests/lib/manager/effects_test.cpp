/*
 * Pins down the exact port traffic of the two effect register writers and the path a chosen effect
 * type takes to SBWIN.INI, the manager and the registered window. A RecordingPortDevice collects
 * what the code under test sends to the system port bus, and the tests compare that list with
 * sequences built from kProbe and the expected register writes. Stored register values are library
 * state that outlives a write, so a store is checked by the sequence that follows it, and
 * StartLibrary puts the initial values back.
 */
#include "lib/manager/effect_registers.h"
#include "lib/manager/effect_types.h"
#include "lib/manager/registered_window.h"
#include "platform/messages.h"
#include "platform/port_bus.h"
#include "tests/lib/manager/talmiron_fixture.h"
#include "tests/support/recording_port_device.h"

#include <gtest/gtest.h>
#include <ostream>

namespace synthtest {

// GoogleTest finds this through argument-dependent lookup when a comparison fails, which is why it
// stands outside the unnamed namespace. The hex setting stays on the stream afterwards.
void PrintTo(const PortAccess& access, std::ostream* out) {
    *out << (access.write ? "out " : "in ") << std::hex << access.port << " " << access.value;
}

namespace {

using namespace manager_protocol;
using namespace talmiron;

// The three reads every write sequence begins with: pointer, then the read.
const std::vector<PortAccess> kProbe = {Out(0xE22, 0x00E0), In(0xE20),          Out(0xE22, 0x003D),
                                        In(0xA20),          Out(0xE22, 0x003E), In(0xA20)};

// The pointer goes to 0xE22 and the value then goes to the port. Pointer and port together name a
// register: 0x0043 occurs once with 0xA20 and once with 0xA22.
struct ReverbRegister {
    uint16_t pointer;
    uint16_t port;
    uint16_t initial;
};

// The row index is the slot number that StoreReverbValue takes, so the order of rows is part of
// what is checked.
const ReverbRegister kReverbTable[28] = {
    {0x0043, 0xA20, 0xB488}, {0x0045, 0xA20, 0xA450}, {0x007F, 0xA22, 0x9550}, {0x0047, 0xA20, 0x84B5},
    {0x0054, 0xA22, 0x383A}, {0x0056, 0xA22, 0x3EB5}, {0x004F, 0xA20, 0x72F4}, {0x0057, 0xA20, 0x72A4},
    {0x005F, 0xA20, 0x7254}, {0x0047, 0xA22, 0x7204}, {0x004F, 0xA22, 0x7204}, {0x0057, 0xA22, 0x7204},
    {0x005D, 0xA22, 0x4416}, {0x005F, 0xA22, 0x4516}, {0x0061, 0xA20, 0xA490}, {0x0063, 0xA20, 0xA590},
    {0x0049, 0xA20, 0x842A}, {0x004B, 0xA20, 0x852A}, {0x0051, 0xA20, 0x842A}, {0x0053, 0xA20, 0x852A},
    {0x0059, 0xA20, 0x8429}, {0x005B, 0xA20, 0x8529}, {0x0041, 0xA22, 0x8429}, {0x0043, 0xA22, 0x8529},
    {0x0049, 0xA22, 0x8428}, {0x004B, 0xA22, 0x8528}, {0x0051, 0xA22, 0x8428}, {0x0053, 0xA22, 0x8528},
};

// Builds 6 probe accesses and 28 pairs of pointer and value, 62 in total. The default slot -1
// matches no row, so the initial values stay; (9, 0x5678) replaces just the 0x7204 that follows
// pointer 0x0047 on port 0xA22.
std::vector<PortAccess> ReverbSequence(int changedSlot = -1, uint16_t changedValue = 0) {
    std::vector<PortAccess> expected = kProbe;
    for (int slot = 0; slot < 28; ++slot) {
        const ReverbRegister& r = kReverbTable[slot];
        expected.push_back(Out(0xE22, r.pointer));
        expected.push_back(Out(r.port, slot == changedSlot ? changedValue : r.initial));
    }
    return expected;
}

TEST_F(SynthTest, ReverbSequenceAfterLoadingWritesTheInitialValuesInSlotOrder) {
    RecordingPortDevice chip;
    EXPECT_EQ(WriteReverbRegisters(platform::SystemPortBus()), 0);
    EXPECT_EQ(chip.accesses, ReverbSequence());
}

TEST_F(SynthTest, StoredReverbValueKeepsItsLowHalfAndReachesTheChipOnlyWhenWritten) {
    RecordingPortDevice chip;
    EXPECT_EQ(StoreReverbValue(9, 0x12345678), 0x5678);
    EXPECT_TRUE(chip.accesses.empty());
    WriteReverbRegisters(platform::SystemPortBus());
    EXPECT_EQ(chip.accesses, ReverbSequence(9, 0x5678));
    // Writing does not consume the stored values.
    chip.accesses.clear();
    WriteReverbRegisters(platform::SystemPortBus());
    EXPECT_EQ(chip.accesses, ReverbSequence(9, 0x5678));
}

// Slots 0 to 2 take one 16-bit word, so 0x0001BEEF is stored as 0xBEEF. Slots 3 to 6 keep 32 bits
// and go out low half first: 0xAABBCCDD becomes 0xCCDD on 0xA20, then 0xAABB on 0xA22, under a
// single pointer write.
TEST_F(SynthTest, ChorusSequenceWritesWideSlotsAsTwoHalves) {
    RecordingPortDevice chip;
    EXPECT_EQ(StoreChorusValue(3, 0xAABBCCDD), 0xAABBCCDDu);
    EXPECT_EQ(StoreChorusValue(2, 0x0001BEEF), 0xBEEFu);
    EXPECT_EQ(WriteChorusRegisters(platform::SystemPortBus()), 0);
    std::vector<PortAccess> expected = kProbe;
    const std::vector<PortAccess> writes = {
        Out(0xE22, 0x0069), Out(0xA20, 0xE600), Out(0xE22, 0x006C), Out(0xA20, 0x03F6), Out(0xE22, 0x0063),
        Out(0xA22, 0xBEEF), Out(0xE22, 0x0029), Out(0xA20, 0xCCDD), Out(0xA22, 0xAABB), Out(0xE22, 0x002A),
        Out(0xA20, 0x006D), Out(0xA22, 0x0000), Out(0xE22, 0x002D), Out(0xA20, 0x8000), Out(0xA22, 0x0000),
        Out(0xE22, 0x002E), Out(0xA20, 0x0000), Out(0xA22, 0x0000),
    };
    expected.insert(expected.end(), writes.begin(), writes.end());
    EXPECT_EQ(chip.accesses, expected);
}

// Pairs a mapper setting with the number of MIDI handles expected to be open at each port access.
struct MidiCase {
    const char* mapper;
    size_t openDuringWrites;
};

class MidiAroundWrites : public SynthTest, public ::testing::WithParamInterface<MidiCase> {};

TEST_P(MidiAroundWrites, MapperOutputIsHeldOpenWhenItOpensAndTheWritesHappenEitherWay) {
    platform::WritePrivateProfileString("MIDI", "Mapper", GetParam().mapper, "SYSTEM.INI");
    ASSERT_EQ(platform::OpenMidiHandleCount(), 0u);
    // Both writers share one signature, so the same checks serve for both; a new device per round
    // keeps their accesses apart.
    for (auto write : {&WriteReverbRegisters, &WriteChorusRegisters}) {
        RecordingPortDevice chip;
        write(platform::SystemPortBus());
        // After the 6 probe accesses come 28 * 2 = 56 for reverb, and 3 * 2 + 4 * 3 = 18 for
        // chorus.
        EXPECT_EQ(chip.accesses.size(), write == &WriteReverbRegisters ? 6u + 56 : 6u + 18);
        // One handle count is recorded per access, so the output has to be open from the first
        // probe access to the last write.
        EXPECT_EQ(chip.openMidiHandles,
                  std::vector<size_t>(chip.accesses.size(), GetParam().openDuringWrites));
        EXPECT_EQ(platform::OpenMidiHandleCount(), 0u) << "closed after the writes";
    }
}

// The mapper name becomes the test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Effects, MidiAroundWrites,
                         ::testing::Values(MidiCase{"loopback", 1}, MidiCase{"nowhere", 0}),
                         [](const auto& info) { return std::string(info.param.mapper); });

TEST_F(SynthTest, SlotsOutsideTheTablesChangeNothing) {
    // -1 and 28 lie right beside the valid range 0 to 27; for chorus the range is 0 to 6.
    for (int16_t slot : {-1, 28, 300}) {
        EXPECT_EQ(StoreReverbValue(slot, 0x1111), 0) << slot;
    }
    for (int16_t slot : {-1, 7}) {
        EXPECT_EQ(StoreChorusValue(slot, 0x1111), 0u) << slot;
    }
    RecordingPortDevice chip;
    WriteReverbRegisters(platform::SystemPortBus());
    EXPECT_EQ(chip.accesses, ReverbSequence());
}

// Slot 0 of reverb and slot 4 of chorus are overwritten first, so the values read back can come
// only from the restart.
TEST_F(SynthTest, LibraryStartRestoresTheInitialRegisterValues) {
    StoreReverbValue(0, 1);
    StoreChorusValue(4, 2);
    StartLibrary();
    EXPECT_EQ(ReverbValue(0), 0xB488);
    EXPECT_EQ(ChorusValue(4), 0x006Du);
}

class RecordingSink final : public platform::MessageSink {
public:
    void Queue(const platform::PostedMessage& message) override { messages.push_back(message); }
    std::vector<platform::PostedMessage> messages;
};

// A managerResult of kNoManager stands for a refused connection, not for an answer to the effects
// request.
struct SetFxCase {
    const char* what;
    int32_t managerResult;
    bool registered;
};

class EffectTypeSelection : public SynthTest, public ::testing::WithParamInterface<SetFxCase> {};

TEST_P(EffectTypeSelection, RecordsTheTypesAndTellsTheWindowWhateverTheManagerSays) {
    const SetFxCase& c = GetParam();
    RecordingSink sink;
    const platform::WindowHandle window = platform::RegisterWindow(&sink);
    if (c.registered) {
        SetRegisteredWindow(window);
    }
    // A nonzero answer to kConnect refuses the connection, so the request itself is not sent and
    // no record is checked further down.
    if (c.managerResult == kNoManager) {
        manager.AnswerWith(kConnect, 1);
    } else {
        manager.AnswerWith(kSetEffects, c.managerResult);
    }
    EXPECT_EQ(SetEffectTypes(3, 2), c.managerResult);
    EXPECT_EQ(Sbwin("AWE32", "Effects Type"), "0");
    EXPECT_EQ(Sbwin("AWE32", "Type Variations"), "3 2");
    ASSERT_EQ(sink.messages.size(), c.registered ? 1u : 0u);
    if (c.registered) {
        EXPECT_EQ(sink.messages[0].message, 6025);
        EXPECT_EQ(sink.messages[0].wParam, 0);
        EXPECT_EQ(sink.messages[0].lParam, 0);
    }
    if (c.managerResult != kNoManager) {
        const ManagerCall request = manager.Requests().at(0);
        EXPECT_EQ(request.message, kSetEffects);
        // The unary plus hands the macro a promoted copy of the field, which it can bind by
        // reference and print as a number.
        EXPECT_EQ(+request.effects->mode, 0);
        EXPECT_EQ(+request.effects->reverb, 3);
        EXPECT_EQ(+request.effects->chorus, 2);
    }
    // The registration refers to the local sink, so it has to end before the sink is destroyed.
    platform::UnregisterWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTypeSelection,
                         ::testing::Values(SetFxCase{"selected", 0, true}, SetFxCase{"refused", 8, true},
                                           SetFxCase{"no manager", kNoManager, true},
                                           SetFxCase{"no window registered", 0, false}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(SynthTest, NegativeEffectTypesAreRecordedAsSignedNumbers) {
    SetEffectTypes(-1, 7);
    EXPECT_EQ(Sbwin("AWE32", "Type Variations"), "-1 7");
}

TEST_F(SynthTest, EffectTypesComeFromTheRecordOrAreZero) {
    // The first parameter is the address of the caller's record; the answer fills it in as the
    // manager would.
    manager.answers[kGetEffects] = [](intptr_t record, intptr_t) {
        At<ManagerEffectsRecord>(record).reverb = 4;
        At<ManagerEffectsRecord>(record).chorus = 2;
        return 3; // the result itself is not looked at
    };
    // Chorus 2 is in the high word and reverb 4 in the low word. The result 3 does not turn this
    // into a failure.
    EXPECT_EQ(GetEffectTypes(), 0x00020004u);
    // The recorded request shows the record as it was before the answer wrote 4 and 2 into it.
    EXPECT_EQ(+manager.Requests().at(0).effects->reverb, 0) << "both types are zeroed before the request";
    EXPECT_EQ(+manager.Requests().at(0).effects->chorus, 0);

    manager.AnswerWith(kConnect, 1);
    EXPECT_EQ(GetEffectTypes(), 0u);
}

} // namespace
} // namespace synthtest
