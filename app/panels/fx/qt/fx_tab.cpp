/*
 * Builds the effects tab and keeps its controls in step with FxModel. User signals go to DefaultFx
 * or FxFactory, which change the model; its onChange then calls Show, which copies the model back
 * into the controls. Show therefore also runs in the middle of typing, so it rewrites texts and
 * lists only where they differ. BuildFxPage comes first, since FxView connects to the controls it
 * returns.
 */
#include "app/panels/fx/qt/fx_tab.h"

#include "app/core/common/qt/tab_layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

namespace kestravo::ui {

namespace {

// The name box drops every comma as it is typed or pasted: commas separate the fields of FX.DAT.
class SetNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The edit is corrected in place and accepted, never refused. Commas left of the cursor must
    // be counted before they are removed, so the cursor stays at the same letter: "Ha,ll" with the
    // cursor at 3 becomes "Hall" with the cursor at 2.
    State validate(QString& input, int& position) const override {
        const int before = static_cast<int>(input.left(position).count(','));
        input.remove(',');
        position -= before;
        return Acceptable;
    }
};

// Setting the text moves the cursor to the end, so an equal text is left alone; otherwise typing
// in the middle of a word would throw the cursor out.
void SetTextKeepingCursor(QLineEdit* box, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (box->text() != shown)
        box->setText(shown);
}

void ShowLines(QComboBox* list, const std::vector<std::string>& lines, int selected) {
    bool same = list->count() == static_cast<int>(lines.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->itemText(i) == QString::fromStdString(lines[i]);
    if (!same) {
        list->clear();
        for (const std::string& line : lines)
            list->addItem(QString::fromStdString(line));
    }
    // This has to follow the refill, because a combo box selects its first item by itself when
    // items are added to an empty list.
    list->setCurrentIndex(selected);
}

} // namespace

FxControls BuildFxPage(QWidget* page) {
    FxControls c;
    auto* types = MakeTabFrame(page, "frmDefaultFX", "Default FX", 120, 420, 6135, 915);
    c.cbReverb = MakeControl<QComboBox>(types, "cbReverb", 780, 360, 2115, 315);
    c.cbChorus = MakeControl<QComboBox>(types, "cbChorus", 3840, 360, 2115, 315);
    MakeLabel(types, "&Reverb:", 120, 420, c.cbReverb);
    MakeLabel(types, "&Chorus:", 3240, 420, c.cbChorus);
    for (const char* name : ReverbTypeNames())
        c.cbReverb->addItem(name);
    for (const char* name : ChorusTypeNames())
        c.cbChorus->addItem(name);
    // Adding the first item made it current, so the empty selection has to be restored to match
    // the model's -1.
    c.cbReverb->setCurrentIndex(-1);
    c.cbChorus->setCurrentIndex(-1);

    auto* factory = MakeTabFrame(page, "frmFXFactory", "FX Factory", 120, 1440, 6135, 3495);
    c.cbFX = MakeControl<QComboBox>(factory, "cbFX", 120, 300, 2295, 315);
    for (const char* name : FxKindNames())
        c.cbFX->addItem(name);
    c.cbFX->setCurrentIndex(-1);
    c.lstFX = MakeControl<QListWidget>(factory, "lstFX", 120, 720, 2295, 2595);
    c.cFXName = MakeControl<QLineEdit>(factory, "cFXName", 3660, 300, 2295, 285);
    // The box is the validator's parent and deletes it.
    c.cFXName->setValidator(new SetNameValidator(c.cFXName));
    c.cFXName->setMaxLength(static_cast<int>(kFxSetNameCapacity));
    c.cbFXParam = MakeControl<QComboBox>(factory, "cbFXParam", 3660, 720, 2295, 315);
    c.cParValue = MakeControl<QLineEdit>(factory, "cParValue", 3660, 1140, 1515, 285);
    MakeLabel(factory, "Name:", 2700, 345);
    MakeLabel(factory, "Parameter:", 2700, 765);
    MakeLabel(factory, "Value:", 2700, 1185);
    c.cParBits = new QLabel("Bits", factory);
    c.cParBits->setObjectName("cParBits");
    PlaceAtTwips(c.cParBits, 5280, 1200);

    auto* info = MakeFrame(factory, "frmFXInfo", "Parameter Information", 2700, 1560, 3255, 1275);
    c.cFxInfo = MakeControl<QLabel>(info, "cFxInfo", 120, 300, 3015, 855);
    c.cFxInfo->setText("Info-text");
    c.cFxInfo->setWordWrap(true);
    c.cFxInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    c.btDefaultFX = MakeControl<QPushButton>(factory, "btDefaultFX", 4440, 2940, 1515, 315);
    c.btDefaultFX->setText("Default FX");
    return c;
}

// The list widget is the parent, so the view is destroyed with it. The handlers hold references to
// types and factory, which must outlive the view. The signals activated and textEdited come from
// the user alone, but currentRowChanged also follows changes made by code, which is why Show has
// to block it.
FxView::FxView(DefaultFx& types, FxFactory& factory, FxModel& model, const FxControls& controls)
    : QObject(controls.lstFX), model_(model), controls_(controls) {
    const FxControls& c = controls_;
    connect(c.cbReverb, &QComboBox::activated, this,
            [&types](int position) { types.ChooseReverbType(position); });
    connect(c.cbChorus, &QComboBox::activated, this,
            [&types](int position) { types.ChooseChorusType(position); });
    connect(c.btDefaultFX, &QPushButton::clicked, this, [&types] { types.RestoreSelectedTypes(); });
    connect(c.cbFX, &QComboBox::activated, this, [&factory](int kind) { factory.ChooseKind(kind); });
    connect(c.lstFX, &QListWidget::currentRowChanged, this,
            [&factory](int line) { factory.SelectLine(line); });
    connect(c.lstFX, &QListWidget::itemDoubleClicked, this, [&factory] { factory.LoadSettingToCard(); });
    connect(c.cFXName, &QLineEdit::textEdited, this,
            [&factory](const QString& text) { factory.Rename(text.toStdString()); });
    connect(c.cbFXParam, &QComboBox::activated, this,
            [&factory](int position) { factory.SelectParameter(position); });
    connect(c.cParValue, &QLineEdit::textEdited, this,
            [&factory](const QString& text) { factory.EditValue(text.toStdString()); });
    model_.onChange = [this] { Show(); };
    Show();
}

FxView::~FxView() {
    // The callback captured this view, so leaving it in the model would call into a destroyed
    // object.
    model_.onChange = nullptr;
}

void FxView::Show() {
    const FxControls& c = controls_;
    // The blockers last until Show returns. Without them, clearing or selecting in lstFX would
    // call SelectLine, which changes the model and enters Show again.
    const QSignalBlocker quiet[] = {QSignalBlocker(c.cbReverb), QSignalBlocker(c.cbChorus),
                                    QSignalBlocker(c.cbFX),     QSignalBlocker(c.lstFX),
                                    QSignalBlocker(c.cFXName),  QSignalBlocker(c.cbFXParam),
                                    QSignalBlocker(c.cParValue)};
    c.cbReverb->setCurrentIndex(model_.reverbType);
    c.cbChorus->setCurrentIndex(model_.chorusType);
    c.cbFX->setCurrentIndex(model_.kind);

    bool sameLines = c.lstFX->count() == static_cast<int>(model_.lines.size());
    for (int i = 0; sameLines && i < c.lstFX->count(); ++i)
        sameLines = c.lstFX->item(i)->text() == QString::fromStdString(model_.lines[i].text);
    if (!sameLines) {
        c.lstFX->clear();
        for (const FxListLine& line : model_.lines)
            c.lstFX->addItem(QString::fromStdString(line.text));
    }
    // Refilling the list loses its current row, so the selection is set afterwards; -1 selects
    // nothing.
    c.lstFX->setCurrentRow(model_.selectedLine);
    SetTextKeepingCursor(c.cFXName, model_.name);

    std::vector<std::string> parameters;
    for (const FxParameterEntry& entry : model_.parameters)
        parameters.push_back(entry.text);
    ShowLines(c.cbFXParam, parameters, model_.selectedParameter);
    // The limit must be set before the text, because setText cuts to the current limit: with 4
    // still in force, "0012ABCD" would show as "0012".
    c.cParValue->setMaxLength(model_.valueDigits);
    SetTextKeepingCursor(c.cParValue, model_.value);
    c.cParBits->setText(QString::fromStdString(model_.bits));
    // No layout manages this label, so it is resized to fit its new text.
    c.cParBits->adjustSize();
    c.cFxInfo->setText(QString::fromStdString(model_.info));
}

} // namespace kestravo::ui
