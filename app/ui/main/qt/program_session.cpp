#include "program_session.h"

#include "application.h"

namespace kestravo::ui {

ProgramSession::ProgramSession(UserPrompts& prompts) : talmiron_(TalmironLibrary::LoadNextToExecutable()) {
    if (!talmiron_.ok())
        return;
    const Seams seams = Seams::AllFrom(notAvailable_);
    bankPeers_ = std::make_unique<SeamBankPeers>(seams, browser_, prompts);
    window_ =
        std::make_unique<MainWindow>(talmiron_.api(), prompts, help_, seams, browser_, bankPeers_->Peers());
}

bool ProgramSession::Start(const QStringList& arguments) {
    return ok() && LoadAndShow(*window_, arguments);
}

} // namespace kestravo::ui
