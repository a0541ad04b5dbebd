/*
 * Checks how IndexFromText turns typed text into an index, through one table of texts and expected
 * values.
 */
#include "app/ui/dialogs/index_value.h"

#include <gtest/gtest.h>
#include <string>

namespace kestravo {
namespace {

// Leading blanks are skipped, reading stops where the number ends, and the result is held within 0
// to 127: "12.5" gives 13, "200" gives 127.
TEST(IndexFromText, ReadsTheLeadingNumberRoundedAndLimited) {
    const struct {
        std::string text;
        int16_t expected;
    } cases[] = {
        {"3", 3},     {"010", 10},       {"200", 127},   {"127", 127},
        {"128", 127}, {"abc", 0},        {"", 0},        {"   ", 0},
        {" 12x", 12}, {"\t7 apples", 7}, {"12 34", 12},  {"12.4", 12},
        {"12.5", 13}, {"12.99", 13},     {"126.7", 127}, {"127.5", 127},
        {".6", 1},    {"0.49", 0},       {"-5", 0},      {"-0.6", 0},
        {"+9", 9},    {"+", 0},          {"x12", 0},     {"99999999999999999999999999", 127},
        {"12.", 12},  {"12.x", 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IndexFromText(c.text), c.expected) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace kestravo
