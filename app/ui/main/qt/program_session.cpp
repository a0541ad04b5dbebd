#include "app/ui/main/qt/program_session.h"

#include "app/ui/main/qt/application.h"

namespace kestravo::ui {

ProgramSession::ProgramSession(UserPrompts& prompts) : talmiron_(TalmironLibrary::LoadNextToExecutable()) {
    if (talmiron_.ok())
        window_ = std::make_unique<MainWindow>(talmiron_.api(), prompts, help_);
}

bool ProgramSession::Start(const QStringList& arguments) {
    return ok() && LoadAndShow(*window_, arguments);
}

} // namespace kestravo::ui
