#pragma once
// The "F&X" tab: the frames "Default FX" and "FX Factory", and the view that shows the effects'
// model in them and hands the user's changes to the logic.
#include "app/panels/fx/default_fx.h"
#include "app/panels/fx/fx_factory.h"

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestravo::ui {

struct FxControls {
    QComboBox* cbReverb = nullptr;
    QComboBox* cbChorus = nullptr;
    QComboBox* cbFX = nullptr;
    QListWidget* lstFX = nullptr;
    QLineEdit* cFXName = nullptr;
    QComboBox* cbFXParam = nullptr;
    QLineEdit* cParValue = nullptr;
    QLabel* cParBits = nullptr;
    QLabel* cFxInfo = nullptr;
    QPushButton* btDefaultFX = nullptr;
};

// Builds the tab's controls on `page`.
FxControls BuildFxPage(QWidget* page);

class FxView : public QObject {
    Q_OBJECT
public:
    FxView(DefaultFx& types, FxFactory& factory, FxModel& model, const FxControls& controls);
    ~FxView() override;

private:
    // Every control from the model, with their signals held so that showing is never taken as an edit.
    void Show();

    FxModel& model_;
    FxControls controls_;
};

} // namespace kestravo::ui
