#include "app/ui/dialogs/qt/index_dialogs.h"

#include "app/core/common/qt/twips.h"
#include "app/ui/dialogs/index_value.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestravo::ui {

namespace {

// A fixed dialog frame without minimise and maximise boxes.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

struct IndexLayout {
    const char* windowName;
    const char* caption;
    int clientWidth;
    const char* label;
    int labelLeft, labelTop;
    const char* fieldName;
    int fieldLeft, fieldTop;
    int okLeft, cancelLeft;
    bool okBeforeCancel; // in the tab order after the field
};

constexpr int kClientHeight = 990;
constexpr int kFieldWidth = 1095, kFieldHeight = 285;
constexpr int kButtonTop = 600, kButtonWidth = 1155, kButtonHeight = 315;

constexpr IndexLayout kBankLayout{"DlgSetBank", "Bank Index", 2535, "Bank Index:", 180,  180,
                                  "nBank",      1380,         120,  120,           1320, false};
constexpr IndexLayout kInstrumentLayout{
    "dlgSetIndex", "Instrument Index", 2970, "Instrument Index:", 180, 240, "nIndex", 1800, 180, 540, 1740,
    true};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int left) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    PlaceTwips(button, left, kButtonTop, kButtonWidth, kButtonHeight);
    return button;
}

} // namespace

IndexDialog::IndexDialog(IndexKind kind, const DialogOwner& owner, Apply apply)
    : QDialog(owner.window, kDialogFlags), apply_(std::move(apply)) {
    const IndexLayout& layout = kind == IndexKind::Bank ? kBankLayout : kInstrumentLayout;
    setObjectName(layout.windowName);
    setWindowTitle(layout.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Pixels(layout.clientWidth), Pixels(kClientHeight));

    auto* label = new QLabel(layout.label, this);
    label->setObjectName("Label1");
    PlaceAtTwips(label, layout.labelLeft, layout.labelTop);
    field_ = new QLineEdit(this);
    field_->setObjectName(layout.fieldName);
    PlaceTwips(field_, layout.fieldLeft, layout.fieldTop, kFieldWidth, kFieldHeight);
    QPushButton* ok = MakeButton(this, "btOK", "OK", layout.okLeft);
    QPushButton* cancel = MakeButton(this, "btCancel", "Cancel", layout.cancelLeft);
    ok->setDefault(true);
    if (layout.okBeforeCancel) {
        setTabOrder(field_, ok);
        setTabOrder(ok, cancel);
    } else {
        setTabOrder(field_, cancel);
        setTabOrder(cancel, ok);
    }

    connect(ok, &QPushButton::clicked, this, &IndexDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Whichever way the dialog closes (OK, Cancel, Escape, the close box), the main window works again.
    connect(this, &QDialog::finished, this, [enable = owner.setInputEnabled] {
        if (enable)
            enable(true);
    });
}

IndexDialog* IndexDialog::Open(IndexKind kind, int value, const DialogOwner& owner, Apply apply) {
    auto* dialog = new IndexDialog(kind, owner, std::move(apply));
    if (owner.centerDialog)
        owner.centerDialog(dialog, false);
    dialog->field_->setText(QString::number(value));
    dialog->field_->selectAll();
    if (owner.setInputEnabled)
        owner.setInputEnabled(false);
    dialog->show();
    dialog->field_->setFocus(Qt::OtherFocusReason);
    return dialog;
}

void IndexDialog::Ok() {
    if (apply_)
        apply_(IndexFromText(field_->text().toStdString()));
    accept();
}

} // namespace kestravo::ui
