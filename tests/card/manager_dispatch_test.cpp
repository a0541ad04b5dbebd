/*
 * Drives the card's manager dispatcher as a client would, with numbered messages, two
 * pointer-sized parameters and records passed by address. A test opens a connection, sends its
 * message on it and closes it again, mostly through one helper that does the three steps together.
 * The dispatcher and the card model live as long as the test, so what one request loads or sets is
 * there for the next one on a new connection. Results are compared with the card's codes, and the
 * records are then read for what the call wrote.
 */
#include "card/aweman/manager_dispatch.h"
#include "lib/manager/protocol/manager_protocol.h"
#include "tests/card/card_fixture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace cardtest {
namespace {

using namespace manager_protocol;

class DispatchTest : public CardTest {
protected:
    // Messages carry records as plain integers, so the record behind the address must stay alive
    // until Handle returns.
    intptr_t Address(const void* record) { return reinterpret_cast<intptr_t>(record); }

    // The connect message itself goes out on connection 0, and the dispatcher writes the new
    // handle through the first parameter. The checks are EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    uint32_t Connect() {
        uint32_t connection = 0;
        EXPECT_EQ(dispatch.Handle(0, kConnect, Address(&connection), 0), 0);
        return connection;
    }

    // Gives each message a connection of its own. The close is checked even when the message was
    // refused, so a refusal must leave the connection usable.
    int32_t Request(uint16_t message, intptr_t param1, intptr_t param2) {
        const uint32_t connection = Connect();
        const int32_t result = dispatch.Handle(connection, message, param1, param2);
        EXPECT_EQ(dispatch.Handle(connection, kClose, 0, 0), 0);
        return result;
    }

    // Initialized after the CardTest base, which must therefore have its model ready by the end of
    // its constructor.
    card::ManagerDispatch dispatch{*model};
};

TEST_F(DispatchTest, RequestsNeedAnOpenConnection) {
    uint32_t total = 0;
    uint32_t free = 0;
    EXPECT_NE(dispatch.Handle(0, kQueryDram, Address(&total), Address(&free)), 0);
    const uint32_t connection = Connect();
    EXPECT_NE(connection, 0u);
    EXPECT_EQ(dispatch.Handle(connection, kQueryDram, Address(&total), Address(&free)), 0);
    // 2048 * 512 is 1,048,576. Nothing has been loaded in this test, so the free amount must equal
    // the total.
    EXPECT_EQ(total, 2048u * 512);
    EXPECT_EQ(free, total);
    EXPECT_EQ(dispatch.Handle(connection, kClose, 0, 0), 0);
    // A closed handle is refused for queries and for a second close alike, and the failed calls
    // leave no connection open.
    EXPECT_NE(dispatch.Handle(connection, kQueryDram, Address(&total), Address(&free)), 0);
    EXPECT_NE(dispatch.Handle(connection, kClose, 0, 0), 0);
    EXPECT_EQ(dispatch.OpenConnections(), 0u);
    EXPECT_NE(dispatch.Handle(0, kConnect, 0, 0), 0) << "no cell for the handle";
}

TEST_F(DispatchTest, UnknownMessagesAndMissingRecordsAreRefused) {
    EXPECT_EQ(Request(903, 0, 0), card::kUnknownMessage);
    EXPECT_EQ(Request(0, 0, 0), card::kUnknownMessage);
    // A usable first record, so that in the rows that pass it the refusal can come from the
    // missing second record alone.
    ManagerInstrumentRecord slot{0, 1, 1};
    const std::pair<uint16_t, std::pair<intptr_t, intptr_t>> missing[] = {
        {kQueryDram, {0, 0}},       {kGetEffects, {0, 0}},
        {kSetEffects, {0, 0}},      {kQueryBankZero, {0, 0}},
        {kLoadBank, {1, 0}},        {kQueryUserBank, {1, 0}},
        {kLoadInstrument, {0, 0}},  {kLoadInstrument, {Address(&slot), 0}},
        {kQueryInstrument, {0, 0}}, {kQueryInstrument, {Address(&slot), 0}},
    };
    for (const auto& [message, params] : missing) {
        EXPECT_EQ(Request(message, params.first, params.second), card::kBadRecord) << message;
    }
}

