#include "app/ui/main/qt/window_services.h"

#include "app/core/common/qt/caption_width.h"

#include "app/core/common/qt/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kestravo::ui {

namespace {

Rect TwipsOf(const QRect& rect) {
    return {Twips(rect.x()), Twips(rect.y()), Twips(rect.width()), Twips(rect.height())};
}

} // namespace

void SetTopmost(QWidget* window, TopmostChange change) {
    if (change == TopmostChange::Leave)
        return;
    const bool topmost = change == TopmostChange::MakeTopmost;
    if (bool(window->windowFlags() & Qt::WindowStaysOnTopHint) != topmost) {
        const bool shown = window->isVisible();
        // Changing the flags hides a shown window.
        window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        if (shown)
            window->show();
    }
    if (topmost)
        window->raise();
}

void PlaceCentred(QWidget* dialog, const QWidget* mainWindow, bool onScreen) {
    KeepCaptionWhole(dialog);
    const QScreen* screen = mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    const QRect outer = dialog->frameGeometry();
    const Point place =
        CenterPosition({Twips(outer.width()), Twips(outer.height())}, TwipsOf(mainWindow->frameGeometry()),
                       {Twips(screenSize.width()), Twips(screenSize.height())}, onScreen);
    dialog->move(Pixels(place.left), Pixels(place.top));
}

} // namespace kestravo::ui
