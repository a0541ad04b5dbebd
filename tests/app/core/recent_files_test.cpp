/*
 * Tests the list of recently used files, which has six places counted from 1, and the menu built
 * from it. Add puts a path in upper case at place 1 and moves others down; set fills a place
 * directly, which is how the tests build a starting state.
 */
#include "app/core/startup/recent_files.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

std::vector<std::string> Places(const RecentFiles& recent) {
    std::vector<std::string> places;
    for (int n = 1; n <= RecentFiles::kPlaces; ++n) {
        places.push_back(recent.at(n));
    }
    return places;
}

struct AddCase {
    const char* name;
    std::vector<std::string> before; // places 1 to 6 as read
    // Added one after the other, so the last path ends up at place 1.
    std::vector<std::string> added;
    std::vector<std::string> after;
};

class RecentFilesAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(RecentFilesAdd, NewestFirstUpperCaseWithoutRepeats) {
    const AddCase& c = GetParam();
    RecentFiles recent;
    for (size_t i = 0; i < c.before.size(); ++i) {
        // Places count from 1 and the vector from 0. An empty text is set as well and marks a free
        // place.
        recent.set(static_cast<int>(i) + 1, c.before[i]);
    }
    for (const std::string& path : c.added) {
        recent.Add(path);
    }
    EXPECT_EQ(Places(recent), c.after);
}

// A known path moves up and just the places above it shift: ROCK.AWB goes from 4 to 1, places 1 to
// 3 become 2 to 4, and 5 and 6 stay. A new path shifts free places along like used ones, so the
// gap at 2 moves to 3 and is not closed. With seven new paths, the oldest drops out.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentFilesAdd,
    ::testing::Values(
        AddCase{"AgainMovesToTheTop",
                {},
                {"C:\\A.AWB", "C:\\B.AWB", "C:\\A.AWB"},
                {"C:\\A.AWB", "C:\\B.AWB", "", "", "", ""}},
        AddCase{"SevenKeepTheSixNewest",
                {},
                {"c:\\1.awb", "c:\\2.awb", "c:\\3.awb", "c:\\4.awb", "c:\\5.awb", "c:\\6.awb", "c:\\7.awb"},
                {"C:\\7.AWB", "C:\\6.AWB", "C:\\5.AWB", "C:\\4.AWB", "C:\\3.AWB", "C:\\2.AWB"}},
        AddCase{"LowerCaseOfPlaceFourGoesToPlaceOne",
                {"C:\\A.AWB", "C:\\B.AWB", "C:\\C.AWB", "C:\\BANKS\\ROCK.AWB", "C:\\E.AWB", "C:\\F.AWB"},
                {"c:\\banks\\rock.awb"},
                {"C:\\BANKS\\ROCK.AWB", "C:\\A.AWB", "C:\\B.AWB", "C:\\C.AWB", "C:\\E.AWB", "C:\\F.AWB"}},
        AddCase{"FreePlacesAreWalkedLikeUsedOnes",
                {"C:\\A.AWB", "", "C:\\C.AWB", "", "", ""},
                {"C:\\N.AWB"},
                {"C:\\N.AWB", "C:\\A.AWB", "", "C:\\C.AWB", "", ""}}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

TEST(RecentMenu, CaptionsAndVisibilityFollowTheUsedPlaces) {
    RecentFiles recent;
    const char* paths[] = {"C:\\ONE.AWB", "", "C:\\THREE.AWB", "C:\\FOUR.AWB", "", "C:\\SIX.AWB"};
    for (int n = 1; n <= 6; ++n) {
        recent.set(n, paths[n - 1]);
    }
    const RecentMenu menu = BuildRecentMenu(recent);
    EXPECT_TRUE(menu.separatorVisible);
    const bool visible[] = {true, false, true, true, false, true};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(menu.items[n - 1].visible, visible[n - 1]) << n;
        // Hidden items have no expected caption. A shown one carries its place number, so
        // THREE.AWB reads "&3" although it is the second visible item.
        if (visible[n - 1]) {
            EXPECT_EQ(menu.items[n - 1].caption, "&" + std::to_string(n) + " - " + paths[n - 1]);
        }
    }
    EXPECT_FALSE(BuildRecentMenu(RecentFiles{}).separatorVisible);
}

} // namespace
} // namespace kestravo
