#pragma once
// The about box's drawing surfaces on Qt. picScroll keeps what is printed on it in a bitmap under
// its child controls (the logo, the animated picture, the name panels); picTape only measures.
// Sizes and positions are twips, as the mark-up works in.
#include "app/ui/about/about_markup.h"

#include <QFont>
#include <QImage>
#include <QWidget>

namespace kestravo::ui {

// Measures in a font state; prints onto a bitmap when it has one.
class QtMarkupPen : public MarkupSurface {
public:
    explicit QtMarkupPen(QFont font, QImage* bitmap = nullptr) : font_(std::move(font)), bitmap_(bitmap) {}

    MarkupStyle& style() override { return style_; }
    int TextWidth(std::string_view text) const override;
    int TextHeight(std::string_view text) const override;
    void Print(int x, int y, std::string_view text) override;

private:
    QFont StyledFont() const;

    QFont font_;
    QImage* bitmap_;
    MarkupStyle style_;
};

// picScroll: black, white text in the box's font, taller when the text needs it.
class ScrollPicture : public QWidget, public ScrollSurface {
    Q_OBJECT
public:
    explicit ScrollPicture(QWidget* parent);

    // Size in twips; the bitmap keeps what was printed.
    void SetSizeTwips(int width, int height);
    void Clear();
    const QImage& bitmap() const { return bitmap_; }

    // ScrollSurface
    MarkupStyle& style() override { return pen_.style(); }
    int TextWidth(std::string_view text) const override { return pen_.TextWidth(text); }
    int TextHeight(std::string_view text) const override { return pen_.TextHeight(text); }
    void Print(int x, int y, std::string_view text) override;
    int surfaceWidth() const override { return widthTwips_; }
    int surfaceHeight() const override { return heightTwips_; }
    void setSurfaceHeight(int height) override { SetSizeTwips(widthTwips_, height); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap_;
    QtMarkupPen pen_;
    int widthTwips_ = 0;
    int heightTwips_ = 0;
};

} // namespace kestravo::ui
