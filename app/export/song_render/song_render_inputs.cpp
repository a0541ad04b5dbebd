/*
 * Compares a render's output with the song, then the user banks' files, then the bank file and its
 * entries, and names the first match.
 */
#include "app/export/song_render/song_render_inputs.h"

#include "app/export/sf2/sf2_export_inputs.h"

namespace kestravo {

std::optional<std::string> RenderOutputIsAnInput(const SongRenderRequest& request,
                                                 const std::string& bankFile) {
    // The entries are passed only in the last call, so they are compared once.
    if (OutputIsAnInput(request.outFile, request.songFile, {})) {
        return request.songFile;
    }
    for (const RecordedUserBank& bank : request.userBanks) {
        if (OutputIsAnInput(request.outFile, bank.file, {})) {
            return bank.file;
        }
    }
    return OutputIsAnInput(request.outFile, bankFile, request.entries);
}

std::string RenderOutputIsAnInputMessage(const std::string& input) {
    return input + " is one of the files the render reads: choose another file for the sound !";
}

} // namespace kestravo
