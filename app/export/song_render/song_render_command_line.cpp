/*
 * Renders a song through a bank file without a window and turns the outcome into an exit code. The
 * bank is loaded first, with the peers object catching the effect types it selects; entries, user
 * banks and types then go into one request, which is rendered on this thread. The output is
 * compared with the inputs before the render starts.
 */
#include "app/export/song_render/song_render_command_line.h"

#include "app/core/startup/command_line.h"
#include "app/export/song_render/song_render.h"
#include "app/export/song_render/song_render_inputs.h"
#include "app/ui/wave_parameters/command_line_bank.h"

namespace kestravo {

namespace {

constexpr int kWrittenWhole = 0;
constexpr int kWrittenWithout = 1;
constexpr int kNotWritten = 2;

void Say(const std::string& text) {
    SayOnErrorOutput(text);
}

// The bank's effect selections are kept for the render; the rest as in every run without a window.
class RenderBankPeers final : public HeadlessBankPeers {
public:
    void SelectReverbType(int type) override { reverb = type; }
    void SelectChorusType(int type) override { chorus = type; }
    // Stays -1 when loading selects no type, which the request takes as the card's own starting
    // type.
    int reverb = -1;
    int chorus = -1;
};

} // namespace

int RunSongRenderCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3) {
        Say(std::string("usage: kestravo ") + kRenderOption + " BANK.AWB SONG.MID OUT.WAV");
        return kNotWritten;
    }
    RenderBankPeers peers;
    // Holds a reference path to the peers, which are therefore declared first and destroyed last.
    CommandLineBank bank(peers);
    if (!bank.ok()) {
        return kNotWritten;
    }
    const std::string bankPath = CommandLineBankPath({arguments[0]});
    if (!bank.Load(bankPath)) {
        return kNotWritten; // the bank file itself could not be read; the loader said why
    }
    SongRenderRequest request;
    request.userBanks = bank.UserBanks();
    request.entries = bank.Entries();
    request.reverbType = peers.reverb;
    request.chorusType = peers.chorus;
    request.songFile = CommandLineBankPath({arguments[1]});
    request.outFile = CommandLineBankPath({arguments[2]});
    if (const auto input = RenderOutputIsAnInput(request, bankPath)) {
        Say(RenderOutputIsAnInputMessage(*input));
        return kNotWritten;
    }
    SongRender render(bank.waves());
    const SongRenderReport report = render.Render(request);
    // A message does not mean failure: a file written without some entries has one too, and the
    // speed line then follows it.
    if (!report.message.empty()) {
        Say(report.message);
    }
    if (!report.written) {
        return kNotWritten;
    }
    Say(RenderSpeedText(report));
    // Two sources count as incomplete: what the render left out and what the peers noted as
    // missing during the load.
    return report.leftOut.empty() && peers.missing.empty() ? kWrittenWhole : kWrittenWithout;
}

} // namespace kestravo
