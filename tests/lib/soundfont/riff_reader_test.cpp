// The RIFF layer: chunks are found by exact ids, odd sizes skip their pad byte, and no chunk reaches
// past its parent or the end of the data.
#include "lib/soundfont/format/riff_reader.h"
#include "tests/support/riff_builder.h"

#include <gtest/gtest.h>

using namespace soundfont;
using namespace testsupport;

namespace {

// A source that records the furthest byte read, to prove nothing past a bound is touched.
class WatchedSource final : public ByteSource {
public:
    explicit WatchedSource(const Bytes& bytes) : inner_(bytes) {}
    size_t Read(std::span<uint8_t> out) override {
        const size_t count = inner_.Read(out);
        furthest_ = std::max(furthest_, inner_.Tell());
        return count;
    }
    bool Seek(uint64_t position) override { return inner_.Seek(position); }
    uint64_t Tell() const override { return inner_.Tell(); }
    uint64_t Size() const override { return inner_.Size(); }
    uint64_t Furthest() const { return furthest_; }

private:
    MemorySource inner_;
    uint64_t furthest_ = 0;
};

} // namespace

TEST(RiffReader, SkipsOddSizedChunksByTheirPadByte) {
    const Bytes bytes = ListChunk("LIST", "test", {Chunk("odd1", {1, 2, 3}), Chunk("want", {9, 8})});
    MemorySource source(bytes);
    RiffReader riff(source);
    const auto list = riff.FindList(riff.WholeFile(), ids::kList, FourCC::Of("test"));
    ASSERT_TRUE(list);
    const auto found = riff.Find(list->Children(), FourCC::Of("want"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->dataBegin, 12u + 8u + 4u + 8u);
    std::array<uint8_t, 2> data{};
    EXPECT_EQ(riff.ReadData(*found, 0, data), 2u);
    EXPECT_EQ(data[0], 9);
}

TEST(RiffReader, IdsAreExactAndTheFirstMatchWins) {
    const Bytes bytes = Concat({Chunk("inam", {1, 0}), Chunk("INAM", {2, 0}), Chunk("INAM", {3, 0})});
    MemorySource source(bytes);
    RiffReader riff(source);
    const auto found = riff.Find(riff.WholeFile(), FourCC::Of("INAM"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->dataBegin, 18u);
    EXPECT_FALSE(riff.Find(riff.WholeFile(), FourCC::Of("Inam")));
}

TEST(RiffReader, ListsOfAnotherTypeAreSkipped) {
    const Bytes bytes =
        Concat({ListChunk("RIFF", "WAVE", {}), ListChunk("RIFF", "sfbk", {Chunk("abcd", {})})});
    MemorySource source(bytes);
    RiffReader riff(source);
    const auto form = riff.FindList(riff.WholeFile(), ids::kRiff, FourCC::Of("sfbk"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->dataBegin, 20u);
    EXPECT_TRUE(riff.Find(form->Children(), FourCC::Of("abcd")));
}

TEST(RiffReader, AChildLargerThanItsParentIsCutAtItsParentsEnd) {
    // The list declares 4 + 8 + 4 bytes and is followed by 48 more bytes of the file. Its child's data
    // ends with the list, whether its declared end lies inside the file or past it, and the scan for
    // chunks ends with the list too.
    for (const uint32_t childSize : {20u, 100u}) {
        Bytes list;
        PutText(list, "LIST", 4);
        PutU32(list, 16);
        PutText(list, "test", 4);
        Append(list, ChunkWithSize("data", childSize, {1, 2, 3, 4}));
        const Bytes bytes = Concat({list, Chunk("next", Bytes(40, 0xEE))});
        WatchedSource source(bytes);
        RiffReader riff(source);
        const auto parent = riff.FindList(riff.WholeFile(), ids::kList, FourCC::Of("test"));
        ASSERT_TRUE(parent) << childSize;
        EXPECT_FALSE(riff.Find(parent->Children(), FourCC::Of("next"))) << childSize;
        const auto child = riff.Find(parent->Children(), FourCC::Of("data"));
        ASSERT_TRUE(child) << childSize;
        EXPECT_EQ(child->declaredSize, childSize);
        EXPECT_EQ(child->AvailableSize(), 4u);
        EXPECT_FALSE(child->Whole());
        Bytes out(200, 0);
        EXPECT_EQ(riff.ReadData(*child, 0, out), 4u) << childSize;
        EXPECT_EQ(out[3], 4);
        EXPECT_EQ(out[4], 0) << "nothing of the next chunk";
        EXPECT_LE(source.Furthest(), 24u) << childSize;
    }
}

TEST(RiffReader, ScansEndAtHeadersThatDoNotFit) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"half a header", {'a', 'b', 'c', 'd', 1, 0}},
        {"sibling size runs past the end",
         Concat({ChunkWithSize("skip", 0xFFFFFFF0u, {}), Chunk("want", {})})},
        {"list too short for its type", ChunkWithSize("LIST", 2, {'t', 'e'})},
    };
    for (const auto& c : cases) {
        MemorySource source(c.bytes);
        RiffReader riff(source);
        EXPECT_FALSE(riff.Find(riff.WholeFile(), FourCC::Of("want"))) << c.name;
        EXPECT_FALSE(riff.FindList(riff.WholeFile(), ids::kList, FourCC::Of("test"))) << c.name;
    }
}

