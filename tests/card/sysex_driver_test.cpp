// The SysEx driver's logic: the message format from its texts, finding bank-switch messages in a
// byte stream however it is cut, the texts it hands out, and the driver under a flood.
#include "card/pentorix/bank_switch_driver.h"
#include "card/pentorix/kept_texts.h"
#include "card/pentorix/switch_format.h"
#include "card/pentorix/switch_reader.h"
#include "platform/midi_bytes.h"
#include "tests/lib/manager/temporary_home.h"
#include "tests/support/wait_until.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Joins messages and fragments into one packet, so a test can place their borders where it likes.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Adds no terminating zero: in a message the path ends where the suffix or F7 begins.
Bytes Of(const std::string& text) {
    return {text.begin(), text.end()};
}

// The default prefix with its opening F0, written out as bytes so that the tests do not take it
// from the parser they check.
const Bytes kStart = {0xF0, 0x41, 0x57, 0x45};
const Bytes kEnd = {0xF7};

Bytes SwitchTo(const std::string& path) {
    return Concat({kStart, Of(path), kEnd});
}

// Dereferences the result unchecked, which relies on the built-in default texts being a valid
// format.
pentorix::SwitchFormat DefaultFormat() {
    return *pentorix::ParseSwitchFormat(pentorix::kDefaultPrev, pentorix::kDefaultPost);
}

// The paths the reader finds in the packets, in order.
std::vector<std::string> Found(const std::vector<Bytes>& packets,
                               pentorix::SwitchFormat format = DefaultFormat()) {
    // One reader serves all the packets, so a message begun in one packet can be finished in a
    // later one.
    pentorix::SwitchReader reader(std::move(format));
    std::vector<std::string> found;
    for (const Bytes& packet : packets) {
        // The path is copied inside the callback because the span is only a view of bytes owned
        // elsewhere.
        reader.Read(packet,
                    [&](std::span<const uint8_t> path) { found.emplace_back(path.begin(), path.end()); });
    }
    return found;
}

