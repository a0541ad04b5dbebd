// The one-preset SBK file: its exact bytes against a layout built independently here, read back
// chunk by chunk through the reader, and the generator table that fills its zones.
#include "lib/soundfont/format/riff_reader.h"
#include "lib/soundfont/format/sbk_reader.h"
#include "lib/soundfont/sbk_files.h"
#include "lib/soundfont/sbk_writer.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace soundfont;
using namespace testsupport;

namespace {

// Two 16-bit words written as one four-byte record. Amounts are raw, so a negative one is given in
// two's complement: -5 is 0xFFFB. The same pair serves for other chunks made of two words, such as
// ifil, iver and pbag.
struct Gen {
    uint16_t id;
    uint16_t amount;
};

// Holds only what changes from case to case; the rest of the file is fixed in ExpectedChunks. The
// defaults describe a mono file without samples, except that `ibag` still needs its closing entry.
struct Layout {
    std::string presetName{};
    bool stereo = false;
    Bytes smpl{};
    std::vector<Gen> igen{};
    // The index of each zone's first generator, then a closing entry with the number of
    // generators. {0, 6, 12} means two zones of six, and {0} means no zone at all.
    std::vector<uint16_t> ibag{};
    // The number of zones, which is also the index of the closing `ibag` entry.
    uint16_t eoiZone = 0;
    std::vector<SampleHeader> shdr{};
};

Bytes Records(const std::vector<Gen>& gens) {
    Bytes out;
    for (const auto& gen : gens) {
        // Low byte first, id before amount: {2, 8} becomes 02 00 08 00.
        PutU16(out, gen.id);
        PutU16(out, gen.amount);
    }
    return out;
}

Bytes Text(std::string_view text, size_t width) {
    Bytes out;
    PutText(out, text, width);
    return out;
}

// The chunks of the file in the order written: (list type, chunk id, data).
std::vector<std::tuple<std::string, std::string, Bytes>> ExpectedChunks(const Layout& layout) {
    Bytes phdr = Text(layout.presetName, 20);
    // Each phdr record is 38 bytes: here 20 of name and 18 of zeros, so the preset starts at bag
    // 0. In the closing record the bag index is 1, which ends the one preset's range of bags.
    Append(phdr, Bytes(18, 0));
    Append(phdr, Text("EOP", 20));
    Append(phdr, Records({{0, 0}})); // preset and bank
    PutU16(phdr, 1);                 // bag index
    Append(phdr, Bytes(12, 0));
    Bytes inst = Text("Generated Instr.", 20);
    PutU16(inst, 0);
    Append(inst, Text("EOI", 20));
    // The closing record's bag index ends the instrument's zones: 1 for mono, 2 for stereo and 0
    // when there are no samples.
    PutU16(inst, layout.eoiZone);
    Bytes ibag;
    for (uint16_t first : layout.ibag) {
        PutU16(ibag, first);
        // The modulator index stays 0, as no zone has modulators.
        PutU16(ibag, 0);
    }
    Bytes shdr;
    for (const auto& sample : layout.shdr) {
        // Sixteen bytes for each sample, with the name kept apart in snam. There is no closing
        // record, so a file without samples has an empty shdr.
        for (uint32_t value : {sample.start, sample.end, sample.loopStart, sample.loopEnd}) {
            PutU32(shdr, value);
        }
    }
    Bytes snam = Text("Sample 1", 20);
    // The second name depends on the mode, not on the samples: a stereo file whose WAV cannot be
    // converted still has both names and an empty shdr.
    if (layout.stereo) {
        Append(snam, Text("Sample 2", 20));
    }
    // Chunks of one list must stand together, because ExpectedFile starts a new list whenever the
    // type changes. Text widths count the closing zero and are made even: "1MGM" has 4 characters
    // and takes 6 bytes. In pgen, generator 41 links the preset to instrument 0, and a closing
    // record follows.
    return {
        {"INFO", "ifil", Records({{1, 0}})},
        {"INFO", "isng", Text("EMU8000", 8)},
        {"INFO", "irom", Text("1MGM", 6)},
        {"INFO", "iver", Records({{2, 8}})},
        {"INFO", "INAM", Text("Kestravo V 1.50", 16)},
        {"INFO", "IPRD", Text("RARIZ32", 8)},
        {"sdta", "snam", snam},
        {"sdta", "smpl", layout.smpl},
        {"pdta", "phdr", phdr},
        {"pdta", "pbag", Records({{0, 0}, {1, 0}})},
        {"pdta", "pmod", Bytes(6, 0)},
        {"pdta", "pgen", Records({{41, 0}, {0, 0}})},
        {"pdta", "inst", inst},
        {"pdta", "ibag", ibag},
        {"pdta", "imod", Bytes(6, 0)},
        {"pdta", "igen", Records(layout.igen)},
        {"pdta", "shdr", shdr},
    };
}

Bytes ExpectedFile(const Layout& layout) {
    std::vector<Bytes> lists;
    std::vector<Bytes> children;
    std::string current;
    for (const auto& [list, id, data] : ExpectedChunks(layout)) {
        // A new list type closes the one before it. The first chunk has none before it, and the
        // last list is added after the loop because no further change would close it.
        if (list != current && !current.empty()) {
            lists.push_back(ListChunk("LIST", current, children));
            children.clear();
        }
        current = list;
        children.push_back(Chunk(id, data));
    }
    lists.push_back(ListChunk("LIST", current, children));
    return ListChunk("RIFF", "sfbk", lists);
}

Bytes Write(const Bytes* wav, std::string_view name, int16_t mode, const GeneratorTable& table) {
    MemorySink sink;
    RiffWriter riff(sink);
    std::optional<MemorySource> source;
    if (wav != nullptr) {
        source.emplace(*wav);
    }
    // The mode must be one that FromCode accepts, since its result is used unchecked. Refused
    // modes are tested through WriteSbkFile.
    WriteSbk(riff, source ? &*source : nullptr, name, *ConversionMode::FromCode(mode), table.Entries());
    EXPECT_TRUE(riff.Ok());
    return sink.Bytes();
}

Bytes ReadChunk(const Bytes& file, const std::string& list, const std::string& id) {
    MemorySource source(file);
    RiffReader riff(source);
    const auto form = riff.FindList(riff.WholeFile(), ids::kRiff, ids::kSfbk);
    // A miss at any level passes an empty result down, so one check after the last step covers
    // form, list and chunk.
    const auto parent = form ? riff.FindList(form->Children(), ids::kList, FourCC::Of(list)) : std::nullopt;
    const auto chunk = parent ? riff.Find(parent->Children(), FourCC::Of(id)) : std::nullopt;
    if (!chunk) {
        ADD_FAILURE() << "no chunk " << list << "/" << id;
        return {};
    }
    // The buffer has exactly the size found by this walk. ReadSbkChunk then finds the chunk on its
    // own, and would report a short read if it saw a larger one.
    Bytes buffer(chunk->declaredSize);
    EXPECT_EQ(ReadSbkChunk(source, FourCC::Of(list), FourCC::Of(id), buffer), SbkResult::Ok)
        << list << "/" << id;
    return buffer;
}

Bytes Words(const std::vector<int16_t>& words) {
    // Sixteen zero samples follow each sample's data. This is why the second sample of a stereo
    // file starts 16 after the end of the first: with two frames, at 18.
    return Concat({Pcm16(words), Bytes(32, 0)});
}

std::vector<SampleHeader> SampleHeaders(const Bytes& file) {
    const Bytes data = ReadChunk(file, "pdta", "shdr");
    LittleEndianReader in(data);
    std::vector<SampleHeader> headers(data.size() / SampleHeader::kSize);
    for (auto& header : headers) {
        // All headers are read through one reader, whose position moves on to the next header with
        // each call.
        header = SampleHeader::ReadFrom(in);
    }
    return headers;
}

// The lowest key is in the low byte and the highest in the high byte: 12 + 119 * 256 = 30476.
constexpr uint16_t kKeyRange = 12 | (119 << 8);

} // namespace

