// The card state file as other processes and outside hands may leave it: several cards writing it
// at once, a writer killed at any moment, a pipe or a device where the file or a temporary should be.
#include "card/aweman/card_model.h"
#include "card/aweman/card_state_file.h"
#include "platform/file_replace.h"
#include "platform/whole_file.h"
#include "tests/lib/manager/temporary_home.h"
#include "tests/support/child_process.h"
#include "tests/support/kill_during_writes.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using card::kSuccess;

// How often readers must see the file change from one whole state to another.
constexpr int kReplacesToSee = 20;

class CardStateFileTest : public ::testing::Test {
protected:
    fs::path StateFile() const { return home.Windows() / card::kCardStateFileName; }

    // A state of more than 64 KB: 128 slots with long paths; `variant` tells the writers apart.
    static std::string LargeState(int variant) {
        card::CardContents contents;
        contents.reverb = static_cast<uint16_t>(variant);
        for (uint16_t slot = 0; slot < 128; ++slot) {
            card::SlotContent& content = contents.banks[1].slots[slot];
            content.name = "Preset " + std::to_string(slot);
            content.path = "C:\\" + std::string(600, 'A' + variant % 26) + ".SBK";
            content.words = 1000;
        }
        return card::FormatCardState(contents);
    }

    // A card that loads a bank and goes away again, in a process of its own: the load's result.
    std::optional<int> CardInAChild(const std::function<void()>& prepare = [] {}) {
        return testsupport::RunInChild(
            [&] {
                prepare();
                testsupport::SbkBuilder().AddPreset("Piano", 0, 0, 100).WriteTo(home.Root() / "PIANO.SBK");
                card::SbkCache cache;
                card::CardModel model(StateFile(), cache);
                return static_cast<int>(model.LoadBank(1, "C:\\PIANO.SBK"));
            },
            std::chrono::seconds(10));
    }

    synthtest::TemporaryHome home;
};

TEST_F(CardStateFileTest, ReadersSeeOneCardsWholeStateWhileSeveralWriteIt) {
    std::vector<std::string> states;
    std::vector<std::unique_ptr<testsupport::Child>> writers;
    for (int variant = 0; variant < 3; ++variant) {
        states.push_back(LargeState(variant));
        ASSERT_GT(states.back().size(), 65536u);
        writers.push_back(std::make_unique<testsupport::Child>([&, variant] {
            while (true) {
                platform::ReplaceFile(StateFile(), states[variant]);
            }
            return 0;
        }));
    }
    // Read back to back until the file was seen to change hands often enough to have been read
    // during many replaces.
    int reads = 0;
    int halfStates = 0;
    int changes = 0;
    std::string previous;
    const bool sawReplaces = testsupport::WaitUntil(
        [&] {
            if (const auto text = platform::ReadRegularFile(StateFile(), 1u << 24)) {
                ++reads;
                if (std::find(states.begin(), states.end(), *text) == states.end()) {
                    ++halfStates;
                } else {
                    changes += !previous.empty() && previous != *text ? 1 : 0;
                    previous = *text;
                }
            }
            return changes >= kReplacesToSee;
        },
        testsupport::kConditionLimit, [] {});
    EXPECT_TRUE(sawReplaces) << changes << " changes in " << reads << " reads";
    EXPECT_EQ(halfStates, 0) << "of " << reads << " reads";
}

TEST_F(CardStateFileTest, KillDuringWritesLeavesAWholeStateAndNoTemporaries) {
    const std::string first = LargeState(0);
    const std::string second = LargeState(1);
    platform::ReplaceFile(StateFile(), first);
    const int broken = testsupport::KillWhileWriting(
        25,
        [&](int round) {
            platform::ReplaceFile(StateFile(), round % 2 == 0 ? first : second);
        },
        [&] {
            const auto text = platform::ReadRegularFile(StateFile(), 1u << 24);
            return text && (*text == first || *text == second);
        });
    EXPECT_EQ(broken, 0);
    const std::vector<std::string> expected{card::kCardStateFileName};
    EXPECT_EQ(testsupport::NamesInBesidesReplaceTemporaries(home.Windows()), expected)
        << "a name nothing removes";
    EXPECT_EQ(CardInAChild(), 0);
    EXPECT_EQ(testsupport::NamesIn(home.Windows()), expected);
}

