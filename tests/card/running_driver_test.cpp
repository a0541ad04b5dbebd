// The SysEx driver as the system enables it: TALMIRON bound through the module loader, the input
// SYSTEM.INI names, the message format of KESTRAVO.INI.
#include "card/pentorix/running_driver.h"
#include "platform/midi.h"
#include "platform/midi_bytes.h"
#include "platform/profile.h"
#include "tests/lib/manager/temporary_home.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Guards the list because a request can be added by the driver while the test is polling for it.
std::mutex requestsMutex;
std::vector<std::string> requests;

// Handed out as a bare procedure address, so it can carry no object with it; that is why the list
// is global. The text is copied at once and the pointer is not kept.
void RecordRequest(intptr_t text) {
    std::lock_guard lock(requestsMutex);
    requests.emplace_back(reinterpret_cast<const char*>(text));
}

// Returns a copy made under the lock, so callers can compare it while further requests come in.
std::vector<std::string> Requests() {
    std::lock_guard lock(requestsMutex);
    return requests;
}

// TALMIRON as a module with AWENOTIFYLOADBANK, or without it; every load is matched by a free.
class TalmironLoader final : public platform::ModuleLoader {
public:
    bool present = true;
    bool withEntry = true;
    int loads = 0;
    int frees = 0;

    // In the 16-bit Windows convention a LoadLibrary result below 32 is an error, so 2 means
    // failure and is not counted as a load. kHandle lies well above that limit.
    platform::ModuleHandle LoadLibrary(const char* name) override {
        if (!present || std::string(name) != "TALMIRON.DLL") {
            return 2;
        }
        ++loads;
        return kHandle;
    }
    // With withEntry off the module still loads but has no entry, which is the case where the
    // caller has to give back a library it already holds.
    platform::ProcAddress GetProcAddress(platform::ModuleHandle module, const char* entry) override {
        if (module == kHandle && withEntry && std::string(entry) == "AWENOTIFYLOADBANK") {
            return reinterpret_cast<platform::ProcAddress>(&RecordRequest);
        }
        return nullptr;
    }
    void FreeLibrary(platform::ModuleHandle module) override {
        if (module == kHandle) {
            ++frees;
        }
    }

private:
    static constexpr platform::ModuleHandle kHandle = 0x1234;
};

class RunningDriverTest : public ::testing::Test {
protected:
    // The list is global and outlives a test, so requests left by an earlier one would otherwise
    // be counted here.
    void SetUp() override {
        std::lock_guard lock(requestsMutex);
        requests.clear();
    }
    // A failing ASSERT here returns from this helper only; the calling test goes on.
    void UseInput(const char* input) {
        ASSERT_TRUE(platform::WritePrivateProfileString("Pentorix.drv", "Input", input, "SYSTEM.INI"));
    }
    static void Send(std::vector<uint8_t> message) { platform::LoopbackInjectBytes(message); }
    // Appends the closing F7 itself, so the prefix has to bring the opening F0.
    static std::vector<uint8_t> Message(std::initializer_list<uint8_t> prefix, const std::string& path) {
        std::vector<uint8_t> bytes(prefix);
        bytes.insert(bytes.end(), path.begin(), path.end());
        bytes.push_back(0xF7);
        return bytes;
    }
    // Accepts more requests than asked for, so callers compare the list itself to catch extra
    // ones. It returns false when the wait runs out.
    static bool WaitForRequests(size_t count) {
        return testsupport::WaitUntil([count] { return Requests().size() >= count; });
    }

    synthtest::TemporaryHome home;
    TalmironLoader loader;
};

TEST_F(RunningDriverTest, ListensOnTheLoopbackWithTheFormatOfTheSettings) {
    UseInput("loopback");
    // The stream is a temporary, closed at the end of the statement, so the settings are on disk
    // before Start reads them.
    std::ofstream(home.Root() / "KESTRAVO.INI") << "[SysEx]\r\nPrev=F0 7D 01\r\nPost=F7\r\n";
    {
        // The inner block ends the driver's life before the checks on released modules and later
        // messages.
        const auto running = pentorix::RunningDriver::Start(loader);
        ASSERT_NE(running, nullptr);
        // Sent first on purpose: once the second message has produced its request, a request for
        // this one would already stand before it in the list.
        Send(Message({0xF0, 0x41, 0x57, 0x45}, "C:\\DEFAULT.AWB")); // the default format is foreign now
        Send(Message({0xF0, 0x7D, 0x01}, "C:\\LIVE.AWB"));
        ASSERT_TRUE(WaitForRequests(1));
        EXPECT_EQ(Requests(), std::vector<std::string>{"C:\\LIVE.AWB"});
        EXPECT_EQ(running->counts().found, 1u);
    }
    EXPECT_EQ(loader.frees, loader.loads) << "TALMIRON is released when the driver stops";
    // The loopback hands a packet to every input open, in order: once an input opened now has it, the
    // driver's input would have had it too.
    std::atomic<bool> arrived{false};
    // Declared after the flag it captures, so the input is closed before the flag goes away.
    const auto later = platform::OpenLoopbackBytesInput([&arrived](std::span<const uint8_t>) { arrived = true; });
    Send(Message({0xF0, 0x7D, 0x01}, "C:\\LATER.AWB"));
    ASSERT_TRUE(testsupport::WaitUntil([&arrived] { return arrived.load(); }));
    EXPECT_EQ(Requests().size(), 1u) << "nothing is asked for once the driver stopped";
}

TEST_F(RunningDriverTest, DoesNotStartWithoutTalmironOrItsInput) {
    UseInput("loopback");
    loader.present = false;
    EXPECT_EQ(pentorix::RunningDriver::Start(loader), nullptr);
    loader.present = true;
    // The library now loads but lacks the entry, so this failed start must free it; the comparison
    // at the end of the test would show a missing free.
    loader.withEntry = false;
    EXPECT_EQ(pentorix::RunningDriver::Start(loader), nullptr);
    loader.withEntry = true;
    // Library and entry are both in place again, which leaves the unknown input name as the reason
    // for the refusal.
    UseInput("nowhere");
    EXPECT_EQ(pentorix::RunningDriver::Start(loader), nullptr);
    // On a machine with host MIDI the default port might open, so the case is tested only where it
    // cannot.
    if (!platform::HostMidiAvailable()) {
        // A null value deletes the key, which brings the default input into play.
        ASSERT_TRUE(platform::WritePrivateProfileString("Pentorix.drv", "Input", nullptr, "SYSTEM.INI"));
        EXPECT_EQ(pentorix::RunningDriver::Start(loader), nullptr)
            << "the host port by default: no host sequencer, no PENTORIX port, no running driver";
    }
    EXPECT_EQ(loader.frees, loader.loads);
}

} // namespace
