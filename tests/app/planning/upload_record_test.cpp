// The upload record on disk and the ledger over a card that answers from a table: what survives a
// round trip, what a damaged record keeps (only what it can read; the rest is uploaded), and when
// the ledger vouches for a slot.
#include "app/planning/upload_record/card_upload_ledger.h"
#include "app/planning/upload_record/upload_record.h"
#include "tests/app/core/fake_talmiron.h"
#include "tests/support/scratch_folder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using kestravo::SlotState;
using kestravo::SlotUpload;
using kestravo::UploadRecord;

// Five different numbers, so that two fields swapped in writing or reading would show up.
const kestravo::FileStamp kStamp{1, 2, 3, 4, 5};

// Entry texts name the program before the bank, while Put takes the bank first: "002:001" goes to
// Put(1, 2).
TEST(UploadRecord, WhatIsWrittenIsReadBackAndAFieldTheLinesCannotCarryIsLeftOut) {
    testsupport::ScratchFolder folder;
    const auto file = folder.Path() / "KESTRAVO.UPL";
    UploadRecord record;
    record.cardMemory = 0x08000700;
    record.Put(1, 2, {"002:001 - C:\\A.SBK/Alpha [000]", kStamp, "", "Alpha"});
    // The wave text is split into two literals because a \x escape takes in the hexadecimal digits
    // that follow it: "\x1f2" would be read as one escape.
    record.Put(0, 127,
               {"127:000 - C:\\K.WAV/22 KHz - Mono [005]", kStamp,
                "1\x1f"
                "2\x1f",
                "K.WAV"});
    // Tabs separate the fields of a line, so an entry holding one could not be read back. Write
    // leaves out that slot and still succeeds, which is why the result is compared with `record`,
    // the copy without it.
    UploadRecord withTab = record;
    withTab.Put(5, 5, {"005:005 - C:\\T\tB.SBK/Tab [000]", kStamp, "", "Tab"});
    ASSERT_TRUE(withTab.Write(file));
    const UploadRecord read = UploadRecord::Read(file);
    EXPECT_EQ(read.cardMemory, record.cardMemory);
    EXPECT_EQ(read.bySlot(), record.bySlot());
}

TEST(UploadRecord, ADamagedRecordKeepsOnlyTheLinesItCanRead) {
    testsupport::ScratchFolder folder;
    const auto file = folder.Path() / "KESTRAVO.UPL";
    // The fields are bank, program, the five stamp numbers, the card's name, the wave parameters
    // (empty here) and the entry.
    const std::string good = "slot\t1\t0\t1\t2\t3\t4\t5\tAlpha\t\t000:001 - C:\\A.SBK/Alpha [000]\n";
    // An unknown header rejects the whole text, while a bad line costs just itself: bank 128 is
    // dropped and the good slot before it stays. Numbers must be numbers to their end, so "7x"
    // gives no memory. The cut at 30 characters falls after "000:" inside the entry; the fields
    // before it are complete, yet the slot is not kept.
    const struct {
        const char* what;
        std::string text;
        size_t slots;
        bool memory;
    } cases[] = {
        {"whole", "KESTRAVO upload record 1\nmemory\t7\n" + good, 1, true},
        {"another header", "KESTRAVO upload record 2\nmemory\t7\n" + good, 0, false},
        {"a bank out of range",
         "KESTRAVO upload record 1\nmemory\t7\n" + good + "slot\t128\t0\t1\t2\t3\t4\t5\tB\t\tx\n", 1, true},
        {"no card name", "KESTRAVO upload record 1\n" + good + "slot\t2\t0\t1\t2\t3\t4\t5\t\t\tx\n", 1,
         false},
        {"a number with letters", "KESTRAVO upload record 1\nmemory\t7x\nslot\t1\t0\t1\tz\t3\t4\t5\tA\t\tx\n",
         0, false},
        {"cut short", "KESTRAVO upload record 1\nmemory\t7\n" + good.substr(0, 30), 0, true},
        {"empty", "", 0, false},
    };
    for (const auto& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Read opens the file. Binary mode keeps the line ends as written.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        const UploadRecord read = UploadRecord::Read(file);
        EXPECT_EQ(read.bySlot().size(), c.slots) << c.what;
        EXPECT_EQ(read.cardMemory.has_value(), c.memory) << c.what;
    }
    std::filesystem::remove(file);
    // A missing file reads as an empty record, the same as an empty one, so a first start needs no
    // special case.
    EXPECT_TRUE(UploadRecord::Read(file).bySlot().empty());
}

TEST(UploadRecord, ASlotHoldsItsEntryOnlyWhenEveryCheckAgrees) {
    const SlotUpload recorded{"000:001 - C:\\A.SBK/Alpha [000]", kStamp, "w", "Alpha"};
    kestravo::FileStamp touched = kStamp;
    touched.modifiedNanoseconds += 1;
    kestravo::FileStamp otherInode = kStamp;
    // Same size and time but another inode: a file put in place of the old one is noticed even
    // when the rest of its stamp agrees.
    otherInode.inode += 1;
    // The first row is the match, and each later row changes one input, so its state can be traced
    // to that input. An empty card name means the slot was lost, a different name that something
    // else was loaded there. No stamp stands for a file that is gone and counts as changed.
    const struct {
        const char* what;
        const SlotUpload* recorded;
        std::string entry, wave;
        std::optional<kestravo::FileStamp> stamp;
        std::string cardName;
        SlotState state;
    } cases[] = {
        {"all agree", &recorded, recorded.entry, "w", kStamp, "Alpha", SlotState::Holds},
        {"nothing recorded", nullptr, recorded.entry, "w", kStamp, "Alpha", SlotState::NotUploaded},
        {"another entry", &recorded, "000:001 - C:\\B.SBK/Alpha [000]", "w", kStamp, "Alpha",
         SlotState::OtherUpload},
        {"other wave parameters", &recorded, recorded.entry, "v", kStamp, "Alpha", SlotState::OtherUpload},
        {"the file touched", &recorded, recorded.entry, "w", touched, "Alpha", SlotState::FileChanged},
        {"the file replaced", &recorded, recorded.entry, "w", otherInode, "Alpha", SlotState::FileChanged},
        {"the file gone", &recorded, recorded.entry, "w", std::nullopt, "Alpha", SlotState::FileChanged},
        {"the card names another", &recorded, recorded.entry, "w", kStamp, "Beta", SlotState::SlotChanged},
        {"the card holds nothing", &recorded, recorded.entry, "w", kStamp, "", SlotState::SlotLost},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kestravo::CompareSlot(c.recorded, c.entry, c.wave, c.stamp, c.cardName), c.state) << c.what;
    }
}

