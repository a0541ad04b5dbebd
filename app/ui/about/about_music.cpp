#include "app/ui/about/about_music.h"

#include "app/core/startup/settings.h"

namespace kestravo {

AboutMusic::AboutMusic(const TalmironApi& talmiron, std::string settingsFile,
                       std::string applicationDirectory)
    : talmiron_(talmiron), settingsFile_(std::move(settingsFile)),
      applicationDirectory_(std::move(applicationDirectory)) {}

void AboutMusic::Load() {
    talmiron_.AWEMIDI(0);
    playMusic_ = ReadPlayMusic(settingsFile_);
    handle_ = -1;
}

void AboutMusic::Shown() {
    if (playMusic_) {
        Start();
    }
}

void AboutMusic::PlayMusicClicked(bool checked) {
    playMusic_ = checked;
    if (checked) {
        Start();
    } else {
        Stop();
    }
}

void AboutMusic::Unload() {
    Stop();
    SavePlayMusic(settingsFile_, playMusic_);
}

void AboutMusic::Start() {
    if (handle_ != -1) {
        return;
    }
    // The low half is the device, 0xFFFF when the file could not be played.
    const std::string path = musicPath();
    handle_ = static_cast<int16_t>(talmiron_.AWEPLAYMIDI(path.c_str()) & 0xFFFF);
}

void AboutMusic::Stop() {
    if (handle_ == -1) {
        return;
    }
    talmiron_.AWESTOPMIDI(static_cast<uint16_t>(handle_));
    handle_ = -1;
}

} // namespace kestravo
