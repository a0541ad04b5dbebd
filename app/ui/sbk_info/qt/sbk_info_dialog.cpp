#include "app/ui/sbk_info/qt/sbk_info_dialog.h"

#include "app/core/common/qt/twips.h"
#include "app/core/common/qt/window_icon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>

namespace kestravo::ui {

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// Twips of the layout: labels at the left, the boxes beside them, OK at the top right.
constexpr int kMargin = 120;
constexpr int kLabelWidth = 960;
constexpr int kBoxLeft = kMargin + kLabelWidth;
constexpr int kBoxWidth = 4200;
constexpr int kLineHeight = 300;
constexpr int kLineGap = 90;
constexpr int kInfoHeight = 1500;
constexpr int kButtonLeft = kBoxLeft + kBoxWidth + kMargin;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 345;

// INFO texts of older files are in an 8-bit code page, newer tools write UTF-8.
QString InfoText(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())) : text;
}

QString Indexed(const char* name, int index) {
    return QString("%1(%2)").arg(name).arg(index);
}

} // namespace

SbkInfoDialog::SbkInfoDialog(QWidget* parent) : QDialog(parent, kDialogFlags) {
    setObjectName("frmSBKInfo");
    setWindowTitle("SBK Info");
    setWindowIcon(KestravoIcon());
    int top = kMargin;
    for (int index : kSbkInfoDisplayOrder) {
        const SbkInfoField& field = kSbkInfoFields[index];
        QWidget* box = nullptr;
        const int height = field.multiline ? kInfoHeight : kLineHeight;
        if (field.multiline) {
            auto* text = new QPlainTextEdit(this);
            text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            text->setReadOnly(true);
            box = text;
        } else {
            auto* line = new QLineEdit(this);
            line->setReadOnly(true);
            box = line;
        }
        box->setObjectName(Indexed("txtInfo", index));
        box->setProperty("tag", field.tag);
        PlaceTwips(box, kBoxLeft, top, kBoxWidth, height);
        auto* label = new QLabel(field.label, this);
        label->setObjectName(Indexed("lblInfo", index));
        label->setBuddy(box);
        PlaceTwips(label, kMargin, top, kLabelWidth, kLineHeight);
        boxes_[index] = box;
        top += height + kLineGap;
    }
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Command1");
    ok->setDefault(true);
    ok->setAutoDefault(true);
    PlaceTwips(ok, kButtonLeft, kMargin, kButtonWidth, kButtonHeight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(Pixels(kButtonLeft + kButtonWidth + kMargin), Pixels(top - kLineGap + kMargin));
}

void SbkInfoDialog::ShowTexts(const SbkInfoTexts& texts) {
    for (int index = 0; index < kSbkInfoBoxes; ++index) {
        const QString text = InfoText(texts[index]);
        if (auto* line = qobject_cast<QLineEdit*>(boxes_[index])) {
            line->setText(text);
            line->setCursorPosition(0);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(boxes_[index])) {
            plain->setPlainText(text);
        }
    }
}

void ShowSbkInfoDialog(const DialogOwner& owner, const TalmironApi& talmiron, StatusLine& status,
                       const std::string& dosPath) {
    SbkInfoDialog dialog(owner.window);
    owner.centerDialog(&dialog, false);
    dialog.ShowTexts(LoadSbkInfo(talmiron, status, dosPath));
    dialog.exec();
}

} // namespace kestravo::ui