// Two programs bound to the one card at once: each loads a bank and a slot while the other holds
// the card, and neither loses what the other loaded, in the state file or in what it reports.
TEST_F(CardStateFileTest, TwoProcessesOnOneCardKeepEachOthersLoads) {
    testsupport::SbkBuilder().SetInfo("INAM", "Pianos").AddPreset("Piano", 0, 0, 100).WriteTo(home.Root() / "PIANO.SBK");
    testsupport::SbkBuilder().SetInfo("INAM", "Strings").AddPreset("Cello", 42, 0, 200).WriteTo(home.Root() / "CELLO.SBK");
    const auto mark = [&](const std::string& name) { testsupport::WriteBytes(home.Root() / name, {}); };
    const auto marked = [&](const std::string& name) { return fs::exists(home.Root() / name); };
    const auto card = [&](const std::string& self, const std::string& other, int bank, const std::string& file,
                          int program) {
        return [=, this] {
            card::SbkCache cache;
            card::CardModel model(StateFile(), cache); // both bind before either loads
            mark(self + ".bound");
            if (!testsupport::WaitUntil([&] { return marked(other + ".bound"); })) {
                return 2;
            }
            const bool loaded = model.LoadBank(bank, file) == kSuccess &&
                                model.LoadInstrument(bank + 10, 5, file, program) == kSuccess;
            mark(self + ".loaded");
            if (!testsupport::WaitUntil([&] { return marked(other + ".loaded"); })) {
                return 2;
            }
            // Each sees the other's loads, and the memory both take.
            const bool seen = model.BankName(bank == 1 ? 2 : 1).has_value() &&
                              !model.InstrumentName(bank == 1 ? 12 : 11, 5)->empty() &&
                              model.UsedWords() == (100 + 16) + (200 + 16); // the slots play the banks' files
            return loaded ? (seen ? 0 : 3) : 1;
        };
    };
    testsupport::Child a(card("A", "B", 1, "C:\\PIANO.SBK", 0));
    testsupport::Child b(card("B", "A", 2, "C:\\CELLO.SBK", 42));
    EXPECT_EQ(a.Wait(testsupport::kConditionLimit), 0);
    EXPECT_EQ(b.Wait(testsupport::kConditionLimit), 0);

    const auto state = card::ReadCardState(StateFile());
    ASSERT_TRUE(state);
    for (const uint16_t bank : {1, 2, 11, 12}) {
        EXPECT_EQ(state->banks.count(bank), 1u) << "bank " << bank << " is in " << card::FormatCardState(*state);
    }
    card::SbkCache cache;
    card::CardModel after(StateFile(), cache);
    EXPECT_EQ(after.BankName(1), "Pianos");
    EXPECT_EQ(after.BankName(2), "Strings");
    EXPECT_EQ(after.InstrumentName(11, 5), "Piano");
    EXPECT_EQ(after.InstrumentName(12, 5), "Cello");
}

TEST_F(CardStateFileTest, APipeOrADeviceInPlaceOfTheStateIsNeitherWaitedOnNorRead) {
    const fs::path temporary = StateFile().string() + ".tmp";
    struct Case {
        const char* what;
        std::function<void()> plant;
        fs::path planted;
        card::CardResult load; // what no state file can keep is refused
    };
    const Case cases[] = {
        {"the state file a pipe", [&] { mkfifo(StateFile().c_str(), 0644); }, StateFile(), card::kStateNotSaved},
        {"the state file a link to an endless device",
         [&] {
             fs::create_symlink("/dev/zero", StateFile());
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
             // An endless read fails here, not in the machine. A sanitizer reserves far more address
             // space than this for its own books; there its hard_rss_limit_mb (scripts/sanitize.sh)
             // ends an endless read instead.
             const rlimit memory{1u << 30, 1u << 30};
             setrlimit(RLIMIT_AS, &memory);
#endif
         },
         StateFile(), card::kStateNotSaved},
        {"a pipe where the state's temporary used to be", [&] { mkfifo(temporary.c_str(), 0644); },
         temporary, kSuccess},
    };
    for (const Case& c : cases) {
        fs::remove(StateFile());
        fs::remove(temporary);
        EXPECT_EQ(CardInAChild(c.plant), c.load) << c.what;
        EXPECT_TRUE(fs::exists(fs::symlink_status(c.planted)) &&
                    !fs::is_regular_file(fs::symlink_status(c.planted)))
            << c.what << ": left as it was";
    }
}

} // namespace
