#include "platform/messages.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

class RecordingSink : public platform::MessageSink {
public:
    void Queue(const platform::PostedMessage& message) override {
        std::lock_guard lock(mutex);
        received.push_back(message);
    }
    std::mutex mutex;
    std::vector<platform::PostedMessage> received;
};

TEST(PostedMessages, ReachOnlyTheirOwnWindowAndStopAfterUnregister) {
    RecordingSink first, second;
    const auto a = platform::RegisterWindow(&first);
    const auto b = platform::RegisterWindow(&second);
    ASSERT_NE(a, 0);
    ASSERT_NE(a, b);

    EXPECT_TRUE(platform::PostMessage(a, 6024, 0, 1234));
    EXPECT_TRUE(platform::PostMessage(b, 6025, 7, 0));
    ASSERT_EQ(first.received.size(), 1u);
    EXPECT_EQ(first.received[0].window, a);
    EXPECT_EQ(first.received[0].message, 6024);
    EXPECT_EQ(first.received[0].lParam, 1234);
    ASSERT_EQ(second.received.size(), 1u);
    EXPECT_EQ(second.received[0].wParam, 7);

    platform::UnregisterWindow(a);
    EXPECT_FALSE(platform::IsWindow(a));
    EXPECT_FALSE(platform::PostMessage(a, 6024, 0, 0));
    EXPECT_EQ(first.received.size(), 1u);
    platform::UnregisterWindow(b);
}

TEST(PostedMessages, PostingFromManyThreadsLosesNothing) {
    RecordingSink sink;
    const auto window = platform::RegisterWindow(&sink);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([window, t] {
            for (int i = 0; i < kPerThread; ++i) {
                platform::PostMessage(window, 963, static_cast<uint16_t>(t), i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    platform::UnregisterWindow(window);
    EXPECT_EQ(sink.received.size(), static_cast<size_t>(kThreads * kPerThread));
}

} // namespace
