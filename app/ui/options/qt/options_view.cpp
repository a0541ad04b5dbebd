#include "app/ui/options/qt/options_view.h"

#include "app/ui/main/qt/main_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace kestravo::ui {

namespace {

QCheckBox* BoxFor(const MainControls& controls, Option option) {
    switch (option) {
    case Option::AutomaticOnChange:
        return controls.chkAutomaticOnChange;
    case Option::DisplayUsed:
        return controls.chkDisplayUsed;
    case Option::SaveLoadBank:
        return controls.chkLoadSaveBanks;
    case Option::OnTop:
        return controls.chkOnTop;
    case Option::DockKeyboard:
        return controls.chkDockVKbd;
    case Option::KeepMidi:
        return controls.chkKeepMidi;
    case Option::KnownFX:
        return controls.chkKnownFX;
    case Option::AutomaticFX:
        return controls.chkAutomaticFX;
    }
    return nullptr;
}

} // namespace

OptionsView::OptionsView(MainContext& context) : QObject(context.window), context_(context) {
    for (Option option : kAllOptions) {
        connect(BoxFor(context_.controls, option), &QCheckBox::clicked, this, [this, option](bool checked) {
            context_.model.options.set(option, checked);
            Show();
        });
    }
    for (int i = 0; i < 2; ++i) {
        connect(context_.controls.txtDefaultPath[i], &QLineEdit::textEdited, this,
                [this, i](const QString& text) { context_.model.defaultPaths[i] = text.toStdString(); });
        connect(context_.controls.btChangePath[i], &QPushButton::clicked, this, [this, i] {
            context_.controller.services().ChangePath(i);
            Show();
        });
    }
    Show();
}

void OptionsView::Show() {
    for (Option option : kAllOptions) {
        QCheckBox* box = BoxFor(context_.controls, option);
        const QSignalBlocker quiet(box);
        box->setChecked(context_.model.options.checked(option));
    }
    for (int i = 0; i < 2; ++i) {
        QLineEdit* path = context_.controls.txtDefaultPath[i];
        const QString text = QString::fromStdString(context_.model.defaultPaths[i]);
        if (path->text() != text)
            path->setText(text);
    }
}

} // namespace kestravo::ui
