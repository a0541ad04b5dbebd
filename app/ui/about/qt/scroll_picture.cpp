#include "app/ui/about/qt/scroll_picture.h"

#include "app/core/common/qt/twips.h"

#include <QFontMetrics>
#include <QPainter>

namespace kestravo::ui {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QFont QtMarkupPen::StyledFont() const {
    QFont font = font_;
    font.setBold(style_.bold);
    font.setItalic(style_.italic);
    font.setUnderline(style_.underline);
    return font;
}

int QtMarkupPen::TextWidth(std::string_view text) const {
    return Twips(QFontMetrics(StyledFont()).horizontalAdvance(Text(text)));
}

int QtMarkupPen::TextHeight(std::string_view) const {
    return Twips(QFontMetrics(StyledFont()).height());
}

void QtMarkupPen::Print(int x, int y, std::string_view text) {
    if (bitmap_ == nullptr) {
        return;
    }
    QPainter painter(bitmap_);
    const QFont font = StyledFont();
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(static_cast<QRgb>(style_.colour)));
    painter.drawText(QPoint(Pixels(x), Pixels(y) + QFontMetrics(font).ascent()), Text(text));
}

ScrollPicture::ScrollPicture(QWidget* parent) : QWidget(parent), pen_(font(), &bitmap_) {
    setObjectName("picScroll");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScrollPicture::SetSizeTwips(int width, int height) {
    widthTwips_ = width;
    heightTwips_ = height;
    QImage grown(Pixels(width), Pixels(height), QImage::Format_RGB32);
    grown.fill(Qt::black);
    if (!bitmap_.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, bitmap_);
    }
    bitmap_ = std::move(grown);
    resize(bitmap_.size());
}

void ScrollPicture::Clear() {
    bitmap_.fill(Qt::black);
    update();
}

void ScrollPicture::Print(int x, int y, std::string_view text) {
    pen_.Print(x, y, text);
    update();
}

void ScrollPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap_);
}

} // namespace kestravo::ui
