#include "app/core/common/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestravo::ui {

void QtClipboard::SetText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace kestravo::ui
