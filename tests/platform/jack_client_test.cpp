// The platform's JACK clients closed one right after another, as the program closes its card and
// drivers at its end: on a running server, and after the server stopped and came back. Closing must always end, and the process must be able to join JACK again afterwards.
// Each case runs many rounds: the fault it guards against (libjack cancelling one of its own
// threads while it holds a lock of the whole process) comes only now and then. The server is never
// killed with SIGKILL here: that can leave JACK's metadata database, shared by every JACK client on
// the machine, broken for the clients of other tests (they crash in jack_client_open).
#include "platform/jack_client.h"
#include "tests/support/jack/private_jack_server.h"
#include "tests/support/wait_until.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::JackClient;
using platform::JackClientSpec;
using testsupport::PrivateJackServer;
using testsupport::WaitUntil;

constexpr int kClients = 4;
constexpr int kRounds = 15;

enum class ServerEnd { KeepsRunning, StopsAndComesBack };

struct ClosingCase {
    const char* name;
    ServerEnd end;
};

class ClosingJackClients : public ::testing::TestWithParam<ClosingCase> {
protected:
    void SetUp() override {
        const std::string missing = PrivateJackServer::Missing();
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_TRUE(server_.Start());
    }

    using Clients = std::vector<std::unique_ptr<JackClient>>;

    static std::shared_ptr<Clients> Join() {
        auto clients = std::make_shared<Clients>();
        for (int i = 0; i < kClients; ++i) {
            JackClientSpec spec{"closing " + std::to_string(i), {"left", "right"}, "midi", true};
            clients->push_back(std::make_unique<JackClient>(spec, [](const platform::JackPeriod&) {}));
        }
        return clients;
    }

    static bool All(const Clients& clients, bool connected) {
        for (const auto& each : clients) {
            if (each->State().connected != connected) {
                return false;
            }
        }
        return true;
    }

    // Closes the clients in a thread of its own, so a close that never ends fails the case instead
    // of hanging the run (that thread is then left behind).
    static bool CloseAll(std::shared_ptr<Clients> clients) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread closer([clients = std::move(clients), done]() mutable {
            clients->clear();
            *done = true;
        });
        if (!WaitUntil([&] { return done->load(); })) {
            closer.detach();
            return false;
        }
        closer.join();
        return true;
    }

    PrivateJackServer server_;
};

TEST_P(ClosingJackClients, ClosingOneAfterAnotherAlwaysEndsAndTheProcessJoinsAgain) {
    const ServerEnd end = GetParam().end;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(server_.Start());
        auto clients = Join();
        ASSERT_TRUE(WaitUntil([&] { return All(*clients, true); }))
            << "the clients did not join the server: an earlier close left libjack stuck";
        if (end != ServerEnd::KeepsRunning) {
            server_.Stop();
            ASSERT_TRUE(WaitUntil([&] { return All(*clients, false); })) << "the clients did not see the server go";
        }
        if (end == ServerEnd::StopsAndComesBack) {
            ASSERT_TRUE(server_.Start());
            ASSERT_TRUE(WaitUntil([&] { return All(*clients, true); })) << "the clients did not join the server again";
        }
        ASSERT_TRUE(CloseAll(std::move(clients)))
            << "closing the clients one after another never ended (libjack blocked in jack_client_close)";
    }
}

INSTANTIATE_TEST_SUITE_P(, ClosingJackClients,
                         ::testing::Values(ClosingCase{"OnARunningServer", ServerEnd::KeepsRunning},
                                           ClosingCase{"AfterTheServerStoppedAndCameBack", ServerEnd::StopsAndComesBack}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
