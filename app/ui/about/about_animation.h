#pragma once
// The moving parts of the about box, in twips on the scrolling surface: the animated picture zooms
// up from nothing while the logo slides in from the left and the five name panels from the right
// (AniTimer, 100 ms per zoom step); then the picture loops through its 18 frames, pausing on the
// first; after the first loop the whole surface scrolls upwards (ScrTimer) and re-enters from below.
#include <array>

namespace kestravo {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TwipsRect&) const = default;
};

inline constexpr int kAboutFrameCount = 18; // 3 columns x 6 rows of one bitmap
inline constexpr int kAboutFrameWidth = 160 * 15;
inline constexpr int kAboutFrameHeight = 120 * 15;
inline constexpr int kAboutZoomSteps = 25;  // the label ZoomSteps
inline constexpr int kAboutScrollStep = 15; // the label ScrollStep
inline constexpr int kAboutPanels = 5;
inline constexpr int kAboutPanelLeft = 2580; // the design left of every name panel
inline constexpr int kAboutLogoLeft = 120;   // the design left of the logo
inline constexpr int kAboutLogoWidth = 2400;
inline constexpr int kAboutZoomInterval = 100;
inline constexpr int kAboutScrollInterval = 50;

class AboutAnimation {
public:
    // What the box does when it loads, for a scrolling surface of `scrollWidth` placed over a monitor
    // of `monitorHeight`.
    AboutAnimation(int scrollWidth, int monitorHeight, int zoomSteps = kAboutZoomSteps);

    // One tick of AniTimer.
    void AnimationTick();
    // One tick of ScrTimer, for a scrolling surface of `scrollHeight`.
    void ScrollTick(int scrollHeight);

    const TwipsRect& picture() const { return picture_; } // Pic
    bool stretching() const { return stretching_; }       // Pic stretches its frame to its size
    int shownFrame() const { return shownFrame_; }
    int logoLeft() const { return logoLeft_; }
    int panelLeft(int panel) const { return panelLeft_[panel]; }
    int animationInterval() const { return animationInterval_; } // AniTimer, ms
    bool scrolling() const { return scrolling_; }                // ScrTimer enabled
    int scrollTop() const { return scrollTop_; }
    bool zoomFinished() const { return zoomFinished_; }

private:
    void SizePicture(int width, int height);

    int scrollWidth_;
    int monitorHeight_;
    int zoomSteps_;
    int zoomStep_ = 0;
    int frame_ = 0;
    bool zoomFinished_ = false;
    TwipsRect picture_;
    bool stretching_ = false;
    int shownFrame_ = 0;
    int logoStart_ = 0;
    int logoTravel_ = 0;
    int logoLeft_ = kAboutLogoLeft;
    std::array<int, kAboutPanels> panelTravel_{};
    std::array<int, kAboutPanels> panelLeft_{};
    int animationInterval_ = kAboutZoomInterval;
    bool scrolling_ = false;
    int scrollTop_ = 0;
};

} // namespace kestravo
