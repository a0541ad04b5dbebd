#include "app/ui/about/about_animation.h"

#include <cmath>

namespace kestravo {

namespace {
constexpr int kFirstFramePause = 2000;
constexpr int kFrameInterval = 110;
} // namespace

AboutAnimation::AboutAnimation(int scrollWidth, int monitorHeight, int zoomSteps)
    : scrollWidth_(scrollWidth), monitorHeight_(monitorHeight), zoomSteps_(zoomSteps) {
    panelLeft_.fill(kAboutPanelLeft);
    if (zoomSteps_ == 0) {
        SizePicture(kAboutFrameWidth, kAboutFrameHeight);
        return;
    }
    logoStart_ = -kAboutLogoWidth;
    logoTravel_ = kAboutLogoLeft - logoStart_;
    logoLeft_ = logoStart_;
    SizePicture(2, 2);
    stretching_ = true;
    for (int i = 0; i < kAboutPanels; ++i) {
        // Beyond the right edge, each a fifth of the width further out.
        const int start = static_cast<int>(std::lround(scrollWidth_ * (1.0 + i / 5.0)));
        panelTravel_[i] = start - kAboutPanelLeft;
        panelLeft_[i] = start;
    }
}

void AboutAnimation::SizePicture(int width, int height) {
    picture_ = {(scrollWidth_ - width) / 2, (kAboutFrameHeight - height) / 2, width, height};
}

void AboutAnimation::AnimationTick() {
    if (zoomStep_ < zoomSteps_) {
        const double share = static_cast<double>(zoomStep_) / zoomSteps_;
        SizePicture(static_cast<int>(std::lround(kAboutFrameWidth * share)),
                    static_cast<int>(std::lround(kAboutFrameHeight * share)));
        // All parts arrive together at the last zoom step, where f is 1.
        const double f = static_cast<double>(zoomSteps_) / (zoomStep_ + 1);
        for (int i = 0; i < kAboutPanels; ++i) {
            panelLeft_[i] =
                static_cast<int>(std::lround(kAboutPanelLeft + panelTravel_[i] - panelTravel_[i] / f));
        }
        logoLeft_ = static_cast<int>(std::lround(logoStart_ + logoTravel_ / f));
        ++zoomStep_;
        return;
    }
    if (!zoomFinished_) {
        stretching_ = false;
        SizePicture(kAboutFrameWidth, kAboutFrameHeight);
        zoomFinished_ = true;
    }
    animationInterval_ = frame_ == 0 ? kFirstFramePause : kFrameInterval;
    shownFrame_ = frame_;
    if (frame_ == kAboutFrameCount - 1) {
        frame_ = 0;
        scrolling_ = true;
    } else {
        ++frame_;
    }
}

void AboutAnimation::ScrollTick(int scrollHeight) {
    scrollTop_ -= kAboutScrollStep;
    if (scrollTop_ + scrollHeight < 0) {
        scrollTop_ = monitorHeight_;
    }
}

} // namespace kestravo
