/*
 * Checks the bank, instrument, DRAM and emulation calls from both ends: the value the caller gets
 * back, and the messages that reached the scripted manager. A test first scripts answers by
 * message number, then calls the library, then reads Requests() and, where the call keeps
 * settings, SBWIN.INI in the fixture's own Windows directory. Answers stay in force until
 * replaced, and a message without one succeeds with 0, so a test scripts just the replies it cares
 * about.
 */
#include "lib/manager/sbwin_settings.h"
#include "lib/manager/user_banks.h"
#include "tests/lib/manager/talmiron_fixture.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace synthtest {
namespace {

using namespace manager_protocol;
using namespace talmiron;

// The expected values take 512 reported units to a kilobyte: 1048576 / 512 = 2048 goes in the high
// half, and 524799 / 512 = 1024 with 511 left over goes in the low half. One unit more would make
// it 1025.
TEST_F(SynthTest, DramIsReportedInKilobytesTotalHighFreeLow) {
    manager.answers[kQueryDram] = [](intptr_t total, intptr_t free) {
        At<int32_t>(total) = 1048576;
        At<int32_t>(free) = 524288 + 511; // a partial kilobyte is cut off
        return 0;
    };
    EXPECT_EQ(QueryDram(), (2048u << 16) | 1024u);
}

TEST_F(SynthTest, DramWithoutAnAnsweringManagerIsZero) {
    // The nonzero result must neither show up in the return value nor let unwritten cells through
    // as sizes.
    manager.answers[kQueryDram] = [](intptr_t, intptr_t) { return 5; }; // cells left as they were
    EXPECT_EQ(QueryDram(), 0u);
}

// The index is what the manager writes into the string record; a 1 there makes the library hand
// back an empty name. The capacity is the caller's and must stay below the 96 bytes of the test's
// buffer, because the byte just past it is checked.
struct NameCase {
    const char* what;
    int16_t bank;
    std::string reported;
    uint32_t index;
    uint16_t capacity;
    std::string expected;
};

class BankNames : public SynthTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(BankNames, CopyTheReportedNameWithinTheCallersCapacity) {
    const NameCase& c = GetParam();
    // Bank 0 has a message of its own and passes its string record as the first parameter; other
    // banks pass their number first and the record second.
    const uint16_t message = c.bank == 0 ? kQueryBankZero : kQueryUserBank;
    manager.answers[message] = [&](intptr_t param1, intptr_t param2) {
        FillName(c.bank == 0 ? param1 : param2, c.reported, c.index);
        return 0;
    };
    char name[96];
    // The filler makes a stray write visible: a byte the library leaves alone still reads 'x'.
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(GetUserBank(c.bank, name, c.capacity), 0);
    // With capacity 9, "Orchestra Strings" becomes eight characters and a terminator at name[8],
    // so name[9] must still be 'x'.
    EXPECT_EQ(std::string(name), c.expected);
    EXPECT_EQ(name[c.capacity], 'x') << "wrote past the capacity";
    // Matters for the capacity of 80: min(80, 50) = 50, so byte 50 stays untouched although the
    // caller has room. The 60 characters reported fill the 50-byte record without a terminator,
    // and 49 of them come back.
    EXPECT_EQ(name[std::min<uint16_t>(c.capacity, 50)], 'x') << "a name is never more than 50 bytes";
    const ManagerCall request = manager.Requests().at(0);
    EXPECT_EQ(request.message, message);
    // EXPECT_EQ takes its arguments by reference; the unary plus gives it a plain value instead,
    // which also works for a field that no reference can bind to.
    EXPECT_EQ(+request.string->length, 50u);
    if (c.bank != 0) {
        EXPECT_EQ(request.param1, c.bank);
    } else {
        EXPECT_EQ(request.param2, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, BankNames,
                         ::testing::Values(NameCase{"bank zero", 0, "General MIDI", 0, 50, "General MIDI"},
                                           NameCase{"user bank", 5, "Pianos", 0, 50, "Pianos"},
                                           NameCase{"index 1 empties the name", 5, "Pianos", 1, 50, ""},
                                           NameCase{"small caller buffer", 7, "Orchestra Strings", 0, 9,
                                                    "Orchestr"},
                                           NameCase{"unterminated 50-byte answer", 7, std::string(60, 'n'), 0,
                                                    80, std::string(49, 'n')}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(SynthTest, InstrumentNameNamesTheSlotAndIsEmptyWhenTheRequestFails) {
    manager.answers[kQueryInstrument] = [](intptr_t, intptr_t record) {
        FillName(record, "Grand Piano");
        return 0;
    };
    char name[50] = {};
    EXPECT_EQ(GetUserInstrument(3, 25, name, sizeof name), 0);
    EXPECT_STREQ(name, "Grand Piano");
    const ManagerCall request = manager.Requests().at(0);
    EXPECT_EQ(+request.slot->bank, 3);
    EXPECT_EQ(+request.slot->instrument, 25);
    EXPECT_EQ(+request.string->length, 50u);

    // Replaces the first script and fills no record, so the empty string below can only come from
    // the library clearing the caller's buffer on failure.
    manager.AnswerWith(kQueryInstrument, 9);
    std::strcpy(name, "stale");
    EXPECT_EQ(GetUserInstrument(3, 26, name, sizeof name), 9);
    EXPECT_STREQ(name, "");
}

// The key is spelled out rather than computed, which pins its format: at least two digits, so bank
// 3 is "User03" and bank 120 is "User120".
struct LoadBankCase {
    const char* what;
    int16_t bank;
    int32_t managerResult;
    const char* key;
    bool recorded;
};

class LoadBankRecords : public SynthTest, public ::testing::WithParamInterface<LoadBankCase> {};

// The order shows through the failures: the path is on record even when the load is refused with 7
// or no connection is made, so writing it can't depend on the manager's result. Bank 99 is the
// first that is not recorded.
TEST_P(LoadBankRecords, RecordsThePathBeforeTheRequestForBanksBelow99) {
    const LoadBankCase& c = GetParam();
    // A missing manager is played by refusing the connection, since kNoManager is the library's
    // own result and not an answer to a load.
    if (c.managerResult == kNoManager) {
        manager.AnswerWith(kConnect, 1);
    } else {
        manager.AnswerWith(kLoadBank, c.managerResult);
    }
    EXPECT_EQ(LoadUserBank(c.bank, "C:\\SB\\BANK1.SBK"), c.managerResult);
    EXPECT_EQ(Sbwin("UserBank", c.key), c.recorded ? "C:\\SB\\BANK1.SBK" : kAbsent);
    // Without a connection no load is sent, and at(0) on the empty list would throw.
    if (c.managerResult != kNoManager) {
        const ManagerCall request = manager.Requests().at(0);
        EXPECT_EQ(request.param1, static_cast<uint16_t>(c.bank));
        EXPECT_EQ(request.path, "C:\\SB\\BANK1.SBK");
        // The length counts the characters of the path without its terminator.
        EXPECT_EQ(+request.string->length, 15u);
        EXPECT_EQ(+request.string->emulation, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sbwin, LoadBankRecords,
                         ::testing::Values(LoadBankCase{"loaded", 3, 0, "User03", true},
                                           LoadBankCase{"manager missing", 3, kNoManager, "User03", true},
                                           LoadBankCase{"load refused", 12, 7, "User12", true},
                                           LoadBankCase{"bank 99", 99, 0, "User99", false},
                                           LoadBankCase{"bank 120", 120, 0, "User120", false}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(SynthTest, LoadInstrumentPassesSlotPathAndSignedSourceAndLeavesSbwinAlone) {
    EXPECT_EQ(LoadUserInstrument(2, 40, "C:\\SB\\PIANO.SBK", -3), 0);
    const ManagerCall request = manager.Requests().at(0);
    EXPECT_EQ(request.message, kLoadInstrument);
    EXPECT_EQ(+request.slot->bank, 2);
    EXPECT_EQ(+request.slot->instrument, 40);
    EXPECT_EQ(request.path, "C:\\SB\\PIANO.SBK");
    // The source number -3 is widened with its sign to 32 bits: 2^32 - 3 = 0xFFFFFFFD, not
    // 0x0000FFFD.
    EXPECT_EQ(+request.string->index, 0xFFFFFFFDu);
    EXPECT_EQ(+request.string->emulation, 0);
    // Stronger than looking for a missing key: no setting at all was written, so the file was
    // never created.
    EXPECT_FALSE(std::filesystem::exists(home.Windows() / "SBWIN.INI"));
}

// An absent key and an empty value are different states here: clearing leaves an absent key absent
// and doesn't create an empty one.
struct ClearCase {
    const char* what;
    int16_t bank;
    const char* before; // nullptr: key absent
    std::string after;
};

class ClearBankRecords : public SynthTest, public ::testing::WithParamInterface<ClearCase> {};

// The scripted 4 is a failure, yet the recorded path is emptied all the same and the 4 is passed
// on. Bank 99 lies outside the recorded range, so its value survives while the clear is still
// sent.
TEST_P(ClearBankRecords, EmptiesARecordedPathAndAlwaysSendsTheClear) {
    const ClearCase& c = GetParam();
    const std::string key = UserBankKey(c.bank);
    if (c.before != nullptr) {
        SetSbwin("UserBank", key.c_str(), c.before);
    }
    manager.AnswerWith(kClearBank, 4);
    EXPECT_EQ(ClearUserBank(c.bank), 4);
    EXPECT_EQ(Sbwin("UserBank", key.c_str()), c.after);
    ASSERT_EQ(manager.Requests().size(), 1u);
    EXPECT_EQ(manager.Requests()[0].message, kClearBank);
    EXPECT_EQ(manager.Requests()[0].param1, c.bank);
}

INSTANTIATE_TEST_SUITE_P(Sbwin, ClearBankRecords,
                         ::testing::Values(ClearCase{"recorded", 4, "C:\\A.SBK", ""},
                                           ClearCase{"key absent", 4, nullptr, kAbsent},
                                           ClearCase{"already empty", 4, "", ""},
                                           ClearCase{"bank 99 keeps its key", 99, "C:\\A.SBK", "C:\\A.SBK"}),
                         [](const auto& info) { return std::to_string(info.index); });

// The key is written by hand because loading bank 120 would not record it; refreshing reads it
// nonetheless. The two scripted results differ, so 6 shows that the load's result is the one
// returned.
TEST_F(SynthTest, RefreshOfAUserBankClearsAndReloadsItsRecordedFile) {
    SetSbwin("UserBank", "User120", "C:\\SB\\BIG.SBK");
    manager.AnswerWith(kClearBank, 0);
    manager.AnswerWith(kLoadBank, 6);
    EXPECT_EQ(RefreshBank(120), 6);
    const auto requests = manager.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].message, kClearBank);
    EXPECT_EQ(requests[0].param1, 120);
    EXPECT_EQ(requests[1].message, kLoadBank);
    EXPECT_EQ(requests[1].param1, 120);
    EXPECT_EQ(requests[1].path, "C:\\SB\\BIG.SBK");
    // Connect, request and close make three messages, and two requests make six.
    EXPECT_EQ(manager.Messages().size(), 6u) << "each request has its own connection";
}

// A load sent by mistake would be answered with the default 0, so the 3 confirms that the clear's
// result is returned.
TEST_F(SynthTest, RefreshOfAUserBankWithoutRecordedFileOnlyClears) {
    manager.AnswerWith(kClearBank, 3);
    EXPECT_EQ(RefreshBank(8), 3);
    ASSERT_EQ(manager.Requests().size(), 1u);
    EXPECT_EQ(manager.Requests()[0].message, kClearBank);
}

// The value first is the emulation selected on the way: 1 when 0 is active, otherwise 0. It has to
// differ from the active one, or there would be no switch away.
struct EmulationRefreshCase {
    uint16_t active;
    intptr_t first;
};

class BankZeroRefresh : public SynthTest, public ::testing::WithParamInterface<EmulationRefreshCase> {};

TEST_P(BankZeroRefresh, SwitchesAwayAndBackToTheReportedEmulation) {
    const uint16_t active = GetParam().active;
    manager.answers[kQueryBankZero] = [active](intptr_t record, intptr_t) {
        FillName(record, "ROM", 0, active);
        return 0;
    };
    // The first switch fails with 9 and the second gives 5. Getting 5 back shows that a failed
    // switch away doesn't stop the switch back, and that the last result counts.
    int call = 0;
    manager.answers[kSetEmulation] = [&call](intptr_t, intptr_t) { return ++call == 1 ? 9 : 5; };
    EXPECT_EQ(RefreshBank(0), 5);
    const auto requests = manager.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].message, kQueryBankZero);
    // This query offers a 256-byte string, unlike the 50 bytes of the name queries.
    EXPECT_EQ(+requests[0].string->length, 256u);
    EXPECT_EQ(requests[1].message, kSetEmulation);
    EXPECT_EQ(requests[1].param1, GetParam().first);
    EXPECT_EQ(requests[2].message, kSetEmulation);
    EXPECT_EQ(requests[2].param1, active);
}

INSTANTIATE_TEST_SUITE_P(Refresh, BankZeroRefresh,
                         ::testing::Values(EmulationRefreshCase{0, 1}, EmulationRefreshCase{1, 0},
                                           EmulationRefreshCase{2, 0}, EmulationRefreshCase{3, 0}));

// The failed query leaves no emulation to go by, so both calls return its 12. Two requests in
// total means one query for each, with no emulation set and no instrument loaded.
TEST_F(SynthTest, BankZeroRefreshWithoutAReportedEmulationSelectsNothing) {
    manager.AnswerWith(kQueryBankZero, 12);
    EXPECT_EQ(RefreshBank(0), 12);
    EXPECT_EQ(RefreshInstrument(0, 4), 12);
    EXPECT_EQ(manager.Requests().size(), 2u);
}

// Section and key say where the bank's file is looked up. For bank 0 the reported emulation picks
// a key in "AWE32", with "NONE" for a number such as 9; for a user bank the emulation plays no
// part.
struct SlotRefreshCase {
    const char* what;
    int16_t bank;
    uint16_t emulation;
    const char* section;
    const char* key;
};

class SlotRefresh : public SynthTest, public ::testing::WithParamInterface<SlotRefreshCase> {};

TEST_P(SlotRefresh, ReloadsTheSameNumberFromTheBanksFile) {
    const SlotRefreshCase& c = GetParam();
    SetSbwin(c.section, c.key, "C:\\SB\\SOURCE.SBK");
    manager.answers[kQueryBankZero] = [&c](intptr_t record, intptr_t) {
        FillName(record, "ROM", 0, c.emulation);
        return 0;
    };
    EXPECT_EQ(RefreshInstrument(c.bank, 25), 0);
    const auto requests = manager.Requests();
    const ManagerCall& load = requests.back();
    ASSERT_EQ(load.message, kLoadInstrument);
    EXPECT_EQ(+load.slot->bank, c.bank);
    EXPECT_EQ(+load.slot->instrument, 25);
    // The instrument number serves twice, as the slot to fill and as the instrument to take from
    // the file.
    EXPECT_EQ(+load.string->index, 25u);
    EXPECT_EQ(load.path, "C:\\SB\\SOURCE.SBK");
    // Bank 0 needs a query for the active emulation before the load; a user bank goes straight to
    // it. The load succeeds by default, so no clear follows.
    EXPECT_EQ(requests.size(), c.bank == 0 ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Refresh, SlotRefresh,
                         ::testing::Values(SlotRefreshCase{"General Sound", 0, 1, "AWE32", "GS"},
                                           SlotRefreshCase{"General MIDI", 0, 0, "AWE32", "GM"},
                                           SlotRefreshCase{"MT-32", 0, 2, "AWE32", "MT"},
                                           SlotRefreshCase{"user synth", 0, 3, "AWE32", "USER"},
                                           SlotRefreshCase{"unknown emulation", 0, 9, "AWE32", "NONE"},
                                           SlotRefreshCase{"user bank", 14, 0, "UserBank", "User14"}),
                         [](const auto& info) { return std::to_string(info.index); });

// The load's 6 is dropped once the clear has run: the call returns 0 and later 8, both from the
// clear. Negative numbers must arrive as -2 and -1, not as their unsigned 16-bit forms 65534 and
// 65535.
TEST_F(SynthTest, FailedSlotReloadClearsTheSlotWithSignedNumbers) {
    manager.AnswerWith(kLoadInstrument, 6);
    manager.AnswerWith(kClearInstrument, 0);
    EXPECT_EQ(RefreshInstrument(-2, -1), 0);
    const ManagerCall clear = manager.Requests().back();
    EXPECT_EQ(clear.message, kClearInstrument);
    EXPECT_EQ(clear.param1, -2);
    EXPECT_EQ(clear.param2, -1);
    EXPECT_EQ(manager.Requests().front().path, "") << "no recorded file: the load goes ahead all the same";

    // The load is still scripted to fail with 6, so this call ends in a clear as well.
    manager.AnswerWith(kClearInstrument, 8);
    EXPECT_EQ(RefreshInstrument(3, 1), 8);
}

// An argument of -1 asks for the recorded emulation, or 0 when there is none; sent is the number
// the manager must then receive.
struct EmulationCase {
    const char* what;
    const char* recorded; // nullptr: no "Synthesizer" key
    int16_t argument;
    int32_t managerResult;
    intptr_t sent;
    std::string after;
};

class EmulationSelection : public SynthTest, public ::testing::WithParamInterface<EmulationCase> {};

// Unlike a bank's path, the setting waits for the manager's answer: a refused 2 leaves "1" in
// place, and a refusal without a key doesn't create one.
TEST_P(EmulationSelection, RecordsTheEmulationOnlyAfterSuccess) {
    const EmulationCase& c = GetParam();
    if (c.recorded != nullptr) {
        SetSbwin("AWE32", "Synthesizer", c.recorded);
    }
    manager.AnswerWith(kSetEmulation, c.managerResult);
    EXPECT_EQ(SetEmulation(c.argument), c.managerResult);
    EXPECT_EQ(manager.Requests().at(0).param1, c.sent);
    EXPECT_EQ(Sbwin("AWE32", "Synthesizer"), c.after);
}

INSTANTIATE_TEST_SUITE_P(Sbwin, EmulationSelection,
                         ::testing::Values(EmulationCase{"-1 without key", nullptr, -1, 0, 0, "0"},
                                           EmulationCase{"-1 takes the recorded one", "2", -1, 0, 2, "2"},
                                           EmulationCase{"explicit", "0", 3, 0, 3, "3"},
                                           EmulationCase{"refused", "1", 2, 4, 2, "1"},
                                           EmulationCase{"refused without key", nullptr, 2, 4, 2, kAbsent}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(SynthTest, WithoutManagerEveryOperationIsNoManagerButSbwinIsStillKept) {
    // Refusing the connection is enough to make every later operation report no manager.
    manager.AnswerWith(kConnect, 1);
    char name[50] = "stale";
    EXPECT_EQ(QueryDram(), 0u);
    EXPECT_EQ(GetUserBank(3, name, sizeof name), kNoManager);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetUserInstrument(3, 1, name, sizeof name), kNoManager);
    EXPECT_EQ(LoadUserInstrument(3, 1, "C:\\X.SBK", 0), kNoManager);
    EXPECT_EQ(LoadUserBank(3, "C:\\X.SBK"), kNoManager);
    EXPECT_EQ(RefreshBank(0), kNoManager);
    EXPECT_EQ(RefreshBank(3), kNoManager);
    EXPECT_EQ(RefreshInstrument(3, 1), kNoManager);
    EXPECT_EQ(ClearUserBank(3), kNoManager);
    EXPECT_EQ(SetEmulation(1), kNoManager);
    // Empty rather than absent proves two writes: the load recorded the path and a clear emptied
    // it, as clearing alone would have left the key absent.
    EXPECT_EQ(Sbwin("UserBank", "User03"), "");
    EXPECT_EQ(Sbwin("AWE32", "Synthesizer"), kAbsent);
}

} // namespace
} // namespace synthtest
