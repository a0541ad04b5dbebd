#pragma once
// Each list of the main window opens its popup menu when the right mouse button is released over
// it. The right button never changes a list's selection, so the popup acts on what was selected.
#include <QObject>

#include <map>
#include <string>

namespace kestravo::ui {

struct MainContext;

class PopupTriggers : public QObject {
    Q_OBJECT
public:
    explicit PopupTriggers(MainContext& context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainContext& context_;
    std::map<QObject*, std::string> popups_; // list viewport -> popup menu name
};

} // namespace kestravo::ui
