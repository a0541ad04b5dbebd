#include "app/panels/keyboard/qt/qt_keyboard_window.h"

#include "app/core/common/qt/twips.h"
#include "app/panels/keyboard/qt/piano_key.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

namespace kestravo::ui {

QtKeyboardWindow::QtKeyboardWindow(VirtualKeyboard& keyboard, FollowOnTop followOnTop)
    : form_(new KeyboardForm(keyboard)), followOnTop_(std::move(followOnTop)) {}

QtKeyboardWindow::~QtKeyboardWindow() {
    if (!form_)
        return;
    form_->Detach();
    form_->hide();
    if (form_->closing())
        form_->deleteLater();
    else
        delete form_.data();
}

Rect QtKeyboardWindow::frame() const {
    const QRect outer = form_->frameGeometry();
    return {Twips(outer.x()), Twips(outer.y()), Twips(outer.width()), Twips(outer.height())};
}

void QtKeyboardWindow::moveTo(const Point& topLeft) {
    form_->move(Pixels(topLeft.left), Pixels(topLeft.top));
}

Size QtKeyboardWindow::screenSize() const {
    const QScreen* shown = form_->screen() ? form_->screen() : QGuiApplication::primaryScreen();
    const QSize size = shown ? shown->geometry().size() : QSize();
    return {Twips(size.width()), Twips(size.height())};
}

bool QtKeyboardWindow::minimisedOrMaximised() const {
    return form_->isMinimized() || form_->isMaximized();
}

void QtKeyboardWindow::setShown(bool shown) {
    form_->setVisible(shown);
}

void QtKeyboardWindow::followOnTop() {
    if (followOnTop_)
        followOnTop_(form_);
}

void QtKeyboardWindow::setCaption(const std::string& caption) {
    form_->setWindowTitle(QString::fromStdString(caption));
}

void QtKeyboardWindow::showRootKey(int root) {
    const QSignalBlocker quiet(form_->rootOption(root));
    form_->rootOption(root)->setChecked(true);
    form_->rootLabel()->setText(QString::number(root));
}

void QtKeyboardWindow::showKey(int key, const KeyColour& colour) {
    form_->key(key)->setColour(QColor(colour.red, colour.green, colour.blue));
}

void QtKeyboardWindow::showControllers(const std::vector<std::string>& lines) {
    QComboBox* list = form_->controllerList();
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& line : lines)
        list->addItem(QString::fromStdString(line));
}

void QtKeyboardWindow::showSelectedController(int line, int value) {
    QComboBox* list = form_->controllerList();
    QScrollBar* scroll = form_->controllerValue();
    const QSignalBlocker quietList(list);
    const QSignalBlocker quietScroll(scroll);
    list->setCurrentIndex(line);
    scroll->setValue(value);
    scroll->setEnabled(line >= 0);
}

std::unique_ptr<KeyboardWindow> QtKeyboardWindowLoader::Load(VirtualKeyboard& keyboard) {
    auto window = std::make_unique<QtKeyboardWindow>(keyboard, followOnTop_);
    loaded_ = window->form();
    return window;
}

} // namespace kestravo::ui
