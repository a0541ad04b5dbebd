/*
 * Asks for a song and an output file, renders on a worker thread and tells the user the outcome.
 * Start does the dialogs, the check of the output and the loading on the caller's thread, then
 * hands the job to the worker; Finish joins it and reports. Both threads share the atomic progress
 * and finished flag, while the report belongs to the worker until the join.
 */
#include "app/export/song_render/song_render_command.h"

#include "app/export/song_render/song_render_inputs.h"
#include "platform/text_helpers.h"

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
    // SONG.MID gives SONG.WAV; a title without a dot is kept whole, since rfind then gives npos.
    request.fileName = title.substr(0, title.rfind('.')) + ".WAV";
    request.filter = "Wave Files (*.WAV)|*.wav|FLAC Files (*.FLAC)|*.flac|All files (*.*)|*.*";
    request.defaultExtension = "WAV";
    request.initialFolder = songFile.substr(0, songFile.size() - title.size());
    request.flags = kHideReadOnly | kPathMustExist;
    return request;
}

SongRenderCommand::~SongRenderCommand() {
    // Destroying a joinable std::thread ends the program, so a render still going is cancelled and
    // waited for.
    if (worker_.joinable()) {
        Cancel();
        worker_.join();
    }
}

bool SongRenderCommand::Start() {
    // True until Finish has joined the worker, even when the render itself is done.
    if (Running()) {
        return false;
    }
    const auto song = prompts_.ChooseFileToOpen(SongOpenRequest(awbFolder_));
    if (!song) {
        return false;
    }
    const auto chosen = ChooseFileToReplace(prompts_, RenderSaveRequest(*song));
    if (!chosen) {
        return false;
    }
    // Entries and effect types are copied here, so later edits of the list do not reach a running
    // render.
    SongRenderRequest request;
    request.userBanks = HeldUserBanks(banks_);
    for (int i = 0; i < list_.count(); ++i) {
        request.entries.push_back(list_.text(i));
    }
    request.reverbType = effects_.reverbType();
    request.chorusType = effects_.chorusType();
    request.songFile = *song;
    request.outFile = *chosen;
    // Checked before Begin, which already prepares the replacement of the output file.
    if (const auto input = RenderOutputIsAnInput(request, state_.currentBankFile)) {
        prompts_.ShowMessage(RenderOutputIsAnInputMessage(*input));
        return false;
    }
    title_ = platform::FileTitle(*song);
    outFile_ = request.outFile;
    statusScope_ = std::make_unique<StatusScope>(status_, "Rendering " + title_);
    job_ = render_.Begin(request, report_);
    if (job_ == nullptr) {
        statusScope_.reset();
        prompts_.ShowMessage(report_.message);
        return false;
    }
    // Reset before the thread exists: a cancel left from the last render would stop this one at
    // once.
    progress_.done = 0;
    progress_.cancel = false;
    finished_ = false;
    worker_ = std::thread([this] {
        report_ = SongRender::Run(*job_, &progress_);
        job_.reset();
        // Set last, so whoever sees it true finds the report stored and the job released.
        finished_ = true;
    });
    return true;
}

void SongRenderCommand::Finish() {
    if (!worker_.joinable()) {
        return;
    }
    // The join comes first: only then may the report be read here, and Running turns false.
    worker_.join();
    statusScope_.reset();
    if (report_.cancelled) {
        return; // the user asked for it: nothing was written, and nothing to say
    }
    if (!report_.written) {
        prompts_.ShowMessage(report_.message);
        return;
    }
    const std::string written = outFile_ + " is written. " + RenderSpeedText(report_);
    prompts_.ShowMessage(report_.message.empty() ? written : report_.message + "\n\n" + written);
}

void SongRenderCommand::Run() {
    if (Start()) {
        Finish(); // waits for the worker
    }
}

} // namespace kestravo