TEST(SbkWriter, WritesTheExactLayoutAndReadsBackChunkByChunk) {
    struct Case {
        const char* name;
        // Without a value, WriteSbk gets no source, as for a WAV file that could not be opened.
        std::optional<Bytes> wav;
        int16_t mode;
        // These entries come first in each zone, before the four generators that the writer adds
        // itself. With two entries a zone has six.
        std::vector<GeneratorSetting> table;
        Layout layout;
        const char* presetArgument = nullptr; // when it differs from the name stored
    };
    // Generator 55 rises by 1200 each time the output rate halves: 6000 at 44100, 7200 at 22050,
    // 8400 at 11025. Generator 17 is the pan: 64 for one channel, 0 and 127 for left and right; 53
    // is the sample's index. From 44100 to 11025 every fourth frame is kept, so the right channel
    // 2, 4, 6, 8, 10 gives 2 and 10. Data shorter than a frame still gets its 32 closing zero
    // bytes, but neither zone nor header; a WAV that cannot be converted leaves smpl empty.
    const Case cases[] = {
        {"mono at 44100, empty table",
         BuildWav({.channels = 1}, Pcm16({10, -20, 30})),
         1,
         {},
         {.presetName = "MONO.WAV",
          .smpl = Words({10, -20, 30}),
          .igen = {{43, kKeyRange}, {17, 64}, {55, 6000}, {53, 0}},
          .ibag = {0, 4},
          .eoiZone = 1,
          .shdr = {{0, 3, 0, 3}}}},
        {"stereo at 22050, two table entries",
         BuildWav({.channels = 2, .sampleRate = 22050}, Pcm16({1, 2, 3, 4})),
         4,
         {{8, 1000}, {48, -5}},
         {.presetName = "STEREO.WAV",
          .stereo = true,
          .smpl = Concat({Words({1, 3}), Words({2, 4})}),
          .igen = {{8, 1000},
                   {48, 0xFFFB},
                   {43, kKeyRange},
                   {17, 0},
                   {55, 7200},
                   {53, 0},
                   {8, 1000},
                   {48, 0xFFFB},
                   {43, kKeyRange},
                   {17, 127},
                   {55, 7200},
                   {53, 1}},
          .ibag = {0, 6, 12},
          .eoiZone = 2,
          .shdr = {{0, 2, 0, 2}, {18, 20, 18, 20}}}},
        {"right channel at 11025 from 44100",
         BuildWav({}, Pcm16({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})),
         11,
         {{0, 7}},
         {.presetName = "R",
          .smpl = Words({2, 10}),
          .igen = {{0, 7}, {43, kKeyRange}, {17, 64}, {55, 8400}, {53, 0}},
          .ibag = {0, 5},
          .eoiZone = 1,
          .shdr = {{0, 2, 0, 2}}}},
        {"WAV that cannot be opened", std::nullopt, 1, {{8, 1}}, {.presetName = "GONE.WAV", .ibag = {0}}},
        {"stereo of a file that cannot be converted",
         BuildWav({.formatTag = 3}, Pcm16({1, 2})),
         0,
         {},
         {.presetName = "FLOAT.WAV", .stereo = true, .ibag = {0}}},
        {"data of less than one frame",
         BuildWav({}, Bytes{1, 2}),
         1,
         {},
         {.presetName = "TINY.WAV", .smpl = Bytes(32, 0), .ibag = {0}}},
        {"name of 26 characters is cut to 20",
         std::nullopt,
         1,
         {},
         {.presetName = "ABCDEFGHIJKLMNOPQRST", .ibag = {0}},
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    };
    for (const auto& c : cases) {
        GeneratorTable table;
        for (const auto& setting : c.table) {
            // Settings are added in the order of the case, which is the order expected in igen.
            table.Set(setting.id, setting.value);
        }
        const std::string name = c.presetArgument != nullptr ? c.presetArgument : c.layout.presetName;
        const Bytes written = Write(c.wav ? &*c.wav : nullptr, name, c.mode, table);
        EXPECT_EQ(written, ExpectedFile(c.layout)) << c.name;
        for (const auto& [list, id, data] : ExpectedChunks(c.layout)) {
            // The same chunks again, now through the reader: this tests it against the writer, and
            // names the chunk at fault when the whole files differ.
            EXPECT_EQ(ReadChunk(written, list, id), data) << c.name << ": " << list << "/" << id;
        }
    }
}

TEST(SbkWriter, StereoSamplesFollowTheLeftSamplesClosingZeros) {
    std::vector<int16_t> frames(2000);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Left values count up and right values count down, so swapped or mixed channels would be
        // noticed in the data. The 2000 values make 1000 frames.
        frames[i] = static_cast<int16_t>(i % 2 == 0 ? i : -static_cast<int>(i));
    }
    const Bytes wav = BuildWav({.sampleRate = 44100}, Pcm16(frames));
    const Bytes written = Write(&wav, "S", 0, GeneratorTable());
    // Positions count 16-bit samples, not bytes: the left sample ends at 1000, 16 zeros follow,
    // and the right one runs from 1016 to 2016.
    EXPECT_EQ(SampleHeaders(written),
              (std::vector<SampleHeader>{{0, 1000, 0, 1000}, {1016, 2016, 1016, 2016}}));
    // Two channels of 1000 + 16 samples at two bytes each.
    EXPECT_EQ(ReadChunk(written, "sdta", "smpl").size(), 4064u);
}

