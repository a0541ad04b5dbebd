/*
 * Checks how the table of library functions is filled. BindTalmironExports asks a lookup callback
 * for the address behind an export name and returns an error text, which is empty on success. The
 * first two tests pass lambdas as the lookup and so need no library; the last two go through
 * TalmironLibrary, once with a path that does not exist and once with the library beside the
 * program.
 */
#include "app/core/common/talmiron_api.h"
#include "tests/app/core/test_fixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace kestravo {
namespace {

int16_t FakeTestManager() {
    return 42;
}

TEST(TalmironBinding, ResolvesEveryExportByItsName) {
    std::set<std::string> asked;
    TalmironApi api;
    const std::string error = BindTalmironExports(
        [&](const char* name) {
            // The set holds a name asked for twice only once, so the 35 below counts distinct
            // names.
            asked.insert(name);
            return reinterpret_cast<void*>(&FakeTestManager); // only AWETESTMANAGER is called
        },
        api);
    EXPECT_EQ(error, "");
    EXPECT_EQ(asked.size(), 35u);
    EXPECT_TRUE(asked.count("AWEGETSBKINSTRUMENTS") && asked.count("WEP") && asked.count("AWEUTILGETCHAR") &&
                asked.count("AWEQUERYREFUSAL"));
    EXPECT_EQ(api.AWETESTMANAGER(), 42);
}

TEST(TalmironBinding, MissingExportIsNamedInTheError) {
    TalmironApi api;
    const std::string error = BindTalmironExports(
        [](const char* name) {
            return std::strcmp(name, "AWEMIDI") == 0 ? nullptr : reinterpret_cast<void*>(&FakeTestManager);
        },
        api);
    EXPECT_NE(error.find("AWEMIDI"), std::string::npos) << error;
    EXPECT_EQ(api.AWEMIDI, nullptr);
}

TEST(TalmironBinding, MissingLibraryGivesAnErrorInsteadOfATable) {
    const TalmironLibrary library = TalmironLibrary::Load("/nonexistent/folder/libtalmiron.so");
    EXPECT_FALSE(library.ok());
    EXPECT_NE(library.error().find("/nonexistent/folder/libtalmiron.so"), std::string::npos)
        << library.error();
    EXPECT_EQ(library.api().AWETESTMANAGER, nullptr);
}

TEST(TalmironBinding, BindsTheLibraryNextToTheProgram) {
    testing::TempHome home;
    const TalmironLibrary library = TalmironLibrary::LoadNextToExecutable();
    ASSERT_TRUE(library.ok()) << library.error();
    // The FX set reader relies on this reading of hexadecimal fields.
    EXPECT_EQ(library.api().AWEUTILHEX("B488"), 0xB488u);
    // The blank, the two z and the minus are passed over, which leaves 9550; a text without digits
    // reads as 0.
    EXPECT_EQ(library.api().AWEUTILHEX(" zz95-50"), 0x9550u);
    EXPECT_EQ(library.api().AWEUTILHEX(""), 0u);
}

} // namespace
} // namespace kestravo
