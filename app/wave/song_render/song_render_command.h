#pragma once
// File menu "Render Song through the Bank ...": the MIDI file to render, the WAV or FLAC file to
// write (with the overwrite question), the render of the virtual bank as it stands with the effect
// types selected, under the status text, and a message with what was written and how fast.
#include "app_state.h"
#include "bank_peers.h"
#include "song_render.h"
#include "sorted_list_model.h"
#include "status_line.h"
#include "user_prompts.h"

#include <string>

namespace kestravo {

// The open dialog: "MIDI Files (*.MID)|*.mid|All files (*.*)|*.*".
FileDialogRequest SongOpenRequest(const std::string& folder);
// The save dialog: WAV or FLAC, the song's name with ".WAV".
FileDialogRequest RenderSaveRequest(const std::string& songFile);

class SongRenderCommand {
public:
    SongRenderCommand(const BankListModel& list, const AppState& state, const EffectSelection& effects,
                      const std::string& awbFolder, UserPrompts& prompts, StatusLine& status, SongRender& render)
        : list_(list), state_(state), effects_(effects), awbFolder_(awbFolder), prompts_(prompts),
          status_(status), render_(render) {}

    void Run();

private:
    const BankListModel& list_;
    const AppState& state_;
    const EffectSelection& effects_;
    const std::string& awbFolder_;
    UserPrompts& prompts_;
    StatusLine& status_;
    SongRender& render_;
};

} // namespace kestravo
