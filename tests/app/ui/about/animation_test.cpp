// The about box's moving parts tick by tick, in twips: the zoom with the logo and the name panels
// sliding in, the frame loop with its pause, the scrolling with its re-entry from below.
#include "app/ui/about/about_animation.h"

#include <gtest/gtest.h>

namespace {

using kestravo::AboutAnimation;
using kestravo::TwipsRect;

// Both sizes are in twips; at 15 to a pixel they are 355 by 291 pixels.
constexpr int kScrollWidth = 5325;
constexpr int kMonitorHeight = 4365;

TEST(AboutAnimation, TheZoomStartsWithThePartsOutsideTheMonitor) {
    const AboutAnimation animation(kScrollWidth, kMonitorHeight);
    EXPECT_EQ(animation.logoLeft(), -2400);
    // The picture starts as a 2 by 2 speck in the middle: (5325 - 2) / 2 = 2661 and (1800 - 2) / 2
    // = 899, rounded down.
    EXPECT_EQ(animation.picture(), (TwipsRect{2661, 899, 2, 2}));
    EXPECT_TRUE(animation.stretching());
    // The first panel waits at the right edge and each further one 1065 twips beyond it, a fifth
    // of the width.
    const int starts[] = {5325, 6390, 7455, 8520, 9585};
    for (int i = 0; i < kestravo::kAboutPanels; ++i) {
        EXPECT_EQ(animation.panelLeft(i), starts[i]) << i;
    }
    EXPECT_EQ(animation.animationInterval(), 100);
    EXPECT_FALSE(animation.scrolling());
}

TEST(AboutAnimation, EveryPartArrivesTogetherAfterTheZoomSteps) {
    AboutAnimation animation(kScrollWidth, kMonitorHeight);
    int logo = animation.logoLeft();
    // Any real width is greater than -1, so the first step passes the growth check without a
    // special case.
    int width = -1;
    for (int step = 0; step < kestravo::kAboutZoomSteps; ++step) {
        // Panel 4 starts farthest out, so it has the longest way to the common stopping place.
        const int panel = animation.panelLeft(4);
        animation.AnimationTick();
        EXPECT_GT(animation.logoLeft(), logo) << step;
        EXPECT_LT(animation.panelLeft(4), panel) << step;
        EXPECT_GT(animation.picture().width, width) << step;
        logo = animation.logoLeft();
        width = animation.picture().width;
        // The picture grows about the middle of the scrolling surface and of the frame's height.
        EXPECT_EQ(animation.picture().left, (kScrollWidth - width) / 2);
        EXPECT_EQ(animation.picture().top, (1800 - animation.picture().height) / 2);
    }
    // The last zoom step stops just short of full size, at 2304 of 2400 twips wide. The next tick
    // shows the whole picture and ends the zoom, which is why zoomFinished is still false here.
    EXPECT_EQ(animation.picture(), (TwipsRect{1510, 36, 2304, 1728}));
    EXPECT_EQ(animation.logoLeft(), kestravo::kAboutLogoLeft);
    for (int i = 0; i < kestravo::kAboutPanels; ++i) {
        EXPECT_EQ(animation.panelLeft(i), kestravo::kAboutPanelLeft) << i;
    }
    EXPECT_FALSE(animation.zoomFinished());
    EXPECT_TRUE(animation.stretching());
}

TEST(AboutAnimation, TheFramesLoopWithAPauseOnTheFirstAndScrollingStartsAfterTheFirstLoop) {
    AboutAnimation animation(kScrollWidth, kMonitorHeight);
    for (int step = 0; step < kestravo::kAboutZoomSteps; ++step) {
        animation.AnimationTick();
    }
    std::vector<int> frames, intervals;
    // Twenty ticks cover one loop of 18 frames and the first two frames of the next.
    for (int tick = 0; tick < 20; ++tick) {
        animation.AnimationTick();
        frames.push_back(animation.shownFrame());
        intervals.push_back(animation.animationInterval());
        // Scrolling begins with the tick that shows the last frame, 17, one tick before frame 0
        // returns.
        EXPECT_EQ(animation.scrolling(), tick >= 17) << tick;
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0, 1}));
    // The interval read after a tick is the wait before the next one, so 2000 holds frame 0 and
    // 110 applies to the frames after it.
    EXPECT_EQ(intervals[0], 2000);
    EXPECT_EQ(intervals[1], 110);
    EXPECT_EQ(intervals[17], 110);
    EXPECT_EQ(intervals[18], 2000);
    EXPECT_TRUE(animation.zoomFinished());
    EXPECT_FALSE(animation.stretching());
    EXPECT_EQ(animation.picture(), (TwipsRect{1462, 0, 2400, 1800}));
}

TEST(AboutAnimation, WithoutZoomStepsThePictureIsWholeAndThePanelsStayInPlace) {
    // With 0 steps the end positions hold from construction, before any tick.
    AboutAnimation animation(kScrollWidth, kMonitorHeight, 0);
    EXPECT_EQ(animation.picture(), (TwipsRect{1462, 0, 2400, 1800}));
    EXPECT_EQ(animation.logoLeft(), kestravo::kAboutLogoLeft);
    for (int i = 0; i < kestravo::kAboutPanels; ++i) {
        EXPECT_EQ(animation.panelLeft(i), kestravo::kAboutPanelLeft) << i;
    }
    // A single tick is enough here to show frame 0 and finish the zoom.
    animation.AnimationTick();
    EXPECT_EQ(animation.shownFrame(), 0);
    EXPECT_EQ(animation.animationInterval(), 2000);
    EXPECT_TRUE(animation.zoomFinished());
}

TEST(AboutAnimation, TheSurfaceReEntersFromBelowOnceItsBottomHasPassedTheTop) {
    // The height has to be a multiple of the scroll step, or the surface would not land exactly on
    // -height.
    constexpr int height = 4500;
    AboutAnimation animation(kScrollWidth, kMonitorHeight);
    for (int tick = 0; tick < height / kestravo::kAboutScrollStep; ++tick) {
        animation.ScrollTick(height);
    }
    EXPECT_EQ(animation.scrollTop(), -height); // its bottom edge at the top of the monitor
    // The surface is still at -height after the loop; this tick moves it to the monitor's bottom
    // edge without taking a step as well.
    animation.ScrollTick(height);
    EXPECT_EQ(animation.scrollTop(), kMonitorHeight);
    animation.ScrollTick(height);
    EXPECT_EQ(animation.scrollTop(), kMonitorHeight - kestravo::kAboutScrollStep);
}

} // namespace
