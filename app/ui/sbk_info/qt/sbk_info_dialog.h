#pragma once
// frmSBKInfo, "SBK Info": the six INFO texts of an SBK file in boxes, read once when the dialog
// loads; nothing typed into it is kept. Modal, fixed dialog frame, the "OK" button (Command1) at the
// top right.
#include "app/core/common/qt/dialog_owner.h"
#include "app/ui/sbk_info/sbk_info.h"

#include <QDialog>
#include <array>

class QLabel;
class QWidget;

namespace kestravo::ui {

class SbkInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit SbkInfoDialog(QWidget* parent);
    void ShowTexts(const SbkInfoTexts& texts);
    QWidget* box(int index) const { return boxes_[index]; }

private:
    std::array<QWidget*, kSbkInfoBoxes> boxes_{};
};

// Opens the dialog for a file modally and unloads it when it is closed.
void ShowSbkInfoDialog(const DialogOwner& owner, const TalmironApi& talmiron, StatusLine& status,
                       const std::string& dosPath);

} // namespace kestravo::ui
