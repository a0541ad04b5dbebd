#include "app/ui/main/qt/application.h"

#include "app/core/startup/command_line.h"
#include "app/ui/main/qt/main_window.h"
#include "app/ui/main/qt/select_all_on_focus.h"

#include <QApplication>
#include <QFont>

namespace kestravo::ui {

void SetUpApplication(QApplication& application) {
    application.setApplicationName("Kestravo");
    QFont font;
    font.setFamilies({"MS Sans Serif", "DejaVu Sans", "Sans Serif"});
    font.setPixelSize(11);
    application.setFont(font);
    application.installEventFilter(new SelectAllOnFocus(&application));
}

bool LoadAndShow(MainWindow& window, const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    window.model().state.commandLine = CommandLineBankPath(words);
    switch (window.controller().lifeCycle().LoadStep()) {
    case LifeCycle::LoadOutcome::EndAtOnce:
        return false;
    case LifeCycle::LoadOutcome::EndAfterClose:
        window.ShowOptions();
        window.close();
        return false;
    case LifeCycle::LoadOutcome::Run:
        break;
    }
    window.ShowOptions();
    window.show();
    window.activateWindow();
    return true;
}

} // namespace kestravo::ui