TEST(GeneratorTable, HoldsThirtyOneEntriesInOrderUntilEmptied) {
    GeneratorTable table;
    table.Set(5, 1);
    // A repeated id is added as a second entry and does not replace the first.
    table.Set(5, 2);
    ASSERT_EQ(table.Entries().size(), 2u);
    EXPECT_EQ(table.Entries()[1].value, 2);
    // The id -1 empties the table; its value is ignored and no entry is stored for it.
    table.Set(-1, 99);
    EXPECT_TRUE(table.Entries().empty());
    // One call more than the table holds: ids 0 to 30 are kept, and id 31 is dropped without
    // pushing out an older entry.
    for (int16_t i = 0; i < 32; ++i) {
        table.Set(i, static_cast<int16_t>(-i));
    }
    ASSERT_EQ(table.Entries().size(), 31u);
    EXPECT_EQ(table.Entries().back().id, 30);
    EXPECT_EQ(table.Entries().back().value, -30);
}

TEST(SbkFiles, WriteThroughFileNamesWithTheSharedTable) {
    ScratchFolder folder;
    const std::string wav = folder.File("PIANO.WAV");
    WriteBytes(wav, BuildWav({.channels = 1}, Pcm16({1, 2, 3})));
    const std::string first = folder.File("FIRST.SBK");
    const std::string second = folder.File("SECOND.SBK");
    // Longer than the new file, so old bytes left at the end would make the two outputs differ.
    WriteBytes(second, Bytes(1000, 0xEE)); // replaced

    // The table outlives a single call and is shared by all callers in the process, so entries
    // from elsewhere have to go first.
    SetGeneratorTableEntry(-1, 0);
    SetGeneratorTableEntry(8, 1234);
    EXPECT_EQ(WriteSbkFile(first.c_str(), wav.c_str(), "PIANO.WAV", 1), 0);
    EXPECT_EQ(WriteSbkFile(second.c_str(), wav.c_str(), "PIANO.WAV", 1), 0);
    // Emptied again so that later tests do not find this entry in their files.
    SetGeneratorTableEntry(-1, 0);
    const Bytes firstBytes = ReadBytes(first);
    // Equal files show that the first write did not use up or change the shared table, and that
    // the output's path is not stored in the file.
    EXPECT_EQ(ReadBytes(second), firstBytes);
    EXPECT_EQ(ReadChunk(firstBytes, "pdta", "igen"),
              Records({{8, 1234}, {43, kKeyRange}, {17, 64}, {55, 6000}, {53, 0}}));

    // A WAV file that no longer exists still gives a complete file without samples.
    const std::string empty = folder.File("EMPTY.SBK");
    EXPECT_EQ(WriteSbkFile(empty.c_str(), folder.File("GONE.WAV").c_str(), "GONE.WAV", 5), 0);
    EXPECT_EQ(ReadBytes(empty), ExpectedFile({.presetName = "GONE.WAV", .ibag = {0}}));

    struct Refused {
        const char* name;
        std::string out;
        int16_t mode;
    };
    // Each of these has a good WAV file, so the output path or the mode alone causes the refusal.
    const Refused refused[] = {
        {"folder that does not exist", folder.File("NO/SUCH/DIR/OUT.SBK"), 1},
        {"mode 12", folder.File("MODE12.SBK"), 12},
        {"negative mode", folder.File("MINUS.SBK"), -1},
        {"a folder as output", folder.Path().string(), 1},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(WriteSbkFile(r.out.c_str(), wav.c_str(), "X", r.mode), 1) << r.name;
    }
    EXPECT_EQ(WriteSbkFile(nullptr, wav.c_str(), "X", 1), 1);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        left.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no fixed order, so they are sorted before the
    // comparison. The list shows that the refused modes made no file and that no temporary was
    // left.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"EMPTY.SBK", "FIRST.SBK", "PIANO.WAV", "SECOND.SBK", "windows"}));
}

TEST(SbkFiles, AWriteThatFailsLeavesNoFileBehind) {
    ScratchFolder folder;
    const std::string wav = folder.File("BIG.WAV");
    // The 400000 bytes of samples are far above the child's limit, so the write fails midway and
    // not when the file is opened.
    WriteBytes(wav, BuildWav({.channels = 1}, Bytes(400000, 1)));
    const std::string out = folder.File("OUT.SBK");
    WriteBytes(out, Bytes{'o', 'l', 'd'});

    // The child may write files of at most 64 KB: the sample data cannot be written.
    const pid_t child = ::fork();
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // cannot normally be raised again. With SIGXFSZ ignored, a write over the limit returns an
    // error instead of killing the child.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(WriteSbkFile(out.c_str(), wav.c_str(), "BIG.WAV", 1));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    // A failure while writing gives 2, apart from the 1 for an output that is refused at the
    // start.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // The old content can survive only if the new data goes to another name until it is complete.
    EXPECT_EQ(ReadBytes(out), (Bytes{'o', 'l', 'd'}));
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));
}
