#pragma once
// TALMIRON for runs that read files and write one (the command-line export and render): the card
// answers as absent, so its synthesizer, its audio (a running recording stays as it is) and its
// state are never touched; the file functions (SBK and SoundFont 2 writing) work as they do.
#include "app/core/common/talmiron_api.h"

namespace kestravo {

TalmironApi WithoutTheCard(TalmironApi api);

} // namespace kestravo
