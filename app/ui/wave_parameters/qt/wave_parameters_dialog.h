#pragma once
// DlgSetWave, "Set Wave Parameters": the root key, the loop switch and the other SoundFont parameters
// of one WAV entry. It shows the WaveParameterEditor and reports every edit to it; the main window
// stays disabled while it is open (it is not modal) and is enabled again when it closes.
#include "app/ui/wave_parameters/wave_parameter_editor.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestravo::ui {

struct WaveDialogActions {
    std::function<void()> applied; // the entry's set changed: the bank changed, the upload request
    std::function<void()> help;    // F1: help topic 1006 over the main window
};

class WaveParametersDialog : public QDialog {
    Q_OBJECT
public:
    WaveParametersDialog(WaveParameterEditor editor, WaveDialogActions actions, QWidget* mainWindow);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ParameterChosen(int index);
    void UpdateApply();
    void Apply();
    void Ok();

    WaveParameterEditor editor_;
    WaveDialogActions actions_;
    QComboBox* rootKey_;
    QCheckBox* loop_;
    QComboBox* parameter_;
    QLineEdit* value_;
    QLabel* info_;
    QPushButton* apply_;
};

} // namespace kestravo::ui
