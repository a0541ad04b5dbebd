// The six INFO boxes of the "SBK Info" dialog, read from SBK files built in code through the real
// AWEGETSBKINFO: which text lands in which box, in which order the boxes stand, and what a damaged,
// missing or oddly written file shows.
#include "app/ui/sbk_info/sbk_info.h"
#include "lib/exports/talmiron.h"
#include "tests/support/sbk_builder.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using kestravo::SbkInfoTexts;

// Reading the boxes needs this one entry point. The test that writes an SBK file calls the
// library's functions directly instead.
kestravo::TalmironApi RealLibrary() {
    kestravo::TalmironApi api;
    api.AWEGETSBKINFO = ::AWEGETSBKINFO;
    return api;
}

// For tests that look at the texts alone: the status line is a throwaway one, so a test that
// checks status texts has to call LoadSbkInfo itself.
SbkInfoTexts Read(const std::string& path) {
    kestravo::StatusLine status;
    return kestravo::LoadSbkInfo(RealLibrary(), status, path);
}

TEST(SbkInfo, BoxesStandInTheirOrderWithTheirLabelsAndSubChunks) {
    std::vector<std::string> shown;
    // The order array holds indexes into the field table, and the two orders differ. The loaded
    // texts have IENG at 2 and ICRD at 3, yet the Date box stands before the Autor box, so a box's
    // place on screen must not be used as an index into the texts.
    for (int index : kestravo::kSbkInfoDisplayOrder) {
        const auto& field = kestravo::kSbkInfoFields[index];
        shown.push_back(std::string(field.label) + " " + kestravo::SbkInfoChunkId(field));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Name: INAM", "Product: IPRD", "Date: ICRD", "Autor: IENG",
                                               "Copyright: ICOP", "Info: ICMT"}));
    // Index 5 is the comment text, the one that holds a line break in the next test.
    EXPECT_TRUE(kestravo::kSbkInfoFields[5].multiline);
}

TEST(SbkInfo, EachBoxShowsItsSubChunkUnderAnEmptyStatusText) {
    ScratchFolder folder;
    // Each sub-chunk gets a different text, so two swapped boxes cannot pass unnoticed.
    SbkBuilder()
        .SetInfo("INAM", "Grand Pianos")
        .SetInfo("IPRD", "AWE32")
        .SetInfo("IENG", "J. Havelund")
        .SetInfo("ICRD", "December 1995")
        .SetInfo("ICOP", "(c) 1995")
        .SetInfo("ICMT", "Two pianos,\r\nrecorded dry.")
        .AddPreset("Piano", 0)
        .WriteTo(folder.Path() / "PIANOS.SBK");

    kestravo::StatusLine status;
    std::vector<std::string> statusTexts;
    status.setChangeHandler([&] { statusTexts.push_back(status.text()); });
    const SbkInfoTexts texts = kestravo::LoadSbkInfo(RealLibrary(), status, folder.File("PIANOS.SBK"));

    EXPECT_EQ(texts, (SbkInfoTexts{"Grand Pianos", "AWE32", "J. Havelund", "December 1995", "(c) 1995",
                                   "Two pianos,\r\nrecorded dry."}));
    // Loading puts up an empty text and takes it back at the end, which gives exactly these two
    // changes.
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"", "Ready"}));
}

TEST(SbkInfo, AFileWrittenByTheLibraryShowsItsNameAndProductWithoutAutorDateOrInfo) {
    ScratchFolder folder;
    WriteBytes(folder.Path() / "tone.wav",
               BuildWav({.channels = 1, .sampleRate = 22050}, Pcm16({1, 2, 3, 4})));
    AWESETGENTABLE(-1, 0);
    // An assertion, because the reads below mean nothing without the file. Mode 9 is the one that
    // audio_import_test.cpp pairs with 11025 Hz.
    ASSERT_EQ(AWEWRITESBK(folder.File("TONE.SBK").c_str(), folder.File("tone.wav").c_str(), "TONE.WAV", 9),
              0);

    const SbkInfoTexts texts = Read(folder.File("TONE.SBK"));
    EXPECT_EQ(texts[0], "Kestravo V 1.50");
    EXPECT_EQ(texts[1], "RARIZ32");
    EXPECT_EQ(texts[2], "");
    EXPECT_EQ(texts[3], "");
    EXPECT_EQ(texts[5], "");
}

TEST(SbkInfo, WhatAFileDoesNotHoldShowsAsEmptyBoxes) {
    ScratchFolder folder;
    // A name stored under the lower-case id is not found.
    const SbkBuilder presets = SbkBuilder().AddPreset("A");
    // Both sub-chunks sit in the same list: "seen" arriving in the comment box proves that the
    // list was read and that the lower-case id alone kept the name out.
    const Bytes lowerCaseName = ListChunk(
        "LIST", "INFO", {Chunk("inam", ZeroTerminated("hidden")), Chunk("ICMT", ZeroTerminated("seen"))});
    WriteBytes(folder.Path() / "LOWER.SBK",
               ListChunk("RIFF", "sfbk", {lowerCaseName, presets.SdtaList(), presets.PdtaList()}));
    SbkBuilder().WithoutInfo().AddPreset("A").WriteTo(folder.Path() / "NOINFO.SBK");
    // A valid RIFF file of another form type, so it is the content and not a broken container that
    // yields nothing.
    WriteBytes(folder.Path() / "NOTSBK.SBK", BuildWav({}, Pcm16({0, 0})));
    SbkBuilder().SetInfo("ICMT", "cut").AddPreset("A").WriteTo(folder.Path() / "GONE.SBK");
    // The file is built and then removed, which leaves a path in an existing folder with no file
    // behind it.
    std::filesystem::remove(folder.Path() / "GONE.SBK");

    EXPECT_EQ(Read(folder.File("LOWER.SBK")), (SbkInfoTexts{"", "", "", "", "", "seen"}));
    for (const char* name : {"NOINFO.SBK", "NOTSBK.SBK", "GONE.SBK"}) {
        // A value-initialised SbkInfoTexts holds six empty texts. The three files are not told
        // apart in the result: each reads as having no information.
        EXPECT_EQ(Read(folder.File(name)), SbkInfoTexts{}) << name;
    }
}

TEST(SbkInfo, ALongTextShowsWhatFitsIntoTheBuffer) {
    ScratchFolder folder;
    // Longer than the buffer, so the comment must come back cut to kSbkInfoBufferSize characters.
    // The 2048 bytes of ICOP are the exact fit and have to follow if that constant changes.
    const std::string comment(3000, 'x');
    // A text without a terminating zero that fills the whole buffer shows all of it.
    SbkBuilder()
        .SetInfo("ICMT", comment)
        .SetInfoBytes("ICOP", Bytes(2048, 'c'))
        .AddPreset("A")
        .WriteTo(folder.Path() / "LONG.SBK");

    const SbkInfoTexts texts = Read(folder.File("LONG.SBK"));
    EXPECT_EQ(texts[5], std::string(kestravo::kSbkInfoBufferSize, 'x'));
    EXPECT_EQ(texts[4], std::string(2048, 'c'));
    // The builder's default name, not set in this test. It also shows that the long texts leave
    // nothing behind in a short one.
    EXPECT_EQ(texts[0], "Test Bank");
}

} // namespace
