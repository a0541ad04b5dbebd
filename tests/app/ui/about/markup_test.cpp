// The about box's mark-up on a surface of fixed character sizes: what each code does to the drawing
// state, where a line is placed for its alignment, and how the scrolling surface grows.
#include "app/ui/about/about_markup.h"
#include "app/ui/about/about_text.h"

#include <gtest/gtest.h>

namespace {

using kestravo::MarkupAlignment;
using kestravo::MarkupLineExtent;
using kestravo::MarkupStyle;

struct Printed {
    int x;
    int y;
    std::string text;
    MarkupStyle style;
};

// Every character 100 twips wide (110 in bold), 200 high (220 in bold).
class FixedSurface : public kestravo::ScrollSurface {
public:
    explicit FixedSurface(int width = 6000, int height = 4000) : width_(width), height_(height) {}

    MarkupStyle& style() override { return style_; }
    int TextWidth(std::string_view text) const override {
        return static_cast<int>(text.size()) * (style_.bold ? 110 : 100);
    }
    int TextHeight(std::string_view) const override { return style_.bold ? 220 : 200; }
    void Print(int x, int y, std::string_view text) override {
        printed.push_back({x, y, std::string(text), style_});
    }
    int surfaceWidth() const override { return width_; }
    int surfaceHeight() const override { return height_; }
    void setSurfaceHeight(int height) override { height_ = height; }

    std::string Text() const {
        std::string text;
        for (const Printed& p : printed) {
            text += p.text;
        }
        return text;
    }

    std::vector<Printed> printed;

private:
    MarkupStyle style_;
    int width_;
    int height_;
};

constexpr MarkupStyle kPlain{};
constexpr MarkupStyle kBoldBlue{true, false, false, kestravo::kMarkupBlue};
constexpr MarkupStyle kBoldWhite{true, false, false, kestravo::kMarkupWhite};

TEST(DrawMarkupLine, CodesAreSkippedAndChangeTheStateOfTheCharactersAfterThem) {
    FixedSurface surface;
    const MarkupLineExtent extent = kestravo::DrawMarkupLine(surface, 300, 50, "a~Bb~1c~Ud~u~b~0e~x~");
    EXPECT_EQ(surface.Text(), "abcde");
    ASSERT_EQ(surface.printed.size(), 5u);
    const int xs[] = {300, 400, 510, 620, 730};
    const MarkupStyle styles[] = {kPlain,
                                  {true, false, false, kestravo::kMarkupWhite},
                                  {true, false, false, kestravo::kMarkupRed},
                                  {true, false, true, kestravo::kMarkupRed},
                                  kPlain};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(surface.printed[i].x, xs[i]) << i;
        EXPECT_EQ(surface.printed[i].y, 50) << i;
        EXPECT_EQ(surface.printed[i].style, styles[i]) << i;
    }
    // The right edge counts from the surface's left edge; the tallest character gives the height.
    EXPECT_EQ(extent, (MarkupLineExtent{830, 220, MarkupAlignment::Left}));
}

TEST(DrawMarkupLine, TheLastAlignmentCodeAnywhereInTheLineAlignsTheWholeLine) {
    struct Case {
        const char* line;
        MarkupAlignment alignment;
    };
    const Case cases[] = {
        {"~cKeep on AWE'ing !", MarkupAlignment::Centre},
        {"Keep on AWE'ing !~c", MarkupAlignment::Centre},
        {"~C~r~lleft again", MarkupAlignment::Left},
        {"~R~Bname", MarkupAlignment::Right},
        {"~Lx~C", MarkupAlignment::Centre},
        {"no code", MarkupAlignment::Left},
    };
    for (const Case& c : cases) {
        FixedSurface surface;
        EXPECT_EQ(kestravo::DrawMarkupLine(surface, 0, 0, c.line).alignment, c.alignment) << c.line;
    }
}