// One SBK entry in bank 1 over a card whose names and memory the test sets.
class UploadLedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder.Path() / "windows" / "DRIVES.INI")
            << "[Drives]\r\nD=" << folder.Path().string() << "\r\n";
        std::ofstream(folder.Path() / "A.SBK") << "bank";
        // The file was written just now, and a fresh file is not vouched for. Without this step
        // the second walk would upload again instead of holding.
        Settle();
        fake.dram = 0x08000700;
        api = fake.Install();
    }
    // One walk over the entry; true when it was left out.
    bool Walk(kestravo::CardUploadLedger& ledger, bool cardTakesIt = true) {
        // The calls follow the order of an upload: ask about the slot, announce the load, let the
        // card change, report the outcome, end the walk. The name appears between Loading and
        // Loaded, so the card already shows it when the load is reported. A refused load leaves
        // the card's name as it was.
        ledger.WalkStarting();
        const bool held = ledger.SlotHolds(kEntry);
        if (!held) {
            ledger.Loading(kEntry);
            if (cardTakesIt) {
                fake.slotNames[{1, 0}] = "Alpha";
            }
            ledger.Loaded(kEntry, cardTakesIt);
        }
        ledger.WalkEnded();
        return held;
    }
    // As a file saved a minute ago.
    void Settle() {
        // Moves only the modification time. On a file that was already loaded this also changes
        // its stamp, so the next walk sees a changed file.
        std::filesystem::last_write_time(
            folder.Path() / "A.SBK", std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    }
    // Program 0 of bank 1, which is why the tests use slotNames[{1, 0}] and Find(1, 0).
    static constexpr const char* kEntry = "000:001 - D:\\A.SBK/Alpha [000]";
    testsupport::ScratchFolder folder;
    kestravo::testing::FakeTalmiron fake;
    kestravo::TalmironApi api;
    kestravo::WaveParameterSets sets;
};

// One ledger goes through all the walks, so each expectation rests on the one before: a false walk
// uploads and records, and the next is true if nothing changed in between.
TEST_F(UploadLedgerTest, TheCardChangedBehindTheRecordOrARefusedLoadMeanUploadAgain) {
    kestravo::CardUploadLedger ledger(api, sets);
    EXPECT_FALSE(Walk(ledger)) << "no record yet";
    EXPECT_TRUE(Walk(ledger));
    // The entry, the file and the slot's name still agree; the different memory value alone is
    // enough to have the entry sent again.
    fake.dram += 1; // another program took memory
    EXPECT_FALSE(Walk(ledger));
    EXPECT_TRUE(Walk(ledger));
    // Here the memory is unchanged and the missing name gives the loss away. Since the load is
    // refused too, the old record of the slot must go, or it would claim a sound the card does not
    // hold.
    fake.slotNames[{1, 0}] = "";
    EXPECT_FALSE(Walk(ledger, false)) << "the card lost the slot";
    EXPECT_EQ(ledger.record().Find(1, 0), nullptr) << "a refused load vouches for nothing";
    EXPECT_FALSE(Walk(ledger));
    EXPECT_TRUE(Walk(ledger));
    // A record that cannot be written is not left to speak for the card.
    std::filesystem::permissions(kestravo::UploadRecordFile(), std::filesystem::perms::owner_read);
    // Forces an upload, so the ledger has something new to write while its file is read-only.
    fake.dram += 1;
    EXPECT_FALSE(Walk(ledger));
    EXPECT_FALSE(std::filesystem::exists(kestravo::UploadRecordFile()));
    // Nothing changed since the last walk, but with the record removed there is nothing to vouch
    // for the slot, so it is sent again.
    EXPECT_FALSE(Walk(ledger));
}

// A file modified a moment before its load can be written again within the same tick of the file
// system's clock under the same size and time: its load vouches for nothing until it settles.
TEST_F(UploadLedgerTest, AFileWrittenAMomentBeforeItsLoadIsSentAgain) {
    kestravo::CardUploadLedger ledger(api, sets);
    // The same four bytes with a new time: the size cannot give a rewrite away, so everything
    // depends on the modification time.
    std::ofstream(folder.Path() / "A.SBK", std::ios::trunc) << "bank";
    EXPECT_FALSE(Walk(ledger));
    EXPECT_FALSE(Walk(ledger)) << "its stamp proved nothing";
    // The minute-old time makes the stamp reliable but also different from before. So one more
    // upload follows, and only the walk after it finds the slot held.
    Settle();
    EXPECT_FALSE(Walk(ledger)) << "changed since";
    EXPECT_TRUE(Walk(ledger));
}

} // namespace
