// KESTRAVO: arranging the instruments of the wavetable card.
#include "application.h"
#include "program_session.h"
#include "qt_user_prompts.h"
#include "sf2_export_command_line.h"
#include "termination_signal.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (argc > 1 && std::string(argv[1]) == kestravo::kExportSf2Option)
        return kestravo::RunSf2ExportCommandLine(std::vector<std::string>(argv + 2, argv + argc));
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
