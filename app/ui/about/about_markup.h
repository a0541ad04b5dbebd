#pragma once
// The mark-up of the about box's scrolling text. "~" and one character form a code that changes the
// drawing state (bold, italic, underline, colour) for the rest of the line and the lines after it, or
// the line's alignment; every other character is printed. All positions and sizes are twips.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo {

inline constexpr uint32_t kMarkupWhite = 0xFFFFFF;
inline constexpr uint32_t kMarkupRed = 0xFF0000;
inline constexpr uint32_t kMarkupGreen = 0x00FF00;
inline constexpr uint32_t kMarkupBlue = 0x0000FF;

// The font settings and colour a surface keeps from one line to the next.
struct MarkupStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t colour = kMarkupWhite; // 0xRRGGBB

    bool operator==(const MarkupStyle&) const = default;
};

enum class MarkupAlignment { Left = 0, Right = 1, Centre = 2 };

// Where lines are measured (the tape) or drawn (the scrolling surface).
class MarkupSurface {
public:
    virtual ~MarkupSurface() = default;
    virtual MarkupStyle& style() = 0;
    // Sizes of a text in the current style.
    virtual int TextWidth(std::string_view text) const = 0;
    virtual int TextHeight(std::string_view text) const = 0;
    // Draws a text in the current style with its top left corner at x, y.
    virtual void Print(int x, int y, std::string_view text) = 0;
};

// The scrolling surface also has a size, and grows downwards when the text needs more room.
class ScrollSurface : public MarkupSurface {
public:
    virtual int surfaceWidth() const = 0;
    virtual int surfaceHeight() const = 0;
    virtual void setSurfaceHeight(int height) = 0;
};

struct MarkupLineExtent {
    int width = 0;  // the right edge reached, from the surface's left edge
    int height = 0; // the tallest character, or the height of "M" for an empty line
    MarkupAlignment alignment = MarkupAlignment::Left;

    bool operator==(const MarkupLineExtent&) const = default;
};

// Draws a line at x, y; the line's alignment is its last alignment code.
MarkupLineExtent DrawMarkupLine(MarkupSurface& surface, int x, int y, std::string_view line);

// Distance of a left- or right-aligned line from its edge: 40 pixels.
inline constexpr int kMarkupMargin = 40 * 15;

// Measures each line on the tape, then draws it on the scrolling surface (the first at startY, each
// below the one before), growing the surface where a line would not fit. Returns the y below the
// last line.
int RenderScrollText(const std::vector<std::string>& lines, MarkupSurface& tape, ScrollSurface& scroll,
                     int startY);

} // namespace kestravo
