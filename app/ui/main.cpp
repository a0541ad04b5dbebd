// KESTRAVO: arranging the instruments of the wavetable card.
#include "application.h"
#include "browser_commands.h"
#include "help_window.h"
#include "main_window.h"
#include "qt_user_prompts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    kestravo::ui::SetUpApplication(application);

    kestravo::ui::QtUserPrompts prompts;
    const kestravo::TalmironLibrary talmiron = kestravo::TalmironLibrary::LoadNextToExecutable();
    if (!talmiron.ok()) {
        prompts.ShowMessage(talmiron.error());
        return 1;
    }
    kestravo::ui::QtHelpViewer help;
    kestravo::NotAvailableSeams notAvailable;
    kestravo::ui::NotAvailableBrowserCommands browser;
    kestravo::ui::MainWindow window(talmiron.api(), prompts, help, kestravo::Seams::AllFrom(notAvailable), browser);
    prompts.SetParent(&window);

    QStringList arguments = application.arguments();
    arguments.removeFirst();
    if (!kestravo::ui::LoadAndShow(window, arguments))
        return 0;
    return application.exec();
}
