#pragma once
// The mouse on the lists of the main window: each list opens its popup menu when the right button is
// released over it, and the right button never changes a list's selection, so the popup acts on what
// was selected. Double clicks on lstInstr and lstBank go to the browser.
#include <QObject>
#include <map>
#include <string>

namespace kestravo::ui {

struct MainContext;

class ListMouseActions : public QObject {
    Q_OBJECT
public:
    explicit ListMouseActions(MainContext& context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainContext& context_;
    std::map<QObject*, std::string> popups_; // list viewport -> popup menu name
};

} // namespace kestravo::ui
