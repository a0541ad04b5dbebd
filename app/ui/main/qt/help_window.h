#pragma once
// The help of the application: HTML pages in the folder "help" beside the help file, shown in one
// help window. WinHelp takes the commands of the classic help call.
#include "app/ui/main/window_host.h"

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace kestravo::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows `page` of `folder`; a missing page is said in the window itself.
    void ShowPage(const QString& folder, const QString& page);
    QString CurrentPage() const { return page_; }
    bool PageFound() const { return found_; }

private:
    QTextBrowser* browser_;
    QString page_;
    bool found_ = false;
};

// The one help window of the application, created on first use; null until then or after quit.
HelpWindow* OpenHelpWindow();
HelpWindow* ExistingHelpWindow();

// `helpFile` is the DOS path of the help file (its folder locates the pages). The help window has no
// owner, so it stays open while the windows that asked for it come and go.
class QtHelpViewer : public HelpViewer {
public:
    void WinHelp(const std::string& helpFile, HelpCommand command, uint32_t data) override;
};

} // namespace kestravo::ui
