#pragma once
// The about box's demo music: KESTRAVO.MID of the program folder played through the sequencer while
// the box is open and "&Play Music" is checked. The check box's state is kept in KESTRAVO.INI.
#include "app/core/common/talmiron_api.h"

#include <cstdint>
#include <string>

namespace kestravo {

inline constexpr const char* kDemoMusicFile = "KESTRAVO.MID";

class AboutMusic {
public:
    // `applicationDirectory` is a DOS path without a trailing backslash.
    AboutMusic(const TalmironApi& talmiron, std::string settingsFile, std::string applicationDirectory);

    // When the box loads: closes MIDI (the main window opens it again at its next activation) and
    // reads "PlayMusic" (checked when never stored).
    void Load();
    // When the box has been shown: the music starts when the box is checked.
    void Shown();
    // "&Play Music" clicked: checked starts the music from its beginning, cleared stops it.
    void PlayMusicClicked(bool checked);
    // When the box unloads: the music stops and the check box's state is stored.
    void Unload();

    bool playMusic() const { return playMusic_; }
    // The sequencer's device while the music plays, -1 when none (also when the file cannot play).
    int handle() const { return handle_; }
    std::string musicPath() const { return applicationDirectory_ + "\\" + kDemoMusicFile; }

private:
    void Start();
    void Stop();

    const TalmironApi& talmiron_;
    std::string settingsFile_;
    std::string applicationDirectory_;
    bool playMusic_ = true;
    int handle_ = -1;
};

} // namespace kestravo
