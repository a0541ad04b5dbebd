#include "app/ui/about/qt/about_pictures.h"

#include "app/ui/about/about_animation.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <numbers>

namespace kestravo::ui {

namespace {

constexpr int kFrameWidth = 160;
constexpr int kFrameHeight = 120;
constexpr int kColumns = 3;
constexpr int kRows = 6;

// The 16 colours of a VGA screen.
const QList<QRgb>& SixteenColours() {
    static const QList<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
    };
    return colours;
}

QColor Colour(int index) {
    return QColor::fromRgb(SixteenColours()[index]);
}

// Places in the table of the 16 colours.
enum : int {
    kBlack = 0,
    kNavy = 1,
    kGreen = 2,
    kTeal = 3,
    kGrey = 8,
    kLime = 10,
    kCyan = 11,
    kMagenta = 13,
    kYellow = 14,
    kWhite = 15
};

// Drawn in full colour without smoothing, so that every pixel already is one of the 16 colours.
QImage ToSixteenColours(const QImage& drawn) {
    return drawn.convertToFormat(QImage::Format_Indexed8, SixteenColours(),
                                 Qt::ThresholdDither | Qt::AvoidDither);
}

QFont PixelFont(int pixels, bool bold) {
    QFont font({"MS Sans Serif", "DejaVu Sans", "Sans Serif"});
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void DrawKeys(QPainter& painter, const QRect& area, int whiteKeys) {
    const int keyWidth = area.width() / whiteKeys;
    painter.setPen(Colour(kBlack));
    painter.setBrush(Colour(kWhite));
    for (int key = 0; key < whiteKeys; ++key) {
        painter.drawRect(area.left() + key * keyWidth, area.top(), keyWidth, area.height());
    }
    // Black keys after the first, second, fourth, fifth and sixth white key of each octave.
    painter.setBrush(Colour(kBlack));
    for (int key = 0; key < whiteKeys - 1; ++key) {
        const int inOctave = key % 7;
        if (inOctave == 2 || inOctave == 6) {
            continue;
        }
        painter.drawRect(area.left() + key * keyWidth + keyWidth * 2 / 3, area.top(), keyWidth * 2 / 3,
                         area.height() * 3 / 5);
    }
}

// A wireframe cube turned by `angle` about the vertical axis and tilted towards the viewer.
void DrawCube(QPainter& painter, QPointF centre, double size, double angle) {
    std::array<QPointF, 8> corners;
    const double tilt = 0.45;
    for (int i = 0; i < 8; ++i) {
        const double x = (i & 1) ? 1 : -1;
        const double y = (i & 2) ? 1 : -1;
        const double z = (i & 4) ? 1 : -1;
        const double rx = x * std::cos(angle) - z * std::sin(angle);
        const double rz = x * std::sin(angle) + z * std::cos(angle);
        const double ry = y * std::cos(tilt) - rz * std::sin(tilt);
        const double depth = y * std::sin(tilt) + rz * std::cos(tilt);
        const double scale = size / (3.2 + depth) * 2.2;
        corners[i] = centre + QPointF(rx * scale, ry * scale);
    }
    painter.setPen(QPen(Colour(kCyan), 1));
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            if ((i & bit) == 0) {
                painter.drawLine(corners[i], corners[i | bit]);
            }
        }
    }
    painter.setPen(QPen(Colour(kYellow), 1));
    painter.setBrush(Colour(kYellow));
    for (const QPointF& corner : corners) {
        painter.drawRect(QRectF(corner - QPointF(1, 1), QSizeF(2, 2)));
    }
}

// A sine wave across the frame, moved on by `phase`.
void DrawWave(QPainter& painter, const QRect& area, double phase, int colour) {
    QPainterPath path;
    for (int x = 0; x <= area.width(); ++x) {
        const double t = 2 * std::numbers::pi * x / area.width() * 2 + phase;
        const double y = area.center().y() + std::sin(t) * area.height() / 2.4 * std::sin(t / 4 + 1.2);
        const QPointF point(area.left() + x, y);
        if (x == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Colour(colour), 1));
    painter.drawPath(path);
}

void DrawFrame(QPainter& painter, const QRect& frame, int n) {
    const double turn = static_cast<double>(n) / kAboutFrameCount;
    painter.fillRect(frame, Colour(kBlack));
    // The scope's grid.
    painter.setPen(Colour(kNavy));
    for (int x = frame.left(); x < frame.right(); x += 16) {
        painter.drawLine(x, frame.top() + 78, x, frame.bottom());
    }
    for (int y = frame.top() + 78; y < frame.bottom(); y += 10) {
        painter.drawLine(frame.left(), y, frame.right(), y);
    }
    // A quarter turn per loop looks like a whole turn: the cube meets itself again.
    DrawCube(painter, QPointF(frame.center().x(), frame.top() + 40), 24, turn * std::numbers::pi / 2);
    const QRect scope(frame.left(), frame.top() + 80, frame.width(), 36);
    DrawWave(painter, scope, turn * 2 * std::numbers::pi, kLime);
    DrawWave(painter, scope, -turn * 2 * std::numbers::pi + 1.0, kGreen);
    // A light running round the frame's edge.
    const int lamp = static_cast<int>(turn * 8);
    for (int i = 0; i < 8; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colour(i == lamp ? kMagenta : kGrey));
        painter.drawRect(frame.left() + 6 + i * 19, frame.top() + 3, 8, 3);
    }
}

} // namespace

QImage AboutLogo() {
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    image.fill(Colour(kBlack));
    QPainter painter(&image);
    // The card: a blue board with its gold edge connector.
    painter.setPen(Colour(kTeal));
    painter.setBrush(Colour(kNavy));
    painter.drawRect(4, 6, 151, 78);
    painter.setBrush(Colour(kYellow));
    painter.setPen(Qt::NoPen);
    for (int pin = 0; pin < 24; ++pin) {
        painter.drawRect(20 + pin * 5, 85, 3, 6);
    }
    painter.setFont(PixelFont(24, true));
    painter.setPen(Colour(kGrey));
    painter.drawText(QRect(10, 14, 145, 36), Qt::AlignCenter, "KESTRAVO");
    painter.setPen(Colour(kYellow));
    painter.drawText(QRect(8, 12, 145, 36), Qt::AlignCenter, "KESTRAVO");
    painter.setFont(PixelFont(11, false));
    painter.setPen(Colour(kCyan));
    painter.drawText(QRect(4, 48, 151, 16), Qt::AlignCenter, "AWE32 Bank Manager");
    DrawWave(painter, QRect(12, 64, 136, 16), 0.0, kLime);
    DrawKeys(painter, QRect(10, 96, 140, 20), 14);
    painter.end();
    return ToSixteenColours(image);
}

QImage AboutAnimationStrip() {
    QImage image(kFrameWidth * kColumns, kFrameHeight * kRows, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int n = 0; n < kAboutFrameCount; ++n) {
        const QRect frame((n % kColumns) * kFrameWidth, (n / kColumns) * kFrameHeight, kFrameWidth,
                          kFrameHeight);
        painter.save();
        painter.setClipRect(frame);
        DrawFrame(painter, frame, n);
        painter.restore();
    }
    painter.end();
    return ToSixteenColours(image);
}

QImage AboutFrame(const QImage& strip, int n) {
    const int width = strip.width() / kColumns;
    const int height = strip.height() / kRows;
    return strip.copy((n % kColumns) * width, (n / kColumns) * height, width, height);
}

} // namespace kestravo::ui
