#pragma once
// frmOrvelaAbout: the about box. A black monitor in which the logo slides in, the animated picture
// zooms up and loops, the name panels fly in and the marked-up credits scroll without end; "&Play
// Music" plays KESTRAVO.MID while the box is open. Modal, fixed dialog frame.
#include "app/core/common/qt/dialog_owner.h"
#include "app/core/startup/app_files.h"
#include "app/ui/about/about_animation.h"
#include "app/ui/about/about_music.h"
#include "app/ui/about/about_text.h"
#include "app/ui/about/qt/scroll_picture.h"

#include <QDialog>
#include <QImage>
#include <array>

class QCheckBox;
class QLabel;
class QTimer;

namespace kestravo::ui {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // Loads the box: MIDI closed, the parts placed for the zoom, the check box from the settings.
    AboutBox(const DialogOwner& owner, const TalmironApi& talmiron, const AppFiles& files,
             int zoomSteps = kAboutZoomSteps);

    const AboutAnimation& animation() const { return animation_; }
    const AboutMusic& music() const { return music_; }
    ScrollPicture* scrollPicture() const { return picScroll_; }
    QTimer* animationTimer() const { return aniTimer_; }
    QTimer* scrollTimer() const { return scrTimer_; }

    // One tick of each timer, as the timers call them.
    void AnimationTick();
    void ScrollTick();

    // When the box unloads (OK, Escape, closing the window): the music stops, the check box is stored.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ShowAnimation();
    void Shown();

    AboutMusic music_;
    AboutAnimation animation_;
    AboutTextStore store_;
    QImage strip_;
    QWidget* picMonitor_ = nullptr;
    ScrollPicture* picScroll_ = nullptr;
    QLabel* pic_ = nullptr;
    QLabel* picLogo_ = nullptr;
    std::array<QLabel*, kAboutPanels> panels_{};
    QCheckBox* chkPlayMusic_ = nullptr;
    QTimer* aniTimer_ = nullptr;
    QTimer* scrTimer_ = nullptr;
    QImage logo_;
    bool shown_ = false;
    bool unloaded_ = false;
};

// "&About KESTRAVO ...": opens the box modally and unloads it when it is closed.
void ShowAboutBox(const DialogOwner& owner, const TalmironApi& talmiron, const AppFiles& files);

} // namespace kestravo::ui
