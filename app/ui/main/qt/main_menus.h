#pragma once
// The menu bar and the popup menus of the main window, built from the core's menu layout. Every item
// is a QAction named like its menu item ("mnuFile(2)", "poplstBank(0)"); the states computed by the
// core are applied to them whenever any menu is about to open.
#include "app/ui/main/menu_layout.h"
#include "app/ui/main/menu_states.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QPoint;

namespace kestravo::ui {

class MainMenus : public QObject {
    Q_OBJECT
public:
    // Builds the menus into `menuBar`; the popups belong to `owner`.
    MainMenus(QMenuBar* menuBar, QWidget* owner);

    // Runs whenever a menu or popup is about to open; it must call Apply with fresh states.
    void SetBeforeOpen(std::function<void()> beforeOpen) { beforeOpen_ = std::move(beforeOpen); }
    // Connects the item's action; unknown names are a programming error caught by the tests.
    void OnTriggered(const std::string& itemName, std::function<void()> handler);

    void Apply(const MenuStates& states);
    // Recomputes the states as an opening menu does; a menu shortcut needs them too.
    void RefreshStates() { BeforeOpen(); }
    QAction* Item(const std::string& itemName) const;
    QMenu* Menu(const std::string& menuName) const;
    // Shows a popup ("poplstBankMain") at a screen position without waiting for it to close.
    void ShowPopup(const std::string& menuName, const QPoint& globalPosition);

private:
    QMenu* BuildMenu(const MenuDescription& description, QWidget* parent);
    void BeforeOpen();

    std::map<std::string, QAction*> items_;
    std::map<std::string, QMenu*> menus_;
    std::map<std::string, QString> captions_; // the design caption, restored when a state gives none
    std::function<void()> beforeOpen_;
    bool opening_ = false;
};

} // namespace kestravo::ui
