/*
 * Checks how the library binds to the manager module, wraps a request in a connection, and asks
 * the SysEx driver whether it is there. The fixture's manager object stands in for module loading:
 * tests set the handles and answers it gives, then read back which modules were loaded and freed
 * and which calls arrived. An accepted request shows up as three calls, connect, the translated
 * message and close, while a failed binding shows up as none.
 */
#include "lib/manager/driver_presence.h"
#include "lib/manager/registered_window.h"
#include "tests/lib/manager/talmiron_fixture.h"

#include <gtest/gtest.h>

namespace synthtest {
namespace {

using namespace manager_protocol;
using talmiron::ManagerRequest;

// Describes what loading the manager yields: the handle, whether the module has the entry, and
// whether the library gets as far as looking for it.
struct UnboundCase {
    const char* what;
    platform::ModuleHandle handle;
    bool hasEntry;
    bool entryLookedUp;
};

class UnboundManager : public SynthTest, public ::testing::WithParamInterface<UnboundCase> {
protected:
    // The handle and the entry are set before the base set-up, so that a binding made there
    // already sees them.
    void SetUp() override {
        manager.managerHandle = GetParam().handle;
        manager.managerHasEntry = GetParam().hasEntry;
        SynthTest::SetUp();
    }
};

TEST_P(UnboundManager, AnswersNoManagerWithoutCallingTheEntry) {
    EXPECT_EQ(talmiron::TestManager(), 0);
    EXPECT_EQ(ManagerRequest(talmiron::kClearBankRequest, 1, 0), talmiron::kNoManager);
    EXPECT_EQ(ManagerRequest(talmiron::kQueryDramRequest, 0, 0), talmiron::kNoManager);
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_EQ(!manager.lookedUp.empty(), GetParam().entryLookedUp);
}

// A handle of 32 or less means the load failed, so no entry is looked up. 33 is the first value
// that counts as a module, and the search for the entry then fails.
INSTANTIATE_TEST_SUITE_P(Binding, UnboundManager,
                         ::testing::Values(UnboundCase{"file missing", 2, true, false},
                                           UnboundCase{"handle of exactly 32", 32, true, false},
                                           UnboundCase{"module without the entry", 33, false, true}),
                         [](const auto& info) { return std::to_string(info.index); });

// The second ExitLibrary still answers 1 but frees nothing, so the list of freed handles holds a
// single one.
TEST_F(SynthTest, BoundManagerIsReportedAndReleasedOnceAtExit) {
    EXPECT_EQ(talmiron::TestManager(), 1);
    EXPECT_EQ(manager.loaded, std::vector<std::string>{"AWEMAN.DLL"});
    EXPECT_EQ(talmiron::ExitLibrary(), 1);
    EXPECT_EQ(talmiron::ExitLibrary(), 1);
    EXPECT_EQ(manager.freed, std::vector<platform::ModuleHandle>{RecordingManager::kManagerHandle});
    // Once released, nothing calls into the module any more.
    EXPECT_EQ(talmiron::TestManager(), 0);
    EXPECT_EQ(ManagerRequest(talmiron::kClearBankRequest, 1, 0), talmiron::kNoManager);
    EXPECT_TRUE(manager.calls.empty());
}

TEST_F(SynthTest, LibraryStartForgetsTheRegisteredWindow) {
    talmiron::SetRegisteredWindow(12);
    talmiron::StartLibrary();
    EXPECT_EQ(talmiron::RegisteredWindow(), 0);
}

// The connect call carries connection 0, as none exists yet; the two calls after it carry the one
// the manager handed out. The parameters 5 and 9 pass through unchanged, and so does the answer 7.
TEST_F(SynthTest, EveryRequestIsConnectRequestClose) {
    manager.AnswerWith(kClearBank, 7);
    EXPECT_EQ(ManagerRequest(talmiron::kClearBankRequest, 5, 9), 7);
    ASSERT_EQ(manager.Messages(), (std::vector<uint16_t>{kConnect, kClearBank, kClose}));
    const ManagerCall& connect = manager.calls[0];
    EXPECT_EQ(connect.connection, 0u);
    EXPECT_NE(connect.param1, 0);
    EXPECT_EQ(connect.param2, 0);
    for (const ManagerCall* call : {&manager.calls[1], &manager.calls[2]}) {
        EXPECT_EQ(call->connection, RecordingManager::kConnection);
    }
    EXPECT_EQ(manager.calls[1].param1, 5);
    EXPECT_EQ(manager.calls[1].param2, 9);
    EXPECT_EQ(manager.calls[2].param1, 0);
    EXPECT_EQ(manager.calls[2].param2, 0);
}

// A close belongs to an accepted connection, so after the nonzero answer 3 to kConnect nothing
// more is sent.
TEST_F(SynthTest, RefusedConnectionIsNoManagerAndSendsNoClose) {
    manager.AnswerWith(kConnect, 3);
    EXPECT_EQ(ManagerRequest(talmiron::kClearBankRequest, 5, 0), talmiron::kNoManager);
    EXPECT_EQ(manager.Messages(), std::vector<uint16_t>{kConnect});
}

// The library's request codes differ from the manager's message numbers: 202 arrives as 905, for
// instance. Code 308 is passed on as it is.
TEST_F(SynthTest, CodesReachTheManagerUnderTheirMessageNumbers) {
    const std::pair<uint16_t, uint16_t> translations[] = {
        {202, 905}, {203, 907}, {204, 908}, {205, 910}, {206, 911}, {207, 913},
        {304, 904}, {305, 906}, {306, 909}, {307, 912}, {308, 308},
    };
    // Zeroed room for whichever record a message carries.
    alignas(8) uint8_t first[64] = {};
    // The two buffers have different addresses, so swapped parameters would be noticed.
    alignas(8) uint8_t second[64] = {};
    const auto param1 = reinterpret_cast<intptr_t>(first);
    const auto param2 = reinterpret_cast<intptr_t>(second);
    for (const auto& [code, message] : translations) {
        // Clearing the calls lets each code be checked for its own three, with the request at
        // index 1.
        manager.calls.clear();
        manager.AnswerWith(message, 40);
        EXPECT_EQ(ManagerRequest(code, param1, param2), 40) << code;
        ASSERT_EQ(manager.calls.size(), 3u) << code;
        EXPECT_EQ(manager.calls[1].message, message) << code;
        EXPECT_EQ(manager.calls[1].param1, param1) << code;
        EXPECT_EQ(manager.calls[1].param2, param2) << code;
    }
}

// An empty answer stands for a module that lacks the entry; released tells whether the handle must
// be given back.
struct DriverCase {
    const char* what;
    platform::ModuleHandle handle;
    std::optional<int16_t> answer;
    int16_t expected;
    bool released;
};

class DriverPresence : public SynthTest, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverPresence, AsksTheDriverAndAlwaysReleasesIt) {
    manager.driverHandle = GetParam().handle;
    manager.driverAnswer = GetParam().answer;
    EXPECT_EQ(talmiron::TestDriver(), GetParam().expected);
    EXPECT_EQ(manager.loaded.back(), "Pentorix.drv");
    // The list may be empty when the driver did not load, so that is tested before its last
    // element is read.
    const bool released = !manager.freed.empty() && manager.freed.back() == GetParam().handle;
    EXPECT_EQ(released, GetParam().released);
}

// Handle 32 is a failed load and must not be freed, while 0x200 is freed even if the entry is
// absent. The answer -2 is returned as it is, not turned into 0 or 1.
INSTANTIATE_TEST_SUITE_P(Binding, DriverPresence,
                         ::testing::Values(DriverCase{"no driver file", 32, int16_t{1}, 0, false},
                                           DriverCase{"file without the entry", 0x200, std::nullopt, 0, true},
                                           DriverCase{"driver loaded", 0x200, int16_t{1}, 1, true},
                                           DriverCase{"driver answers its own value", 0x200, int16_t{-2}, -2,
                                                      true}),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace synthtest
