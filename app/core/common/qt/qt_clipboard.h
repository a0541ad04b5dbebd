#pragma once
// The desktop's clipboard through Qt: other programs paste the text set here.
#include "app/core/common/text_clipboard.h"

namespace kestravo::ui {

class QtClipboard : public TextClipboard {
public:
    void SetText(const std::string& text) override;
};

} // namespace kestravo::ui
