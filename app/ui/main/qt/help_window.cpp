#include "app/ui/main/qt/help_window.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kestravo::ui {

namespace {

QPointer<HelpWindow>& TheHelpWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

// The pages' folder: "help" in the folder of the help file.
QString HelpFolder(const QString& helpFile) {
    const int cut = helpFile.lastIndexOf('\\');
    const QString dosFolder = cut < 0 ? QString() : helpFile.left(cut);
    const auto host = platform::ResolveDosPath(dosFolder.toStdString());
    const QString folder = host ? QString::fromStdString(host->string()) : QString();
    return folder + "/help";
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName("frmHelp");
    setWindowTitle("Kestravo Help");
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setObjectName("txtHelp");
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(520, 420);
}

void HelpWindow::ShowPage(const QString& folder, const QString& page) {
    page_ = page;
    const QString path = folder + "/" + page;
    browser_->setSearchPaths({folder});
    found_ = QFileInfo::exists(path);
    if (found_) {
        browser_->setSource(QUrl::fromLocalFile(path));
    } else {
        browser_->setHtml(QStringLiteral("<p>The help page %1 could not be found in %2.</p>")
                              .arg(page.toHtmlEscaped(), folder.toHtmlEscaped()));
    }
}

HelpWindow* OpenHelpWindow() {
    auto& window = TheHelpWindow();
    if (!window)
        window = new HelpWindow;
    return window;
}

HelpWindow* ExistingHelpWindow() {
    return TheHelpWindow();
}

void QtHelpViewer::WinHelp(const std::string& helpFile, HelpCommand command, uint32_t data) {
    QString page;
    switch (command) {
    case HelpCommand::Quit:
        if (auto* help = ExistingHelpWindow())
            help->close();
        return;
    case HelpCommand::Context:
        page = QString::number(data) + ".html";
        break;
    case HelpCommand::Index:
        page = "index.html";
        break;
    case HelpCommand::HelpOnHelp:
        page = "helponhelp.html";
        break;
    }
    if (page.isEmpty())
        return;
    auto* help = OpenHelpWindow();
    help->ShowPage(HelpFolder(QString::fromStdString(helpFile)), page);
    help->show();
    help->raise();
    help->activateWindow();
}

} // namespace kestravo::ui