// Writers that leave out the pad byte after an odd-sized chunk: the sibling is still found, and a
// file with its pad bytes is read by the rule even where the byte after the data looks like an id.
struct MissingPadCase {
    const char* name;
    Bytes children;
    uint64_t wantedDataBegin; // offset of "want"'s data in the list's children
};

class RiffReaderPad : public ::testing::TestWithParam<MissingPadCase> {};

TEST_P(RiffReaderPad, FindsTheSiblingOfAnOddSizedChunk) {
    const Bytes bytes = ListChunk("LIST", "test", {GetParam().children});
    MemorySource source(bytes);
    RiffReader riff(source);
    const auto list = riff.FindList(riff.WholeFile(), ids::kList, FourCC::Of("test"));
    ASSERT_TRUE(list);
    const auto found = riff.Find(list->Children(), FourCC::Of("want"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->dataBegin, 12u + GetParam().wantedDataBegin);
    std::array<uint8_t, 2> data{};
    EXPECT_EQ(riff.ReadData(*found, 0, data), 2u);
    EXPECT_EQ(data[0], 9);
}

// A list of 0x40 data bytes: its size's first byte is the printable '@', so the bytes one after
// its unpadded start read "IST@" followed by a size far past the parent.
const Bytes kListSizedAt = ListChunk("LIST", "want", {Chunk("fill", Bytes(44, 0)), Chunk("tail", {})});

INSTANTIATE_TEST_SUITE_P(
    Cases, RiffReaderPad,
    ::testing::Values(
        MissingPadCase{"PadPresent", Concat({Chunk("odd1", {1, 2, 3}), Chunk("want", {9, 8})}), 8 + 4 + 8},
        MissingPadCase{"PadMissing", Concat({ChunkWithSize("odd1", 3, {1, 2, 3}), Chunk("want", {9, 8})}),
                       8 + 3 + 8},
        MissingPadCase{"TwoPadsMissing",
                       Concat({ChunkWithSize("odd1", 1, {1}), ChunkWithSize("odd2", 5, {1, 2, 3, 4, 5}),
                               Chunk("want", {9, 8})}),
                       8 + 1 + 8 + 5 + 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RiffReader, FindsAListAfterAnUnpaddedOddListWhoseSizeStartsPrintable) {
    const Bytes odd = ChunkWithSize("LIST", 15, Concat({{'s', 'd', 't', 'a'}, ChunkWithSize("smpl", 3, {1, 2, 3})}));
    const Bytes bytes = ListChunk("RIFF", "sfbk", {odd, kListSizedAt});
    MemorySource source(bytes);
    RiffReader riff(source);
    const auto form = riff.FindList(riff.WholeFile(), ids::kRiff, FourCC::Of("sfbk"));
    ASSERT_TRUE(form);
    const auto sdta = riff.FindList(form->Children(), ids::kList, FourCC::Of("sdta"));
    ASSERT_TRUE(sdta);
    EXPECT_EQ(sdta->declaredSize % 2, 1u);
    const auto list = riff.FindList(form->Children(), ids::kList, FourCC::Of("want"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->dataBegin, 12u + sdta->declaredSize + 8 + 8);
    EXPECT_TRUE(riff.Find(list->Children(), FourCC::Of("tail")));
}