TEST_F(DispatchTest, NamesFitTheBufferTheRecordDeclares) {
    const std::string path =
        WriteSbk(testsupport::SbkBuilder().SetInfo("INAM", "Orchestra").AddPreset("Violins", 40), "ORCH.SBK");
    // The length excludes the terminating zero. The record wants a writable pointer, hence the
    // cast, and it points into path, which has to outlive the request.
    ManagerStringRecord load{static_cast<uint32_t>(path.size()), const_cast<char*>(path.c_str()), 0, 0};
    ASSERT_EQ(Request(kLoadBank, 6, Address(&load)), 0);

    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    // Five bytes hold four characters and the zero, so "Orchestra" comes back as "Orch". The index
    // starts at 7 so that the 0 checked below must have been written by the call.
    ManagerStringRecord name{5, buffer, 7, 0};
    EXPECT_EQ(Request(kQueryUserBank, 6, Address(&name)), 0);
    EXPECT_STREQ(buffer, "Orch");
    EXPECT_EQ(+name.index, 0u);
    // The terminating zero sits at buffer[4]; this is the first byte past the declared size and
    // must keep its fill.
    EXPECT_EQ(buffer[5], 'x');

    ManagerInstrumentRecord slot{0, 6, 40};
    ManagerStringRecord instrument{sizeof buffer, buffer, 0, 0};
    EXPECT_EQ(Request(kQueryInstrument, Address(&slot), Address(&instrument)), 0);
    EXPECT_STREQ(buffer, "Violins");

    // Nothing was loaded into bank 7. The query still succeeds, clears the "Violins" left in the
    // buffer and marks the bank through the index.
    ManagerStringRecord empty{16, buffer, 0, 0};
    EXPECT_EQ(Request(kQueryUserBank, 7, Address(&empty)), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(+empty.index, kBankWithoutName);

    // Bank 6 has a name, but a size of 0 leaves no room even for the terminating zero, so the
    // record is refused.
    ManagerStringRecord none{0, buffer, 0, 0};
    EXPECT_EQ(Request(kQueryUserBank, 6, Address(&none)), card::kBadRecord);
}

// The path is read whole: the first 4,096 characters of the longer one name ORCH.SBK, the whole
// names a file inside it, which does not exist.
TEST_F(DispatchTest, LongPathsAreTakenWholeNeverCut) {
    const std::string file = WriteSbk(testsupport::SbkBuilder().AddPreset("Violins", 40), "ORCH.SBK");
    // Repeated backslashes bring the path to exactly 4,096 characters. With an 11-character file
    // name that is 2 for the drive, 4,085 backslashes and the remaining 9.
    const std::string padded = "C:" + std::string(4096 - file.size(), '\\') + file.substr(2);
    ASSERT_EQ(padded.size(), 4096u);
    // The second path goes through a folder that does not exist. Resolving the ".." in the text
    // alone would turn it into ORCH.SBK and load it by mistake.
    const std::string cases[] = {padded + "\\MORE.SBK", "C:\\" + std::string(300, 'A') + "\\..\\ORCH.SBK"};
    for (const auto& path : cases) {
        ManagerStringRecord record{static_cast<uint32_t>(path.size()), const_cast<char*>(path.c_str()), 40,
                                   0};
        EXPECT_EQ(Request(kLoadBank, 2, Address(&record)), card::kUnreadableFile);
        ManagerInstrumentRecord slot{0, 2, 7};
        EXPECT_EQ(Request(kLoadInstrument, Address(&slot), Address(&record)), card::kUnreadableFile);
    }
    // The counter-check: the padded path by itself loads, so the refusals above do not come from
    // its length or its backslashes.
    ManagerStringRecord whole{static_cast<uint32_t>(padded.size()), const_cast<char*>(padded.c_str()), 40, 0};
    EXPECT_EQ(Request(kLoadBank, 2, Address(&whole)), card::kSuccess);
}

TEST_F(DispatchTest, BankZeroQueryReportsTheEmulation) {
    ASSERT_EQ(Request(kSetEmulation, 2, 0), 0);
    char buffer[256] = {};
    // Index 5 and emulation 9 are deliberately wrong on entry, so the 0 and 2 expected below show
    // that the query fills both fields.
    ManagerStringRecord record{sizeof buffer, buffer, 5, 9};
    EXPECT_EQ(Request(kQueryBankZero, Address(&record), 0), 0);
    EXPECT_EQ(+record.emulation, 2);
    EXPECT_EQ(+record.index, 0u);
    EXPECT_STREQ(buffer, "MT-32");
    EXPECT_NE(Request(kQueryUserBank, 0, Address(&record)), 0) << "bank 0 is asked with its own message";
}

TEST_F(DispatchTest, EffectTypesAreKeptAndReported) {
    ManagerEffectsRecord set{};
    set.reverb = 4;
    set.chorus = 2;
    EXPECT_EQ(Request(kSetEffects, Address(&set), 0), 0);
    ManagerEffectsRecord get{};
    // This request runs on another connection than the one that set the types, so they must be
    // kept beyond the connection.
    EXPECT_EQ(Request(kGetEffects, Address(&get), 0), 0);
    EXPECT_EQ(+get.reverb, 4);
    EXPECT_EQ(+get.chorus, 2);
    // The record is otherwise the one accepted above, so the reverb type 9 is what gets it
    // refused.
    set.reverb = 9;
    EXPECT_EQ(Request(kSetEffects, Address(&set), 0), card::kOutOfRange);
}

TEST_F(DispatchTest, NumbersBeyondTheirRangeAreRefusedNotWrapped) {
    // The shift needs an intptr_t of 64 bits; the value is 4,294,967,299.
    const intptr_t wide = (intptr_t{1} << 32) + 3; // would be bank 3 if cut to 32 bits
    EXPECT_EQ(Request(kClearBank, wide, 0), card::kOutOfRange);
    EXPECT_EQ(Request(kSetEmulation, wide, 0), card::kOutOfRange);
    EXPECT_EQ(Request(kClearInstrument, -1, -1), card::kOutOfRange);
    // Bank 3 is the number the wide value would wrap to, and it is accepted here with instrument
    // 127 although this test loaded nothing there.
    EXPECT_EQ(Request(kClearInstrument, 3, 127), 0);
}

} // namespace
} // namespace cardtest
