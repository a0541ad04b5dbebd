#include "platform/drops.h"

#include <gtest/gtest.h>

namespace {

TEST(DropHandles, CountCopyWithinCapacityAndFinish) {
    const auto drop = platform::CreateDrop({"C:\\SOUNDS\\PIANO.SBK", "C:\\B.AWB"});
    ASSERT_NE(drop, 0);
    EXPECT_EQ(platform::DragQueryFile(drop, 0xFFFF, nullptr, 0), 2);

    char buffer[8];
    EXPECT_EQ(platform::DragQueryFile(drop, 0, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "C:\\SOUN");

    char whole[64];
    EXPECT_EQ(platform::DragQueryFile(drop, 1, whole, sizeof whole), 8);
    EXPECT_STREQ(whole, "C:\\B.AWB");
    EXPECT_EQ(platform::DragQueryFile(drop, 2, whole, sizeof whole), 0);

    platform::DragFinish(drop);
    EXPECT_EQ(platform::DragQueryFile(drop, 0xFFFF, nullptr, 0), 0);
    EXPECT_EQ(platform::DragQueryFile(drop, 0, whole, sizeof whole), 0);
}

} // namespace
