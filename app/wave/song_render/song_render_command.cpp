/*
 * Renders the current virtual bank playing a MIDI file the user picks, into a sound file the user
 * names. Run asks for both paths, copies the bank's list and effect types into a request, hands it
 * to the render and shows the outcome. Cancelling either dialog, or choosing an output that is
 * also an input, ends the run before anything is rendered.
 */
#include "song_render_command.h"

#include "platform/text_helpers.h"
#include "song_render_inputs.h"

namespace kestravo {

FileDialogRequest SongOpenRequest(const std::string& folder) {
    FileDialogRequest request;
    request.title = "Render Song through the Bank";
    request.fileName = "*.MID";
    request.filter = "MIDI Files (*.MID)|*.mid|All files (*.*)|*.*";
    request.defaultExtension = "MID";
    request.initialFolder = folder;
    request.flags = kHideReadOnly | kPathMustExist;
    return request;
}

FileDialogRequest RenderSaveRequest(const std::string& songFile) {
    const std::string title = platform::FileTitle(songFile);
    FileDialogRequest request;
    request.title = "Save the rendered Song";
    // Only the last extension goes: "A.B.MID" gives "A.B.WAV". Without a dot, rfind returns npos
    // and substr keeps the whole name, so "TUNE" gives "TUNE.WAV".
    request.fileName = title.substr(0, title.rfind('.')) + ".WAV";
    request.filter = "Wave Files (*.WAV)|*.wav|FLAC Files (*.FLAC)|*.flac|All files (*.*)|*.*";
    request.defaultExtension = "WAV";
    // Relies on the title being the tail of the path: cutting off its length leaves the song's
    // folder.
    request.initialFolder = songFile.substr(0, songFile.size() - title.size());
    request.flags = kHideReadOnly | kPathMustExist;
    return request;
}

void SongRenderCommand::Run() {
    const auto song = prompts_.ChooseFileToOpen(SongOpenRequest(awbFolder_));
    if (!song) {
        return;
    }
    const auto chosen = ChooseFileToReplace(prompts_, RenderSaveRequest(*song));
    if (!chosen) {
        return;
    }
    SongRenderRequest request;
    for (int i = 0; i < list_.count(); ++i) {
        request.entries.push_back(list_.text(i));
    }
    request.reverbType = effects_.reverbType();
    request.chorusType = effects_.chorusType();
    request.songFile = *song;
    request.outFile = *chosen;
    if (const auto input = RenderOutputIsAnInput(request, state_.currentBankFile)) {
        prompts_.ShowMessage(RenderOutputIsAnInputMessage(*input));
        return;
    }
    SongRenderReport report;
    {
        // The inner block ends this scope before a message is shown.
        StatusScope scope(status_, "Rendering " + platform::FileTitle(*song));
        report = render_.Render(request);
    }
    if (!report.written) {
        prompts_.ShowMessage(report.message);
        return;
    }
    const std::string written = request.outFile + " is written. " + RenderSpeedText(report);
    prompts_.ShowMessage(report.message.empty() ? written : report.message + "\n\n" + written);
}

} // namespace kestravo
