#include "app/ui/main/qt/qt_user_prompts.h"

#include "app/core/common/qt/caption_width.h"
#include "platform/paths.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QSpacerItem>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QRegularExpression>

namespace kestravo::ui {

namespace {

// What the program asks, for those who look into a run (QT_LOGGING_RULES="kestravo.prompts.info=true").
Q_LOGGING_CATEGORY(prompts, "kestravo.prompts", QtWarningMsg)

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QMessageBox::StandardButton Ask(QWidget* parent, const std::string& text, QMessageBox::Icon icon,
                                QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, kMessageCaption, Q(text), buttons, parent);
    box.setObjectName("msgBox");
    // A message box sizes itself to its text; a spacer as wide as the caption keeps it whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    qCInfo(prompts).noquote() << "shows:" << Q(text).replace('\n', ' ');
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The description without a pattern list of its own at its end: "Bank File (*.AWB)" gives "Bank File".
QString DescriptionWithoutPatterns(QString description) {
    static const QRegularExpression trailing(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    description.remove(trailing);
    return description;
}

QString PatternsInBothCases(const QString& patterns) {
    QStringList result;
    for (const QString& pattern : patterns.split(';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        for (const QString& form : {trimmed.toLower(), trimmed.toUpper()})
            if (!result.contains(form))
                result << form;
    }
    return result.join(' ');
}

// The desktop's type database takes *.awb for AMR-WB audio by its name alone; in the program's own
// dialogs an AWB file is what the program writes.
class BankFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        if (info.isFile() && info.suffix().compare("awb", Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(kBankFileType);
        return QFileIconProvider::type(info);
    }
};

QString HostFolder(const std::string& dosFolder) {
    const auto host = platform::ResolveDosPath(dosFolder);
    return host ? Q(host->string()) : QString();
}

std::optional<std::string> DosPath(const QString& hostPath) {
    return platform::DosPathFor(hostPath.toStdString());
}

} // namespace

QStringList QtNameFilters(const std::string& filter) {
    const QStringList parts = Q(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << DescriptionWithoutPatterns(parts[i]) + " (" + PatternsInBothCases(parts[i + 1]) + ")";
    return filters;
}

void QtUserPrompts::ShowMessage(const std::string& text) {
    Ask(parent_, text, QMessageBox::NoIcon, QMessageBox::Ok);
}

bool QtUserPrompts::AskYesNo(const std::string& text) {
    return Ask(parent_, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Answer QtUserPrompts::AskYesNoCancel(const std::string& text) {
    switch (
        Ask(parent_, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

namespace {

std::optional<std::string> PathOf(const std::optional<ChosenFile>& chosen) {
    return chosen ? std::optional<std::string>(chosen->path) : std::nullopt;
}

// "*.mid" gives "mid"; "" for a pattern of several types or of any type.
QString SuffixOfPatterns(const QString& patterns) {
    if (patterns.contains(';') || !patterns.startsWith("*.") || patterns.indexOf('*', 1) >= 0)
        return {};
    return patterns.mid(2);
}

} // namespace

std::optional<std::string> QtUserPrompts::ChooseFileToOpen(const FileDialogRequest& request) {
    return PathOf(RunFileDialog(request, false));
}

std::optional<std::string> QtUserPrompts::ChooseFileToSave(const FileDialogRequest& request) {
    return PathOf(RunFileDialog(request, true));
}

std::optional<ChosenFile> QtUserPrompts::ChooseFileToSaveWithType(const FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

std::optional<ChosenFile> QtUserPrompts::RunFileDialog(const FileDialogRequest& request, bool save) {
    BankFileTypes types; // outlives the dialog that uses it
    QFileDialog dialog(parent_, Q(request.title), HostFolder(request.initialFolder));
    dialog.setObjectName("CMDialog");
    dialog.setIconProvider(&types);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The callers ask "File already exists ! Overwrite ?" themselves where it matters.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(Q(request.defaultExtension));
    // A name typed without extension takes the extension of the file type chosen for it.
    const QStringList patterns = [&] {
        QStringList list;
        const QStringList parts = Q(request.filter).split('|');
        for (int i = 1; i < parts.size(); i += 2)
            list << parts[i];
        return list;
    }();
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        const int index = static_cast<int>(filters.indexOf(chosen));
        const QString suffix =
            index >= 0 && index < patterns.size() ? SuffixOfPatterns(patterns[index]) : QString();
        dialog.setDefaultSuffix(suffix.isEmpty() ? Q(request.defaultExtension) : suffix);
    });
    // A pattern as proposed name only chooses what is listed; the filter already does that.
    if (!request.fileName.empty() && request.fileName.find_first_of("*?") == std::string::npos)
        dialog.selectFile(Q(request.fileName));
    // A place that no drive covers has no name the program could keep: it is refused by name and
    // the dialog opens again where it was, so the user picks another place.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString chosen = dialog.selectedFiles().constFirst();
        if (const auto dos = DosPath(chosen)) {
            const int chosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
            return ChosenFile{*dos, chosenFilter >= 1 ? chosenFilter : request.filterIndex};
        }
        ShowMessage(NotOnADriveMessage(chosen.toStdString()));
    }
    return std::nullopt;
}

std::string NotOnADriveMessage(const std::string& hostPath) {
    return hostPath + " is on no drive ! Choose a place on a drive or add its folder to DRIVES.INI.";
}

} // namespace kestravo::ui
