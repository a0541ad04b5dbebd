// The about box on Qt's offscreen platform: its window, the credits as the real font draws them on
// the scrolling surface, the parts moved by the timers, and what closing it does.
#include "app/ui/about/qt/about_box.h"
#include "tests/app/core/test_fixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kestravo::ui {
namespace {

// The library's lambdas capture nothing, so they reach the running test's list through this
// pointer. SetUp points it at the fixture's list and TearDown clears it, so the library may only
// be called between the two. A box held by the test body is destroyed before TearDown, and calls
// made while it closes still have a list to go to.
std::vector<std::string>* calls = nullptr;

TalmironApi RecordingLibrary() {
    TalmironApi api;
    api.AWEMIDI = [](int16_t on) -> int16_t {
        calls->push_back("AWEMIDI " + std::to_string(on));
        return 1;
    };
    // The file name is ignored here. The 5 returned is the number the closing test expects back in
    // "AWESTOPMIDI 5".
    api.AWEPLAYMIDI = [](const char*) -> uint32_t {
        calls->push_back("AWEPLAYMIDI");
        return 5;
    };
    api.AWESTOPMIDI = [](uint16_t device) -> uint32_t {
        calls->push_back("AWESTOPMIDI " + std::to_string(device));
        return 0;
    };
    return api;
}

// The columns of the surface's bitmap where text of one colour was drawn, below `top`.
struct Columns {
    // The limits start the wrong way round, so the first matching pixel replaces both. Without a
    // match, right stays -1, which the tests take as nothing drawn.
    int left = 10000;
    int right = -1;
};
// Rows run from top up to but not including bottom, and bottom is cut to the bitmap's height. Top
// is not cut, so it must not be negative.
template <typename Match> Columns ColumnsOf(const QImage& bitmap, int top, int bottom, Match match) {
    Columns columns;
    for (int y = top; y < std::min(bottom, bitmap.height()); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (match(bitmap.pixelColor(x, y))) {
                columns.left = std::min(columns.left, x);
                columns.right = std::max(columns.right, x);
            }
    return columns;
}
// Bounds instead of one exact colour let partly covered pixels at the edge of a letter count as
// well: (0, 0, 128) is blue here, while white fails because red and green must stay below 60.
bool Blue(const QColor& c) {
    return c.blue() > 100 && c.red() < 60 && c.green() < 60;
}
bool Green(const QColor& c) {
    return c.green() > 100 && c.red() < 60 && c.blue() < 60;
}
// All three parts must be high, so neither pure blue nor pure green text is taken for white.
bool White(const QColor& c) {
    return c.red() > 180 && c.green() > 180 && c.blue() > 180;
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override { calls = &recorded; }
    void TearDown() override { calls = nullptr; }

    // The owner has no parent window, and its callback records the request to centre instead of
    // moving the box. The callback holds the fixture's address, so the box must not outlive the
    // fixture.
    std::unique_ptr<AboutBox> Open() {
        auto box = std::make_unique<AboutBox>(DialogOwner{nullptr,
                                                          [this](QWidget*, bool onScreen) {
                                                              recorded.push_back(
                                                                  onScreen ? "centred on screen" : "centred");
                                                          }},
                                              api, files);
        box->show();
        return box;
    }

    kestravo::testing::TempHome home;
    std::vector<std::string> recorded;
    TalmironApi api = RecordingLibrary();
    AppFiles files = AppFiles::For("C:\\KESTRAVO", "C:\\KESTRAVO");
};

// The order of the calls is part of the check: MIDI is closed before the box is centred, and the
// music starts last. The height of 4865 twips, at 15 to a pixel, gives 324 whole pixels.
TEST_F(AboutBoxTest, LoadsClosedMidiCentredWithItsDesignAndPlaysWhenShown) {
    auto box = Open();
    EXPECT_EQ(recorded, (std::vector<std::string>{"AWEMIDI 0", "centred", "AWEPLAYMIDI"}));
    EXPECT_EQ(box->windowTitle(), "About KESTRAVO Application");
    // Cut just below the buttons: 4500 + 315 + 50 twips high.
    EXPECT_EQ(box->size(), QSize(365, 324));
    // Equal limits keep the user from resizing the box.
    EXPECT_EQ(box->minimumSize(), box->maximumSize());
    EXPECT_FALSE(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const QStringList panels = {"Kestravo", "Version 2.49", "Kestravo  "};
    for (int i = 0; i < panels.size(); ++i)
        EXPECT_EQ(box->findChild<QLabel*>(QString("pCopyright(%1)").arg(i))->text(), panels[i]);
    EXPECT_EQ(box->findChild<QCheckBox*>("chkPlayMusic")->text(), "&Play Music");
    EXPECT_EQ(box->animationTimer()->interval(), 100);
    EXPECT_TRUE(box->animationTimer()->isActive());
    EXPECT_FALSE(box->scrollTimer()->isActive());
}

TEST_F(AboutBoxTest, TheCreditsStartBelowTheMonitorPlacedByTheirAlignment) {
    auto box = Open();
    const ScrollPicture* surface = box->scrollPicture();
    const QImage& bitmap = surface->bitmap();
    // In pixels this is 291, the first row of the surface below the visible monitor.
    const int monitor = 4365 / 15;
    ASSERT_GT(bitmap.height(), monitor + 100) << "the surface grew for the text";
    EXPECT_EQ(surface->surfaceHeight() / 15, bitmap.height());
    // Nothing printed over the logo, the picture and the panels.
    EXPECT_EQ(ColumnsOf(bitmap, 0, monitor, White).right, -1);

    // "Credits" in green, centred; the role lines in blue, 40 pixels from the left; the names in
    // white, ending 40 pixels before the right edge (bold ink may reach one pixel beyond).
    const Columns credits = ColumnsOf(bitmap, monitor, monitor + 80, Green);
    // Checked first because the middle means nothing without green pixels: the limits would still
    // be 10000 and -1.
    ASSERT_GE(credits.right, 0);
    EXPECT_NEAR((credits.left + credits.right) / 2.0, bitmap.width() / 2.0, 3);
    const Columns roles = ColumnsOf(bitmap, monitor, bitmap.height(), Blue);
    // Ink may start a pixel or two to the right of where the character is placed, hence a range
    // and not exactly 40.
    EXPECT_GE(roles.left, 40);
    EXPECT_LE(roles.left, 42);
    const Columns names = ColumnsOf(bitmap, monitor, monitor + 250, White);
    EXPECT_LE(names.right, bitmap.width() - 40);
    EXPECT_GE(names.right, bitmap.width() - 44);
}

TEST_F(AboutBoxTest, TheTimersMoveThePartsInThenLoopTheFramesAndScroll) {
    auto box = Open();
    // With the timer stopped, the calls below are the only ticks, so the counts are exact.
    box->animationTimer()->stop();
    auto* pic = box->findChild<QLabel*>("Pic");
    auto* logo = box->findChild<QLabel*>("picLogo");
    // The logo is 160 pixels wide, so at -160 it lies wholly outside the left edge.
    EXPECT_EQ(logo->x(), -160);
    EXPECT_GT(box->findChild<QLabel*>("pCopyright(0)")->x(), 354);
    for (int tick = 0; tick < kAboutZoomSteps; ++tick)
        box->AnimationTick();
    EXPECT_EQ(logo->geometry(), QRect(8, 140, 160, 120));
    for (int i = 0; i < kAboutPanels; ++i)
        EXPECT_EQ(box->findChild<QLabel*>(QString("pCopyright(%1)").arg(i))->x(), 172) << i;
    EXPECT_TRUE(pic->hasScaledContents());

    // The first tick after the zoom shows the picture at its own size, unstretched. Its left edge
    // of 1462 twips becomes 97 pixels, and the longer interval holds this first frame.
    box->AnimationTick();
    EXPECT_EQ(pic->geometry(), QRect(97, 0, 160, 120));
    EXPECT_FALSE(pic->hasScaledContents());
    EXPECT_EQ(box->animationTimer()->interval(), 2000);
    // The tick above already showed frame 0, so counting from 1 ends on the last frame, and with
    // that one the scrolling starts.
    for (int frame = 1; frame < kAboutFrameCount; ++frame)
        box->AnimationTick();
    EXPECT_TRUE(box->scrollTimer()->isActive());
    EXPECT_EQ(box->scrollTimer()->interval(), 50);

    box->scrollTimer()->stop();
    box->ScrollTick();
    box->ScrollTick();
    // Each scroll tick moves the surface up by one pixel.
    EXPECT_EQ(box->scrollPicture()->y(), -2);
}

TEST_F(AboutBoxTest, ClosingStopsTheMusicAndTheTimersAndKeepsTheCheckBox) {
    auto box = Open();
    // The box starts checked, so this click clears it and the next one checks it again.
    QTest::mouseClick(box->findChild<QCheckBox*>("chkPlayMusic"), Qt::LeftButton);
    EXPECT_EQ(recorded.back(), "AWESTOPMIDI 5");
    QTest::mouseClick(box->findChild<QCheckBox*>("chkPlayMusic"), Qt::LeftButton);
    EXPECT_EQ(recorded.back(), "AWEPLAYMIDI");
    QTest::keyClick(box.get(), Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(recorded.back(), "AWESTOPMIDI 5");
    EXPECT_FALSE(box->animationTimer()->isActive());
    EXPECT_TRUE(ReadPlayMusic(files.settingsFile));
}

} // namespace
} // namespace kestravo::ui