TEST(SwitchFormat, TakesTheBytesOfPrevAndPostWithoutTheMessagesOwnStartAndEnd) {
    // A prefix of nullopt means the texts must be refused, and the suffix of such a row is not
    // looked at.
    const struct {
        const char* prev;
        const char* post;
        std::optional<Bytes> prefix;
        Bytes suffix;
    } cases[] = {
        {"F0 41 57 45", "F7", Bytes{0x41, 0x57, 0x45}, {}},
        {"F0,41,57,45", "F7", Bytes{0x41, 0x57, 0x45}, {}},
        {"f0 41 57 45", "7 F7", Bytes{0x41, 0x57, 0x45}, {0x07}},
        {"", "", Bytes{}, {}}, // the sequencer adds F0 and F7 itself
        {"41 57", "", Bytes{0x41, 0x57}, {}},
        {"F0 141", "F7", std::nullopt, {}},      // a number above FF
        {"F0 41 F7 45", "F7", std::nullopt, {}}, // a status byte inside the message
        {"F0 41", "90 F7", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto format = pentorix::ParseSwitchFormat(c.prev, c.post);
        // Must come before the comparisons: it ends the test on a mismatch, so a parsed format
        // always has an expected prefix to dereference.
        ASSERT_EQ(format.has_value(), c.prefix.has_value()) << c.prev << " | " << c.post;
        if (format) {
            EXPECT_EQ(format->prefix, *c.prefix) << c.prev;
            EXPECT_EQ(format->suffix, c.suffix) << c.post;
        }
    }
}

TEST(SwitchFormat, ReadsTheSettingsFileAndFallsBackToTheDefaultsForTextsNoMessageCarries) {
    synthtest::TemporaryHome home;
    const std::string settings = home.File("KESTRAVO.INI");
    EXPECT_EQ(pentorix::ReadSwitchFormat(settings).prefix, (Bytes{0x41, 0x57, 0x45})) << "no file";
    // Opening the stream empties the file, so each write replaces the settings as a whole, and the
    // temporary closes it before the next read.
    std::ofstream(settings) << "[SysEx]\r\nPrev=F0 7D 01\r\nPost=02 F7\r\n";
    EXPECT_EQ(pentorix::ReadSwitchFormat(settings).prefix, (Bytes{0x7D, 0x01}));
    EXPECT_EQ(pentorix::ReadSwitchFormat(settings).suffix, (Bytes{0x02}));
    // 80 has its high bit set and so is a status byte, which SysEx data cannot contain; the prefix
    // falls back to the default.
    std::ofstream(settings) << "[SysEx]\r\nPrev=F0 7D 80\r\n";
    EXPECT_EQ(pentorix::ReadSwitchFormat(settings).prefix, (Bytes{0x41, 0x57, 0x45}));
}

TEST(SwitchReader, FindsTheMessageWholeOrCutAnywhereAndNothingElse) {
    const Bytes message = SwitchTo("C:\\A.AWB");
    std::vector<Bytes> byteByByte;
    // The hardest cut: the reader has to keep its place in prefix, path and end across packets of
    // one byte.
    for (const uint8_t byte : message) {
        byteByByte.push_back({byte});
    }
    Bytes withClock = message;
    // Index 6 follows the four prefix bytes and "C:", so the clock byte lands inside the path and
    // must not show up in it.
    withClock.insert(withClock.begin() + 6, 0xF8); // a real-time byte may come inside
    const std::string longest(pentorix::kMaxPathLength, 'A');
    // Each row starts with a new reader. Rows that put a good message after a broken, overlong or
    // endless one check that the reader finds its way back at the next F0.
    const struct {
        const char* what;
        std::vector<Bytes> packets;
        std::vector<std::string> found;
    } cases[] = {
        {"one packet", {message}, {"C:\\A.AWB"}},
        {"byte by byte", byteByByte, {"C:\\A.AWB"}},
        {"cut in the prefix and the path",
         {{0xF0, 0x41}, {0x57, 0x45, 'C', ':'}, Of("\\A.AWB"), kEnd},
         {"C:\\A.AWB"}},
        {"two in one packet", {Concat({message, SwitchTo("C:\\B.AWB")})}, {"C:\\A.AWB", "C:\\B.AWB"}},
        {"among other messages", {{0x90, 0x3C, 0x40}, message, {0xB0, 0x07, 0x64}}, {"C:\\A.AWB"}},
        {"a real-time byte inside", {withClock}, {"C:\\A.AWB"}},
        {"a foreign SysEx", {{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}}, {}},
        {"another maker's prefix", {Concat({{0xF0, 0x43, 0x57, 0x45}, Of("C:\\A.AWB"), kEnd})}, {}},
        {"no suffix, then the next message", {Concat({kStart, Of("C:\\X.AWB")}), message}, {"C:\\A.AWB"}},
        {"cut by a status byte", {Concat({kStart, Of("C:\\X"), {0x90, 0x3C, 0x40}, Of(".AWB"), kEnd})}, {}},
        {"an empty path", {Concat({kStart, kEnd})}, {}},
        {"a zero byte in the path", {Concat({kStart, Of("C:\\A"), {0x00}, Of(".AWB"), kEnd})}, {}},
        {"the longest path", {SwitchTo(longest)}, {longest}},
        {"a path over 4 KB, then a good one", {SwitchTo(longest + "A"), message}, {"C:\\A.AWB"}},
        {"endless data without a start", {Bytes(100000, 0x41), message}, {"C:\\A.AWB"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Found(c.packets), c.found) << c.what;
    }
}

TEST(SwitchReader, FollowsTheConfiguredFormat) {
    // The prefix becomes 7D and the suffix 01, so here the path ends at 01 and not directly at F7.
    const auto format = *pentorix::ParseSwitchFormat("F0 7D", "01 F7");
    EXPECT_EQ(Found({Concat({{0xF0, 0x7D}, Of("C:\\A.AWB"), {0x01, 0xF7}})}, format),
              std::vector<std::string>{"C:\\A.AWB"});
    EXPECT_TRUE(Found({SwitchTo("C:\\A.AWB")}, format).empty()) << "the default message is foreign now";
    // Without Prev and Post the message carries the path alone.
    EXPECT_EQ(Found({Concat({{0xF0}, Of("C:\\A.AWB"), kEnd})}, *pentorix::ParseSwitchFormat("", "")),
              std::vector<std::string>{"C:\\A.AWB"});
}

TEST(KeptTexts, KeepATextUntil64OtherPathsWereAskedForAfterIt) {
    pentorix::KeptTexts texts;
    const char* first = texts.Keep("C:\\FIRST.AWB");
    EXPECT_STREQ(first, "C:\\FIRST.AWB");
    // Compares the pointers, not the characters: a repeated path must not take a second place.
    EXPECT_EQ(texts.Keep("C:\\FIRST.AWB"), first) << "the same path, the same text";
    // Adds 63 paths, BANK1 to BANK63, which together with the first fill the 64 places without
    // pushing any out.
    for (int i = 1; i < 64; ++i) {
        texts.Keep("C:\\BANK" + std::to_string(i) + ".AWB");
    }
    EXPECT_EQ(texts.Count(), 64u);
    EXPECT_STREQ(first, "C:\\FIRST.AWB") << "63 others after it";
    // Asking again makes BANK1 the newest entry and leaves FIRST as the one asked for longest ago.
    const char* second = texts.Keep("C:\\BANK1.AWB");
    EXPECT_STREQ(texts.Keep("C:\\NEW.AWB"), "C:\\NEW.AWB");
    EXPECT_EQ(texts.Count(), 64u);
    // The old pointer now shows the new path, because places are overwritten and not freed.
    // Whoever receives a text has to read it before its place is taken over.
    EXPECT_STREQ(first, "C:\\NEW.AWB") << "the place asked for longest ago is taken";
    EXPECT_STREQ(second, "C:\\BANK1.AWB") << "asked for again, so kept";
}

// Requests as TALMIRON would receive them, read at once as the program reads them.
class RecordedRequests {
public:
    // The callback holds a pointer to this object, so the object must outlive the driver; the
    // tests declare it first for that reason. It copies the text because the place behind it may
    // be reused.
    pentorix::NotifyLoadBank Notify() {
        return [this](intptr_t text) {
            std::lock_guard lock(mutex_);
            paths_.emplace_back(reinterpret_cast<const char*>(text));
        };
    }
    std::vector<std::string> Paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    // Waits until the newest request is this path.
    bool WaitForLast(const std::string& path) {
        // Looks at the newest entry alone, so a test that cares about extra requests has to check
        // the count as well.
        return testsupport::WaitUntil([&] {
            const auto paths = Paths();
            return !paths.empty() && paths.back() == path;
        });
    }

private:
    std::mutex mutex_;
    std::vector<std::string> paths_;
};

TEST(BankSwitchDriver, AsksForTheBankOfAMessageAtTheLoopbackInput) {
    synthtest::TemporaryHome home;
    RecordedRequests requests;
    // A pause of zero lets a request go out without waiting for others to replace it.
    pentorix::BankSwitchDriver driver(DefaultFormat(), requests.Notify(), std::chrono::milliseconds(0));
    // Declared after the driver and so closed before it, which keeps packets from reaching a
    // driver that is gone.
    const auto input = platform::OpenLoopbackBytesInput(
        [&driver](std::span<const uint8_t> packet) { driver.Receive(packet); });
    const Bytes message = SwitchTo("C:\\BANKS\\LIVE.AWB");
    // The first seven bytes are the four of the prefix and "C:\", so the cut falls inside the
    // path.
    platform::LoopbackInjectBytes(std::span(message).first(7));
    platform::LoopbackInjectBytes(std::span(message).subspan(7));
    ASSERT_TRUE(requests.WaitForLast("C:\\BANKS\\LIVE.AWB"));
    EXPECT_EQ(requests.Paths().size(), 1u);
}

TEST(BankSwitchDriver, RefusesPathsOutsideEveryMappedDrive) {
    synthtest::TemporaryHome home; // C: is its root, Z: the host's root
    RecordedRequests requests;
    pentorix::BankSwitchDriver driver(DefaultFormat(), requests.Notify(), std::chrono::milliseconds(0));
    // No drive Q:, a host path, no drive at all, no drive letter, a name the host cannot hold.
    const std::string outside[] = {"Q:\\BANKS\\LIVE.AWB", "/etc/passwd", "LIVE.AWB", "1:\\LIVE.AWB",
                                   "C:\\" + std::string(300, 'A') + ".AWB"};
    // The count is cumulative. The wait allows for a refusal that is not counted by the time
    // Receive returns, and the exact comparison after it catches one path counted twice.
    uint64_t refused = 0;
    for (const std::string& path : outside) {
        driver.Receive(SwitchTo(path));
        ++refused;
        EXPECT_TRUE(testsupport::WaitUntil([&] { return driver.counts().refused >= refused; })) << path;
        EXPECT_EQ(driver.counts().refused, refused) << path;
    }
    // A good path with a small drive letter shows that the driver still works after the refusals,
    // and that the path is passed on as it was written.
    driver.Receive(SwitchTo("c:\\LIVE.AWB"));
    ASSERT_TRUE(requests.WaitForLast("c:\\LIVE.AWB"));
    // One request in total means that none of the refused paths was passed on.
    EXPECT_EQ(requests.Paths().size(), 1u);
}

TEST(BankSwitchDriver, AFloodOfRequestsMakesFewRequestsAndKeepsItsMemoryFixed) {
    synthtest::TemporaryHome home;
    RecordedRequests requests;
    // Uses the driver's own pause, unlike the other tests, because the pause is what lets waiting
    // requests be replaced.
    pentorix::BankSwitchDriver driver(DefaultFormat(), requests.Notify());
    // 200,000 messages, each naming another bank, among foreign and broken ones, as fast as they come.
    constexpr int kMessages = 200000;
    const Bytes foreign = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    // Has no F7, so the F0 of the good message that follows has to end it.
    const Bytes broken = Concat({kStart, Of("C:\\NO-END")});
    for (int i = 0; i < kMessages; ++i) {
        // Each packet carries one foreign, one broken and one good message, in that order, and
        // names a bank not used before.
        driver.Receive(Concat({foreign, broken, SwitchTo("C:\\BANK" + std::to_string(i) + ".AWB")}));
    }
    const std::string newest = "C:\\BANK" + std::to_string(kMessages - 1) + ".AWB";
    ASSERT_TRUE(requests.WaitForLast(newest)) << "the newest message wins";
    const auto counts = driver.counts();
    // One per packet, 200,000 in all: neither the foreign nor the broken message may count as
    // found.
    EXPECT_EQ(counts.found, static_cast<uint64_t>(kMessages));
    // With 200,000 found, fewer than 2,000 may be asked for.
    EXPECT_LT(counts.asked, counts.found / 100) << "requests waiting are replaced by newer ones";
    EXPECT_LE(counts.keptTexts, pentorix::kKeptTexts);
    for (const std::string& path : requests.Paths()) {
        // A search backwards from position 0 can match only at the start, so this tests the
        // beginning of the path. A request made from "C:\NO-END" or from mixed-up text would fail
        // it.
        EXPECT_EQ(path.rfind("C:\\BANK", 0), 0u) << path;
    }
}

TEST(BankSwitchDriver, TextsOfManyRequestsStayInTheirFixedPlaces) {
    synthtest::TemporaryHome home;
    RecordedRequests requests;
    pentorix::BankSwitchDriver driver(DefaultFormat(), requests.Notify(), std::chrono::milliseconds(0));
    // Every request is asked for (no pause), so the places are taken over again and again.
    for (int i = 0; i < 200; ++i) {
        const std::string path = "C:\\BANK" + std::to_string(i) + ".AWB";
        driver.Receive(SwitchTo(path));
        // Waiting for each path before sending the next keeps it from being replaced, which makes
        // the exact count of 200 below possible.
        ASSERT_TRUE(requests.WaitForLast(path));
    }
    EXPECT_EQ(driver.counts().asked, 200u);
    // After 200 different paths the places are full, and the number stays at the limit instead of
    // growing with the requests.
    EXPECT_EQ(driver.counts().keptTexts, pentorix::kKeptTexts);
}

} // namespace
