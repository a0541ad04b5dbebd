#pragma once
// What the about box says: the caption, the name panels and the scrolling credits, kept as the box
// keeps them (one text, each line ended by a carriage return).
#include <array>
#include <string>
#include <vector>

namespace kestravo {

inline constexpr const char* kAboutCaption = "About KESTRAVO Application";

// pCopyright(0) to pCopyright(4).
std::array<std::string, 5> AboutPanelTexts();

// ProgInfo: the text store of the scrolling text.
class AboutTextStore {
public:
    void Clear() { text_.clear(); }
    // The line and a carriage return.
    void AppendAboutLine(const std::string& line);
    const std::string& text() const { return text_; }
    // Line n (from 1) is the text between the (n - 1)-th and the n-th carriage return, so there is
    // one line more than carriage returns: the last, empty one.
    std::vector<std::string> Lines() const;

private:
    std::string text_;
};

// The scrolling text in order: the credits, the notes and the signature, with mark-up.
std::vector<std::string> AboutScrollingText();

} // namespace kestravo
