#pragma once
// File menu "Render Song through the Bank ...": the MIDI file to render, the WAV or FLAC file to
// write (with the overwrite question), the render of the virtual bank as it stands with the user banks
// the card holds whole and the effect types selected, under the status text, and a message with what
// was written and how fast.
#include "app/core/bank/bank_combo_model.h"
#include "app/core/bank/bank_peers.h"
#include "app/core/common/sorted_list_model.h"
#include "app/core/common/status_line.h"
#include "app/core/common/user_prompts.h"
#include "app/core/startup/app_state.h"
#include "app/export/song_render/song_render.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace kestravo {

// The open dialog: "MIDI Files (*.MID)|*.mid|All files (*.*)|*.*".
FileDialogRequest SongOpenRequest(const std::string& folder);
// The save dialog: WAV or FLAC, the song's name with ".WAV".
FileDialogRequest RenderSaveRequest(const std::string& songFile);

// The render runs on a worker thread of its own: the window goes on while it runs, shows its
// progress and may cancel it; the command waits for the worker only when it goes itself.
class SongRenderCommand {
public:
    SongRenderCommand(const BankListModel& list, const BankComboModel& banks, const AppState& state,
                      const EffectSelection& effects, const std::string& awbFolder, UserPrompts& prompts,
                      StatusLine& status, SongRender& render)
        : list_(list), banks_(banks), state_(state), effects_(effects), awbFolder_(awbFolder),
          prompts_(prompts), status_(status), render_(render) {}
    ~SongRenderCommand();

    // The dialogs, then the render on the worker; false when nothing is rendering (the user was told
    // why, or chose nothing). While one renders, it does nothing and gives false.
    bool Start();
    bool Running() const { return worker_.joinable(); }
    // The song's title while it renders.
    const std::string& SongTitle() const { return title_; }
    double Progress() const { return progress_.done; }
    void Cancel() { progress_.cancel = true; }
    bool Finished() const { return finished_; }
    // Once Finished: the worker is joined and the user is told what was written.
    void Finish();
    // Start, then wait for the worker and Finish: for a caller without an event loop.
    void Run();

private:
    const BankListModel& list_;
    const BankComboModel& banks_;
    const AppState& state_;
    const EffectSelection& effects_;
    const std::string& awbFolder_;
    UserPrompts& prompts_;
    StatusLine& status_;
    SongRender& render_;

    std::string title_;
    std::string outFile_;
    SongRenderJobPtr job_;
    std::unique_ptr<StatusScope> statusScope_;
    RenderProgress progress_;
    SongRenderReport report_;
    std::atomic<bool> finished_{false};
    std::thread worker_;
};

} // namespace kestravo
