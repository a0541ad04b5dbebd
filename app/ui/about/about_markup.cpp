#include "app/ui/about/about_markup.h"

#include <algorithm>

namespace kestravo {

namespace {

// The length of the UTF-8 character that starts with `lead`, so that a name with accents prints
// whole characters.
size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// Applies one code to the style, or to the alignment of the line; other codes do nothing.
void ApplyCode(char code, MarkupStyle& style, MarkupAlignment& alignment) {
    switch (code) {
    case 'B':
        style.bold = true;
        break;
    case 'b':
        style.bold = false;
        break;
    case 'I':
        style.italic = true;
        break;
    case 'i':
        style.italic = false;
        break;
    case 'U':
        style.underline = true;
        break;
    case 'u':
        style.underline = false;
        break;
    case '0':
        style.colour = kMarkupWhite;
        break;
    case '1':
        style.colour = kMarkupRed;
        break;
    case '2':
        style.colour = kMarkupGreen;
        break;
    case '3':
        style.colour = kMarkupBlue;
        break;
    case 'c':
    case 'C':
        alignment = MarkupAlignment::Centre;
        break;
    case 'r':
    case 'R':
        alignment = MarkupAlignment::Right;
        break;
    case 'l':
    case 'L':
        alignment = MarkupAlignment::Left;
        break;
    default:
        break;
    }
}

} // namespace

MarkupLineExtent DrawMarkupLine(MarkupSurface& surface, int x, int y, std::string_view line) {
    MarkupLineExtent extent;
    if (line.empty()) {
        extent.height = surface.TextHeight("M");
        return extent;
    }
    int position = x;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '~') {
            if (i + 1 < line.size()) {
                ApplyCode(line[i + 1], surface.style(), extent.alignment);
            }
            i += 2;
            continue;
        }
        const std::string_view character =
            line.substr(i, CharacterLength(static_cast<unsigned char>(line[i])));
        i += character.size();
        surface.Print(position, y, character);
        const int characterWidth = surface.TextWidth(character);
        position += characterWidth;
        if (position > extent.width) {
            // Room for the slant of an italic character.
            if (surface.style().italic) {
                position += characterWidth / 2;
            }
            extent.width = position;
        }
        extent.height = std::max(extent.height, surface.TextHeight(character));
    }
    return extent;
}

int RenderScrollText(const std::vector<std::string>& lines, MarkupSurface& tape, ScrollSurface& scroll,
                     int startY) {
    int y = startY;
    for (const std::string& line : lines) {
        const MarkupLineExtent measured = DrawMarkupLine(tape, 0, 0, line);
        if (y + measured.height > scroll.surfaceHeight()) {
            scroll.setSurfaceHeight(scroll.surfaceHeight() + 2 * measured.height);
        }
        int x = kMarkupMargin;
        if (measured.alignment == MarkupAlignment::Right) {
            x = scroll.surfaceWidth() - measured.width - kMarkupMargin;
        } else if (measured.alignment == MarkupAlignment::Centre) {
            x = (scroll.surfaceWidth() - measured.width) / 2;
        }
        DrawMarkupLine(scroll, x, y, line);
        y += measured.height;
    }
    return y;
}

} // namespace kestravo
