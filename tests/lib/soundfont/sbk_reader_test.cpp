// SBK result codes of the preset header and INFO reads, from damaged files made in memory, and the
// same reads through DOS-path file names.
#include "lib/soundfont/format/sbk_reader.h"
#include "lib/soundfont/sbk_files.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace soundfont;
using namespace testsupport;

namespace {

// Buffers are filled with this byte before a read, so the first position that still holds it marks
// where copying stopped.
constexpr uint8_t kUntouched = 0xAA;

SbkBuilder TwoPresets() {
    return SbkBuilder().AddPreset("Grand Piano", 0).AddPreset("Strings", 48, 128, 100);
}

// The file with its phdr chunk cut `missing` bytes before its declared end.
Bytes CutInsidePhdr(const SbkBuilder& builder, size_t missing) {
    const Bytes whole = builder.Build();
    const Bytes phdr = builder.PhdrData();
    // The chunk data is found by its bytes, so the cut holds whatever chunks come before it. The
    // builder's file must contain these bytes: without a match, the next line would step past the
    // end of the file.
    const auto at = std::search(whole.begin(), whole.end(), phdr.begin(), phdr.end());
    // All that follows phdr is dropped too. With 114 bytes of phdr and `missing` at 10, the file
    // ends after 104 of them while the chunk still declares 114. `missing` must not exceed the
    // chunk's size, or the unsigned subtraction wraps.
    return Bytes(whole.begin(), at + static_cast<std::ptrdiff_t>(phdr.size() - missing));
}

Bytes WithFormSize(Bytes file, uint32_t size) {
    for (int i = 0; i < 4; ++i) {
        // The RIFF size is stored low byte first at offset 4, so 0x7FFFFFFF becomes FF FF FF 7F.
        // The file needs at least eight bytes.
        file[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    return file;
}

Bytes RiffSfbk(const std::vector<Bytes>& children) {
    return ListChunk("RIFF", "sfbk", children);
}

} // namespace

TEST(SbkReader, ResultCodesFollowTheFirstFailingStep) {
    struct Case {
        const char* name;
        Bytes file;
        // Expected from the preset header read, while `name_info` is expected from the INAM read.
        // They differ where only one of the two lists is damaged.
        SbkResult instruments;
        SbkResult name_info;
    };
    const auto builder = TwoPresets();
    const Bytes pdta = builder.PdtaList();
    // A form of another type is passed over when a sfbk form follows it, and a form size past the
    // end of the file does not stop the reads. An empty INAM is a success, not a missing chunk. In
    // the cut file INFO lies before the cut, so its read still succeeds.
    const Case cases[] = {
        {"complete bank", builder.Build(), SbkResult::Ok, SbkResult::Ok},
        {"pdta before sdta", SbkBuilder(builder).PdtaBeforeSdta().Build(), SbkResult::Ok, SbkResult::Ok},
        {"empty file", {}, SbkResult::NoSfbkForm, SbkResult::NoSfbkForm},
        {"a WAVE form", ListChunk("RIFF", "WAVE", {pdta}), SbkResult::NoSfbkForm, SbkResult::NoSfbkForm},
        {"sfbk after a WAVE form", Concat({ListChunk("RIFF", "WAVE", {}), builder.Build()}), SbkResult::Ok,
         SbkResult::Ok},
        {"no INFO list", SbkBuilder(builder).WithoutInfo().Build(), SbkResult::Ok, SbkResult::NoList},
        {"no pdta list", RiffSfbk({builder.InfoList(), builder.SdtaList()}), SbkResult::NoList,
         SbkResult::Ok},
        {"pdta without phdr",
         RiffSfbk({builder.InfoList(), ListChunk("LIST", "pdta", {Chunk("pbag", {0, 0, 0, 0})})}),
         SbkResult::NoChunk, SbkResult::Ok},
        {"empty INAM", SbkBuilder(builder).SetInfoBytes("INAM", {}).Build(), SbkResult::Ok, SbkResult::Ok},
        {"cut inside phdr", CutInsidePhdr(builder, 10), SbkResult::ShortRead, SbkResult::Ok},
        {"form claims past the file", WithFormSize(builder.Build(), 0x7FFFFFFF), SbkResult::Ok,
         SbkResult::Ok},
    };
    for (const auto& c : cases) {
        MemorySource source(c.file);
        std::vector<uint8_t> buffer(6350, 0);
        // Both reads share one source, so the second also shows that a failed or short first read
        // does not spoil the next one.
        EXPECT_EQ(ReadPresetHeaders(source, buffer), c.instruments) << c.name;
        EXPECT_EQ(ReadInfoChunk(source, FourCC::Of("INAM"), buffer), c.name_info) << c.name;
    }
}

TEST(SbkReader, CopiesThePhdrChunkExactlyAndNothingMore) {
    const auto builder = TwoPresets();
    const Bytes file = builder.Build();
    MemorySource source(file);
    std::vector<uint8_t> buffer(6350, kUntouched);
    ASSERT_EQ(ReadPresetHeaders(source, buffer), SbkResult::Ok);
    const Bytes expected = builder.PhdrData();
    // Two presets and the closing record, 38 bytes each, make 114 bytes. Index 114 is therefore
    // the first one that must stay untouched.
    ASSERT_EQ(expected.size(), 3u * 38u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
    EXPECT_EQ(buffer[expected.size()], kUntouched);
}

TEST(SbkReader, InfoIdsAreCaseSensitiveAndTextsKeepTheirZeros) {
    const Bytes file = TwoPresets().SetInfo("ICOP", "(c) 1996").Build();
    MemorySource source(file);
    std::vector<uint8_t> buffer(2048, kUntouched);
    // The file has INAM, so only the case of the letters makes this fail. The buffer must stay
    // unwritten here, because the last check of this test relies on its filler.
    EXPECT_EQ(ReadInfoChunk(source, FourCC::Of("inam"), buffer), SbkResult::NoChunk);
    EXPECT_EQ(buffer[0], kUntouched);
    ASSERT_EQ(ReadInfoChunk(source, FourCC::Of("ICOP"), buffer), SbkResult::Ok);
    // The string stops at the first zero and says nothing about what follows it. The text has 8
    // characters, and the next checks find its closing zero and the one that makes the length
    // even, 10 bytes in all.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "(c) 1996");
    EXPECT_EQ(buffer[8], 0);
    EXPECT_EQ(buffer[9], 0);
    EXPECT_EQ(buffer[10], kUntouched);
}

TEST(SbkReader, EmptyPhdrCopiesNothing) {
    const Bytes file = RiffSfbk({ListChunk("LIST", "pdta", {Chunk("phdr", {})})});
    MemorySource source(file);
    std::vector<uint8_t> buffer(38, kUntouched);
    // Ok does not promise that a record arrived: with a chunk of length zero the buffer keeps its
    // old content.
    EXPECT_EQ(ReadPresetHeaders(source, buffer), SbkResult::Ok);
    EXPECT_EQ(buffer[0], kUntouched);
}

TEST(SbkReader, ShortReadsKeepWhatWasReadAndNeverPassTheBuffer) {
    const auto builder = TwoPresets();
    const Bytes phdr = builder.PhdrData();
    {
        // Cut by the end of the file: the bytes that exist are in the buffer.
        const Bytes file = CutInsidePhdr(builder, 10);
        MemorySource source(file);
        std::vector<uint8_t> buffer(6350, kUntouched);
        EXPECT_EQ(ReadPresetHeaders(source, buffer), SbkResult::ShortRead);
        EXPECT_TRUE(std::equal(phdr.begin(), phdr.end() - 10, buffer.begin()));
        // Of 114 bytes, 104 exist, so index 104 is the first one not written.
        EXPECT_EQ(buffer[phdr.size() - 10], kUntouched);
    }
    {
        // Larger than the caller's capacity: what fits is copied, the byte after the capacity is not.
        const Bytes file = builder.Build();
        MemorySource source(file);
        std::vector<uint8_t> buffer(60, kUntouched);
        // The span ends ten bytes before the vector does, so an overrun would land in memory the
        // test owns and can check. Fifty bytes are one record and 12 bytes of the next: the copy
        // is not rounded down to whole records.
        EXPECT_EQ(ReadPresetHeaders(source, std::span(buffer).first(50)), SbkResult::ShortRead);
        EXPECT_TRUE(std::equal(phdr.begin(), phdr.begin() + 50, buffer.begin()));
        EXPECT_EQ(buffer[50], kUntouched);
    }
}

TEST(SbkReader, APhdrClaimingMoreThanItsListIsCutAtTheListsEnd) {
    // The file holds bytes after the list, but they are not the chunk's: it reads short.
    Bytes pdta;
    PutText(pdta, "LIST", 4);
    // The list's size is right for what it holds: 4 bytes of type, 8 of chunk header and 38 of
    // data. Only the phdr inside it claims too much, 76 bytes.
    PutU32(pdta, 4 + 8 + 38);
    PutText(pdta, "pdta", 4);
    Append(pdta, ChunkWithSize("phdr", 76, Bytes(38, 'A')));
    const Bytes file = RiffSfbk({pdta, Chunk("junk", Bytes(30, 'Z'))});
    MemorySource source(file);
    std::vector<uint8_t> buffer(100, kUntouched);
    EXPECT_EQ(ReadPresetHeaders(source, buffer), SbkResult::ShortRead);
    EXPECT_EQ(buffer[37], 'A');
    // A read that ran on past the list would put the first letter of the junk chunk's id here.
    EXPECT_EQ(buffer[38], kUntouched);
}

TEST(SbkFiles, ReadThroughFileNames) {
    ScratchFolder folder;
    const std::string bank = folder.File("BANK.SBK");
    TwoPresets().SetInfo("IENG", "Someone").WriteTo(bank);
    std::vector<uint8_t> buffer(6350, 0);

    EXPECT_EQ(GetSbkInstruments(bank.c_str(), buffer.data(), 6350), 0u);
    // A preset record starts with its name, so the buffer read as text gives the first preset's
    // name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "Grand Piano");
    EXPECT_EQ(GetSbkInfo(bank.c_str(), "IENG", buffer.data(), 2048), 0u);
    // The buffer still holds the longer preset name. Without the stored closing zero this would
    // read "Someoneiano".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "Someone");
    // Only the first four characters name the id.
    EXPECT_EQ(GetSbkInfo(bank.c_str(), "IENGINEER", buffer.data(), 2048), 0u);

    struct Case {
        const char* name;
        const char* file;
        const char* id;
        uint32_t code;
    };
    const std::string missing = folder.File("MISSING.SBK");
    const std::string directory = folder.Path().string();
    // A named pipe must be refused at once, never waited on for a writer.
    const std::string pipe = folder.File("PIPE.SBK");
    // Without the pipe its case would only repeat the missing file, so the test stops here if it
    // cannot be made.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Case cases[] = {
        {"missing file", missing.c_str(), "INAM", 1},       {"a folder", directory.c_str(), "INAM", 1},
        {"a named pipe", pipe.c_str(), "INAM", 1},          {"no file name", nullptr, "INAM", 1},
        {"id of three characters", bank.c_str(), "INA", 4}, {"no id", bank.c_str(), nullptr, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSbkInfo(c.file, c.id, buffer.data(), 2048), c.code) << c.name;
    }
    EXPECT_EQ(GetSbkInstruments(missing.c_str(), buffer.data(), 6350), 1u);
    // A good bank with no room to copy into gives 5, so a caller can tell it from a file that
    // cannot be opened, which gives 1.
    EXPECT_EQ(GetSbkInstruments(bank.c_str(), nullptr, 0), 5u);
}
