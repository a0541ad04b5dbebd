/*
 * Lays out the controls, fills them from the editor and passes each user edit back to it. Edits
 * reach only the editor's working copy; Apply and OK store that copy in the entry's set and call
 * the applied action. The enabled state of Apply doubles as the record of unsaved changes, so the
 * handlers refresh it after every edit, and OK reads it to decide whether anything has to be
 * reported.
 */
#include "app/ui/wave_parameters/qt/wave_parameters_dialog.h"

#include "app/ui/wave_parameters/root_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestravo::ui {

namespace {

// A parameter text is one line of a bank file; longer texts are no generator value.
constexpr int kValueLength = 80;

} // namespace

// The dialog owns its editor, but the editor holds references to the parameter sets and the
// parameter table, so both must outlive the dialog.
WaveParametersDialog::WaveParametersDialog(WaveParameterEditor editor, WaveDialogActions actions,
                                           QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      editor_(std::move(editor)), actions_(std::move(actions)) {
    setObjectName("DlgSetWave");
    setWindowTitle("Set Wave Parameters");
    // Qt deletes the dialog when it closes, by OK and Cancel as well, so it must be created with
    // new and no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* basic = new QGroupBox("Basic", this);
    rootKey_ = new QComboBox(basic);
    rootKey_->setObjectName("cbRootKey");
    for (int key = kFirstRootKey; key <= kLastRootKey; ++key)
        rootKey_->addItem(QString::fromStdString(RootKeyName(key)));
    // A position of -1 leaves the box without a selection, which is how a missing or unlisted root
    // key appears.
    rootKey_->setCurrentIndex(editor_.rootKeyPosition());
    loop_ = new QCheckBox("Loop Wave", basic);
    loop_->setObjectName("chkLoop");
    loop_->setChecked(editor_.loop());
    auto* basicLayout = new QHBoxLayout(basic);
    basicLayout->addWidget(new QLabel("Root Key", basic));
    basicLayout->addWidget(rootKey_);
    basicLayout->addSpacing(16);
    basicLayout->addWidget(loop_);
    basicLayout->addStretch();

    auto* extended = new QGroupBox("Extended", this);
    parameter_ = new QComboBox(extended);
    parameter_->setObjectName("cbParameter");
    // The parameter number travels as item data because the list is sorted by name, so a position
    // says nothing about the number.
    for (const ParameterItem& item : editor_.items())
        parameter_->addItem(QString::fromStdString(item.name), item.number);
    value_ = new QLineEdit(extended);
    value_->setObjectName("nValue");
    value_->setMaxLength(kValueLength);
    info_ = new QLabel(extended);
    info_->setObjectName("cInfoText");
    info_->setWordWrap(true);
    info_->setMinimumHeight(48);
    info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* extendedLayout = new QGridLayout(extended);
    extendedLayout->addWidget(new QLabel("Parameter", extended), 0, 0);
    extendedLayout->addWidget(parameter_, 0, 1);
    extendedLayout->addWidget(new QLabel("Value", extended), 1, 0);
    extendedLayout->addWidget(value_, 1, 1);
    extendedLayout->addWidget(info_, 2, 0, 1, 2);
    extendedLayout->setColumnStretch(1, 1);

    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("btApply");
    // Buttons in a dialog are auto-default unless told otherwise; switching it off here and for
    // Cancel leaves OK as the one that Enter triggers.
    apply_->setAutoDefault(false);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btCancel");
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(extended);
    layout->addLayout(buttons);
    setFixedWidth(360);

    // Needs value_, info_ and apply_ to exist already. No parameter is shown yet, so the editor
    // discards the empty text of the value box instead of keeping it.
    if (parameter_->count() > 0)
        ParameterChosen(0);
    // The activated signal reports choices by the user only, so setting an index in code does not
    // come back as an edit.
    connect(parameter_, &QComboBox::activated, this, &WaveParametersDialog::ParameterChosen);
    connect(value_, &QLineEdit::textChanged, this, &WaveParametersDialog::UpdateApply);
    connect(rootKey_, &QComboBox::activated, this, [this](int position) {
        editor_.ChooseRootKey(position);
        UpdateApply();
    });
    connect(loop_, &QCheckBox::clicked, this, [this](bool checked) {
        editor_.SetLoop(checked);
        UpdateApply();
    });
    connect(apply_, &QPushButton::clicked, this, &WaveParametersDialog::Apply);
    connect(ok, &QPushButton::clicked, this, &WaveParametersDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the button's first state also when the parameter list is empty and ParameterChosen has
    // not run.
    UpdateApply();
    setFixedSize(sizeHint());
}

// F1 is consumed even without a help action; other keys go on to QDialog, which handles Enter and
// Escape.
void WaveParametersDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (actions_.help)
            actions_.help();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WaveParametersDialog::ParameterChosen(int index) {
    const int number = parameter_->itemData(index).toInt();
    // The old text must be handed over before the box is refilled, or the edit of the previous
    // parameter would be lost.
    const std::string text = editor_.SelectParameter(number, value_->text().toStdString());
    // Without the blocker setText would run UpdateApply through textChanged; the one call at the
    // end is enough.
    const QSignalBlocker quiet(value_);
    value_->setText(QString::fromStdString(text));
    value_->selectAll();
    info_->setText(QString::fromStdString(editor_.currentInfo()));
    UpdateApply();
}

void WaveParametersDialog::UpdateApply() {
    apply_->setEnabled(editor_.ApplyEnabled(value_->text().toStdString()));
}

void WaveParametersDialog::Apply() {
    editor_.Store(value_->text().toStdString());
    if (actions_.applied)
        actions_.applied();
    // Set directly instead of through UpdateApply: the editor stores the text without its outer
    // blanks, so a box holding "12 " would still differ from the stored "12" and enable the button
    // again.
    apply_->setEnabled(false);
}

void WaveParametersDialog::Ok() {
    // Must be read before Store, and is false after an Apply with no further edits, so the same
    // change is not reported twice.
    const bool changed = apply_->isEnabled();
    editor_.Store(value_->text().toStdString());
    if (changed && actions_.applied)
        actions_.applied();
    accept();
}

} // namespace kestravo::ui
