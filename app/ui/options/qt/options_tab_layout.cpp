// Tab "&Options": the eight option boxes and the two default paths.
#include "app/core/common/qt/tab_layout.h"
#include "app/ui/main/qt/main_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestravo::ui {

namespace {

// Boxes of the left column end where the right column begins; a box with nothing beside it may use
// the frame's whole width.
QCheckBox* MakeOption(QWidget* frame, const char* name, const char* caption, int left, int top,
                      int width = 3120) {
    auto* box = new QCheckBox(caption, frame);
    box->setObjectName(name);
    PlaceTwips(box, left, top, width, 255);
    return box;
}

void MakePathRow(QWidget* frame, MainControls& controls, int index, const char* caption, int top) {
    auto* label = new QLabel(caption, frame);
    PlaceAtTwips(label, 180, top - 300);
    auto* path = new QLineEdit(frame);
    path->setObjectName(QStringLiteral("txtDefaultPath(%1)").arg(index));
    PlaceTwips(path, 180, top, 4335, 315);
    auto* change = new QPushButton("Change", frame);
    change->setObjectName(QStringLiteral("btChangePath(%1)").arg(index));
    PlaceTwips(change, 4620, top, 1275, 315);
    controls.txtDefaultPath[index] = path;
    controls.btChangePath[index] = change;
}

} // namespace

void BuildOptionsTab(QWidget* page, MainControls& controls) {
    auto* options = MakeTabFrame(page, "frmOptions", "Options", 120, 420, 6135, 2535);
    controls.chkAutomaticOnChange = MakeOption(options, "chkAutomaticOnChange", "Automatic Upload", 180, 360);
    controls.chkAutomaticFX = MakeOption(options, "chkAutomaticFX", "Automatic FX change", 180, 720);
    controls.chkLoadSaveBanks = MakeOption(options, "chkLoadSaveBanks", "Save/Load User-Banks", 180, 1080);
    controls.chkDisplayUsed = MakeOption(options, "chkDisplayUsed", "Display only used patches", 180, 1440);
    controls.chkKnownFX =
        MakeOption(options, "chkKnownFX", " Display only known FX parameters", 180, 1800, 5835);
    controls.chkDockVKbd = MakeOption(options, "chkDockVKbd", "Dock Virtual Keyboard", 3360, 360, 2655);
    controls.chkOnTop = MakeOption(options, "chkOnTop", "Window is always on &top", 3360, 720, 2655);
    controls.chkKeepMidi = MakeOption(options, "chkKeepMidi", "Keep MIDI always active", 3360, 1080, 2655);

    auto* paths = MakeTabFrame(page, "frmPaths", "Paths", 120, 3060, 6135, 1875);
    MakePathRow(paths, controls, 0, "Default Path of SBK- and WAV-Files:", 600);
    MakePathRow(paths, controls, 1, "Default Path of AWB-Files:", 1440);
}

} // namespace kestravo::ui
