#pragma once
// The "Soundfonts" frame on screen: lstDir and lstSbk show the browser's folder rows and files,
// lstInstr its instrument rows (both selections kept in step). Opening a folder row and choosing a
// file go back to the browser; a folder that cannot be opened is told to the user.
#include "app/core/common/qt/list_model_view.h"
#include "app/core/common/user_prompts.h"
#include "app/ui/browser/sound_file_browser.h"

#include <QObject>

class QListView;
class QListWidget;

namespace kestravo::ui {

class BrowserView : public QObject, private SoundFileBrowser::Observer {
    Q_OBJECT
public:
    BrowserView(SoundFileBrowser& browser, UserPrompts& prompts, QListWidget* lstDir, QListWidget* lstSbk,
                QListView* lstInstr);
    ~BrowserView() override;

private:
    void FolderShown() override;
    void FileChosen() override;
    void OpenFolderRow(int row);

    SoundFileBrowser& browser_;
    UserPrompts& prompts_;
    QListWidget* lstDir_;
    QListWidget* lstSbk_;
    ListModelView* instruments_;
    bool showing_ = false; // the view follows the browser; nothing goes back meanwhile
};

} // namespace kestravo::ui
