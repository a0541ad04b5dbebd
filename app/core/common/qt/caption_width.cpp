#include "app/core/common/qt/caption_width.h"

#include <QFont>
#include <algorithm>
#include <QFontMetrics>
#include <QWidget>

namespace kestravo::ui {

namespace {
// The title bar's icon, close, minimise and maximise buttons and its margins, at common themes.
constexpr int kTitleBarButtons = 110;
} // namespace

int CaptionWidth(const QWidget* window) {
    QFont font = window->font();
    font.setBold(true); // title bars set the caption bold, and a bold text is the wider one
    font.setPixelSize(std::max(font.pixelSize(), 13));
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarButtons;
}

void KeepCaptionWhole(QWidget* window) {
    const int least = CaptionWidth(window);
    if (window->width() >= least && window->minimumWidth() >= least)
        return;
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(std::max(least, window->width()));
    else
        window->setMinimumWidth(std::max(least, window->minimumWidth()));
}

} // namespace kestravo::ui
