#pragma once
// The Options tab over the core's option boxes and default paths: clicks and edits go into the
// models, Show re-reads them after the program changed them.
#include <QObject>

namespace kestravo::ui {

struct MainContext;

class OptionsView : public QObject {
    Q_OBJECT
public:
    explicit OptionsView(MainContext& context);
    void Show();

private:
    MainContext& context_;
};

} // namespace kestravo::ui
