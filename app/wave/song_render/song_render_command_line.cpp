/*
 * Loads a bank, renders a song through it and turns the outcome into a result code, with its
 * messages going to stderr. The models are locals here, filled by LoadBank, while the peers
 * collect the effect types and the missing files. The request can therefore be built only after
 * the load.
 */
#include "song_render_command_line.h"

#include "app_files.h"
#include "bank_file.h"
#include "command_line.h"
#include "data_file.h"
#include "headless_bank.h"
#include "platform/paths.h"
#include "song_render.h"
#include "song_render_inputs.h"
#include "talmiron_without_card.h"
#include "virtual_bank.h"

#include <cstdio>

namespace kestravo {

namespace {

// A render with something left out still yields a file, so it has its own code, apart from a run
// that wrote nothing.
constexpr int kWrittenWhole = 0;
constexpr int kWrittenWithout = 1;
constexpr int kNotWritten = 2;

void Say(const std::string& text) {
    std::fprintf(stderr, "kestravo: %s\n", text.c_str());
}

// The bank's effect selections are kept for the render; the rest as in every run without a window.
class RenderBankPeers final : public HeadlessBankPeers {
public:
    void SelectReverbType(int type) override { reverb = type; }
    void SelectChorusType(int type) override { chorus = type; }
    // Stays -1 when loading selects no reverb type, and goes into the request as it is.
    int reverb = -1;
    int chorus = -1;
};

} // namespace

int RunSongRenderCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3) {
        Say(std::string("usage: kestravo ") + kRenderOption + " BANK.AWB SONG.MID OUT.WAV");
        return kNotWritten;
    }
    TalmironLibrary library = TalmironLibrary::LoadNextToExecutable();
    if (!library.ok()) {
        Say(library.error());
        return kNotWritten;
    }
    const TalmironApi api = WithoutTheCard(library.api());
    const AppFiles files = AppFiles::For(platform::ApplicationDirectory(), platform::SettingsDirectory());
    const SoundFontParameterTable parameters = ReadSoundFontParameters(files.dataFile);

    // The peers and models come before the bank objects built on them, so they are destroyed after
    // those objects.
    RenderBankPeers peers;
    peers.onMessage = Say;
    BankListModel list;
    WaveParameterSets waveSets;
    AppState state;
    state.files = files;
    OptionBoxes options;
    BankComboModel bankCombo;
    StatusLine status;
    const BankModels models{list, waveSets, parameters, state, options, bankCombo, status};
    VirtualBank bank(models, api, peers.All(), peers);
    BankFile bankFile(models, api, peers.All(), peers, peers, bank);

    const std::string bankPath = CommandLineBankPath({arguments[0]});
    bankFile.LoadBank(bankPath);
    // The outcome of LoadBank is read from the state, which must hold exactly the path passed in;
    // hence one converted string serves both.
    if (state.currentBankFile != bankPath) {
        return kNotWritten; // the bank file itself could not be read; the loader said why
    }
    for (const std::string& file : peers.missing) {
        Say("left out, its file is missing: " + file);
    }
    SongRenderRequest request;
    for (int i = 0; i < list.count(); ++i) {
        request.entries.push_back(list.text(i));
    }
    request.reverbType = peers.reverb;
    request.chorusType = peers.chorus;
    request.songFile = CommandLineBankPath({arguments[1]});
    request.outFile = CommandLineBankPath({arguments[2]});
    if (const auto input = RenderOutputIsAnInput(request, bankPath)) {
        Say(RenderOutputIsAnInputMessage(*input));
        return kNotWritten;
    }
    WaveConversion waves(waveSets, parameters, api, status);
    SongRender render(waves);
    const SongRenderReport report = render.Render(request);
    // A message can accompany a file that was written, so it is printed before that is checked.
    if (!report.message.empty()) {
        Say(report.message);
    }
    if (!report.written) {
        return kNotWritten;
    }
    Say(RenderSpeedText(report));
    // One missing sound file makes this 1, even if the render itself left nothing out.
    return report.leftOut.empty() && peers.missing.empty() ? kWrittenWhole : kWrittenWithout;
}

} // namespace kestravo
