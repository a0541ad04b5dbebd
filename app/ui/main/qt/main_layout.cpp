// The visible layout of the main window: the outer panel, the tab control and the status strip.
#include "app/core/common/qt/twips.h"
#include "app/ui/main/qt/main_controls.h"

#include <QFrame>
#include <QLabel>
#include <QTabWidget>

namespace kestravo::ui {

namespace {

QFrame* MakePanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    return panel;
}

QLabel* MakeStatusField(QWidget* parent, int index, const char* text) {
    auto* field = new QLabel(text, parent);
    field->setObjectName(QStringLiteral("panStatus(%1)").arg(index));
    field->setFrameShape(QFrame::Panel);
    field->setFrameShadow(QFrame::Sunken);
    field->setIndent(3);
    return field;
}

void BuildAweTab(QWidget* page, MainControls& controls) {
    controls.awe32 = BuildAwe32Page(page);
}

void BuildFxTab(QWidget* page, MainControls& controls) {
    controls.fx = BuildFxPage(page);
}

} // namespace

MainControls BuildMainLayout(QWidget* window) {
    MainControls controls;
    controls.pWin = MakePanel(window, "pWin");
    PlaceTwips(controls.pWin, 0, 0, 6495, 5535);

    controls.mTab = new QTabWidget(controls.pWin);
    controls.mTab->setObjectName("mTab");
    PlaceTwips(controls.mTab, 60, 60, 6375, 5055);
    const struct {
        const char* caption;
        const char* name;
        void (*build)(QWidget*, MainControls&);
    } tabs[] = {{"&Bankmanager", "tabBankmanager", BuildBankTab},
                {"&AWE32", "tabAWE32", BuildAweTab},
                {"F&X", "tabFX", BuildFxTab},
                {"&Options", "tabOptions", BuildOptionsTab}};
    for (const auto& tab : tabs) {
        auto* page = new QWidget;
        page->setObjectName(tab.name);
        tab.build(page, controls);
        controls.mTab->addTab(page, tab.caption);
    }
    controls.mTab->setCurrentIndex(0);

    controls.Panel3D1 = MakePanel(controls.pWin, "Panel3D1");
    PlaceTwips(controls.Panel3D1, 0, 5160, 6495, 375);
    controls.panStatus[0] = MakeStatusField(controls.Panel3D1, 0, "Ready");
    PlaceTwips(controls.panStatus[0], 60, 60, 5475, 255);
    controls.panStatus[1] = MakeStatusField(controls.Panel3D1, 1, "MIDI");
    PlaceTwips(controls.panStatus[1], 5580, 60, 855, 255);
    controls.panStatus[1]->setAlignment(Qt::AlignCenter);
    return controls;
}

} // namespace kestravo::ui
