#pragma once
// A render must never write over what it reads: the output may be neither the song, the bank file,
// a user bank's file nor an entry's file.
#include "app/export/song_render/song_render.h"

#include <optional>
#include <string>

namespace kestravo {

// The input (as named) that the request's output is, nullopt when none.
std::optional<std::string> RenderOutputIsAnInput(const SongRenderRequest& request,
                                                 const std::string& bankFile);
// "C:\SONG.MID is one of the files the render reads: choose another file for the sound !"
std::string RenderOutputIsAnInputMessage(const std::string& input);

} // namespace kestravo