TEST(DrawMarkupLine, StyleCodesAreCaseSensitive) {
    FixedSurface surface;
    kestravo::DrawMarkupLine(surface, 0, 0, "~b~i~u~Ix");
    EXPECT_EQ(surface.printed.at(0).style, (MarkupStyle{false, true, false, kestravo::kMarkupWhite}));
    kestravo::DrawMarkupLine(surface, 0, 0, "~i~2~Uy~3z");
    EXPECT_EQ(surface.printed.at(1).style, (MarkupStyle{false, false, true, kestravo::kMarkupGreen}));
    EXPECT_EQ(surface.printed.at(2).style.colour, kestravo::kMarkupBlue);
}

TEST(DrawMarkupLine, ItalicCharactersTakeHalfTheirWidthMore) {
    FixedSurface surface;
    const MarkupLineExtent extent = kestravo::DrawMarkupLine(surface, 0, 0, "~Iab~ic");
    ASSERT_EQ(surface.printed.size(), 3u);
    EXPECT_EQ(surface.printed[1].x, 150);
    EXPECT_EQ(surface.printed[2].x, 300);
    EXPECT_EQ(extent.width, 400);
}

TEST(DrawMarkupLine, AnEmptyLineHasTheHeightOfAnMInTheCurrentFont) {
    FixedSurface surface;
    EXPECT_EQ(kestravo::DrawMarkupLine(surface, 0, 0, ""), (MarkupLineExtent{0, 200, MarkupAlignment::Left}));
    surface.style().bold = true;
    EXPECT_EQ(kestravo::DrawMarkupLine(surface, 0, 0, "").height, 220);
    EXPECT_TRUE(surface.printed.empty());
}

TEST(RenderScrollText, PlacesEachLineByItsAlignmentAndKeepsTheStateFromLineToLine) {
    FixedSurface tape;
    FixedSurface scroll(6000, 900);
    const std::vector<std::string> lines{"~2~c~BCredits~b~0", "~l~B~3Music", "~r~B~0Ivo", "", "~cab"};
    const int end = kestravo::RenderScrollText(lines, tape, scroll, 300);

    ASSERT_EQ(scroll.printed.size(), 7u + 5 + 3 + 2);
    // "Credits": green and bold, centred; bold and colour are reset at its end.
    EXPECT_EQ(scroll.printed[0].x, (6000 - 7 * 110) / 2);
    EXPECT_EQ(scroll.printed[0].style, (MarkupStyle{true, false, false, kestravo::kMarkupGreen}));
    // "Music": bold and blue, 40 pixels from the left edge.
    EXPECT_EQ(scroll.printed[7].x, kestravo::kMarkupMargin);
    EXPECT_EQ(scroll.printed[7].y, 300 + 220);
    EXPECT_EQ(scroll.printed[7].style, kBoldBlue);
    // The name: bold and white, ending 40 pixels before the right edge.
    const Printed& last = scroll.printed[14];
    EXPECT_EQ(scroll.printed[12].style, kBoldWhite);
    EXPECT_EQ(last.x + 110, 6000 - kestravo::kMarkupMargin);
    // The empty line takes the height of a bold M, since bold carried over; "ab" is centred in bold.
    EXPECT_EQ(scroll.printed[15].y, 300 + 3 * 220 + 220);
    EXPECT_EQ(scroll.printed[15].x, (6000 - 220) / 2);
    EXPECT_EQ(end, 300 + 5 * 220);
    // Lines that would not fit made the surface taller by twice their height each time.
    EXPECT_EQ(scroll.surfaceHeight(), 900 + 2 * 220 + 2 * 220);
    EXPECT_EQ(tape.style(), scroll.style());
}

TEST(AboutTextStore, KeepsOneLineMoreThanCarriageReturns) {
    kestravo::AboutTextStore store;
    EXPECT_EQ(store.Lines(), std::vector<std::string>{""});
    store.AppendAboutLine("~cOne");
    store.AppendAboutLine("");
    store.AppendAboutLine("Two");
    EXPECT_EQ(store.text(), "~cOne\r\rTwo\r");
    EXPECT_EQ(store.Lines(), (std::vector<std::string>{"~cOne", "", "Two", ""}));
    store.Clear();
    EXPECT_EQ(store.text(), "");
}

} // namespace
