#pragma once
// The check box "Audition" beside the filter box, and Space on lstInstr, which turns it on and off:
// while it is on, the current row of lstInstr is played on the virtual keyboard through the preview
// slot (PresetAudition); turning it off gives the slot back.
#include "app/core/common/user_prompts.h"
#include "app/ui/browser/preset_audition.h"
#include "app/ui/browser/sound_file_browser.h"

#include <QObject>

class QCheckBox;
class QListView;

namespace kestravo::ui {

class AuditionView : public QObject {
public:
    AuditionView(QCheckBox* box, QListView* list, SoundFileBrowser& browser, PresetAudition& audition,
                 const TalmironApi& talmiron, UserPrompts& prompts);
    // Ends an audition that is on (before the program closes).
    void End();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Toggled(bool on);
    void PlayCurrentRow();

    QCheckBox* box_;
    QListView* list_;
    SoundFileBrowser& browser_;
    PresetAudition& audition_;
    const TalmironApi& talmiron_;
    UserPrompts& prompts_;
};

} // namespace kestravo::ui
