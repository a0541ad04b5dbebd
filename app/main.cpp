// KESTRAVO: arranging the instruments of the wavetable card.
#include "application.h"
#include "program_session.h"
#include "qt_user_prompts.h"
#include "termination_signal.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    kestravo::ui::SetUpApplication(application);

    kestravo::ui::QtUserPrompts prompts;
    kestravo::ui::ProgramSession session(prompts);
    if (!session.ok()) {
        prompts.ShowMessage(session.error());
        return 1;
    }
    prompts.SetParent(&session.window());
    QStringList arguments = application.arguments();
    arguments.removeFirst();
    kestravo::ui::CloseOnTerminationSignals(session.window());
    if (!session.Start(arguments))
        return 0;
    return application.exec();
}
