#pragma once
// The desktop's clipboard as the application's logic uses it: its text replaced, so that other
// programs paste it.
#include <string>

namespace kestravo {

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    virtual void SetText(const std::string& text) = 0;
};

} // namespace kestravo
