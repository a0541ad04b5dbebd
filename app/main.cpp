// KESTRAVO: arranging the instruments of the wavetable card.
#include "app/core/common/private_temp_folder.h"
#include "app/export/sf2/sf2_export_command_line.h"
#include "app/export/song_render/song_render_command_line.h"
#include "app/program/program_options.h"
#include "app/ui/main/qt/application.h"
#include "app/ui/main/qt/program_session.h"
#include "app/ui/main/qt/qt_user_prompts.h"
#include "app/ui/main/qt/termination_signal.h"

#include <QApplication>
#include <cstdio>
#include <thread>

namespace {

std::vector<std::string> Words(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    return words;
}

} // namespace

// Options are read before any Qt object exists, so help, version, export and render return without
// a QApplication; only the window run goes past the switch.
int main(int argc, char* argv[]) {
    const kestravo::ProgramOptions options =
        kestravo::ReadProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.kind) {
    case kestravo::ProgramOptions::Kind::Help:
        std::fputs(kestravo::ProgramUsage().c_str(), stdout);
        return 0;
    case kestravo::ProgramOptions::Kind::Version:
        std::printf("%s\n", kestravo::ProgramVersion().c_str());
        return 0;
    case kestravo::ProgramOptions::Kind::Unknown:
        std::fputs(kestravo::UnknownOptionText(options.rest.front()).c_str(), stderr);
        return kestravo::kExitUsage;
    case kestravo::ProgramOptions::Kind::ExportSf2:
        // Finished before the export begins, whereas the window run leaves the same cleanup to a
        // thread.
        kestravo::RemoveAbandonedTempFolders();
        return kestravo::RunSf2ExportCommandLine(options.rest);
    case kestravo::ProgramOptions::Kind::Render:
        kestravo::RemoveAbandonedTempFolders();
        return kestravo::RunSongRenderCommandLine(options.rest);
    case kestravo::ProgramOptions::Kind::Window:
        break;
    }
    // The folders of runs that were killed go while the window is built: a full temporary folder
    // takes a while to read, and nothing of this run depends on them.
    std::jthread removeAbandoned(kestravo::RemoveAbandonedTempFolders);
    QApplication application(argc, argv);
    // QApplication has taken out the options it knows itself; what remains starts with the
    // program's name, which is dropped next.
    QStringList arguments = application.arguments();
    arguments.removeFirst();
    // Looked at only now, because Qt's own options had to be removed first.
    if (const std::string option = kestravo::LeftOverOption(Words(arguments)); !option.empty()) {
        std::fputs(kestravo::UnknownOptionText(option).c_str(), stderr);
        // Leaving main from here on waits for the cleanup thread, since std::jthread joins in its
        // destructor.
        return kestravo::kExitUsage;
    }
    // Only a leading "--" is dropped; a later one reaches the session as an argument.
    if (!arguments.isEmpty() && arguments.constFirst() == "--")
        arguments.removeFirst();
    kestravo::ui::SetUpApplication(application);

    // Declared before the session, which is given a reference to it and is destroyed first.
    kestravo::ui::QtUserPrompts prompts;
    kestravo::ui::ProgramSession session(prompts);
    if (!session.ok()) {
        // Shown before SetParent, as the session's window is used only once the session is ok.
        prompts.ShowMessage(session.error());
        return 1;
    }
    prompts.SetParent(&session.window());
    kestravo::ui::CloseOnTerminationSignals(session.window());
    // False ends the program with exit code 0 before the event loop is entered.
    if (!session.Start(arguments))
        return 0;
    return application.exec();
}
