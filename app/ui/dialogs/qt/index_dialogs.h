#pragma once
// "Bank Index" (DlgSetBank) and "Instrument Index" (dlgSetIndex): one number field, OK and Cancel.
// They open without being modal and the main window takes no input while they are open, so the user
// can work in nothing else; closing them in any way gives it back. OK hands the field's value, 0 to
// 127, to the bank; Cancel, Escape and closing change nothing.
#include "app/core/common/qt/dialog_owner.h"

#include <QDialog>
#include <cstdint>
#include <functional>

class QLineEdit;

namespace kestravo::ui {

enum class IndexKind { Bank, Instrument };

class IndexDialog : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<void(int16_t value)>;

    // Opens the dialog showing `value`; it deletes itself when closed.
    static IndexDialog* Open(IndexKind kind, int value, const DialogOwner& owner, Apply apply);

    QLineEdit* field() const { return field_; }

private:
    IndexDialog(IndexKind kind, const DialogOwner& owner, Apply apply);
    void Ok();

    Apply apply_;
    QLineEdit* field_;
};

} // namespace kestravo::ui
