#include "app/ui/about/qt/about_box.h"

#include "app/core/common/qt/twips.h"
#include "app/core/common/qt/window_icon.h"
#include "app/ui/about/qt/about_pictures.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace kestravo::ui {

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// The design, in twips.
constexpr int kMainLeft = 60, kMainTop = 60, kMainWidth = 5355, kMainHeight = 4395;
constexpr int kMonitorLeft = 15, kMonitorTop = 15, kMonitorWidth = 5325, kMonitorHeight = 4365;
constexpr int kLogoTop = 2100, kLogoHeight = 1800;
constexpr std::array<int, kAboutPanels> kPanelTops{2160, 2520, 2820, 3360, 3600};
constexpr std::array<int, kAboutPanels> kPanelWidths{1530, 1380, 2655, 2070, 1320};
constexpr int kPanelHeight = 255;
constexpr int kButtonTop = 4500, kButtonHeight = 315;
constexpr int kCheckLeft = 60, kCheckWidth = 1815;
constexpr int kOkLeft = 3900, kOkWidth = 1515;
// Everything below the buttons is cut off.
constexpr int kClientWidth = kMainLeft + kMainWidth + kMainLeft;
constexpr int kClientHeight = kButtonTop + kButtonHeight + 50;
constexpr int kTitlePixels = 18; // 13.5 pt

QPalette WhiteOnBlack(QPalette palette) {
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    return palette;
}

} // namespace

AboutBox::AboutBox(const DialogOwner& owner, const TalmironApi& talmiron, const AppFiles& files,
                   int zoomSteps)
    : QDialog(owner.window, kDialogFlags), music_(talmiron, files.settingsFile, files.applicationDirectory),
      animation_(kMonitorWidth, kMonitorHeight, zoomSteps), strip_(AboutAnimationStrip()),
      logo_(AboutLogo()) {
    setObjectName("frmOrvelaAbout");
    setWindowIcon(KestravoIcon());
    music_.Load();
    BuildControls();
    setFixedSize(Pixels(kClientWidth), Pixels(kClientHeight));
    owner.centerDialog(this, false);
    picScroll_->move(0, 0);
    picScroll_->SetSizeTwips(kMonitorWidth, kMonitorHeight);
    chkPlayMusic_->setChecked(music_.playMusic());
    ShowAnimation();

    setWindowTitle(kAboutCaption);
    const auto texts = AboutPanelTexts();
    for (int i = 0; i < kAboutPanels; ++i) {
        panels_[i]->setText(QString::fromStdString(texts[i]));
    }
    store_.Clear();
    for (const std::string& line : AboutScrollingText()) {
        store_.AppendAboutLine(line);
    }
}

void AboutBox::BuildControls() {
    auto* pMain = new QFrame(this);
    pMain->setObjectName("pMain");
    pMain->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PlaceTwips(pMain, kMainLeft, kMainTop, kMainWidth, kMainHeight);
    picMonitor_ = new QWidget(pMain);
    picMonitor_->setObjectName("picMonitor");
    picMonitor_->setAutoFillBackground(true);
    picMonitor_->setPalette(WhiteOnBlack(picMonitor_->palette()));
    PlaceTwips(picMonitor_, kMonitorLeft, kMonitorTop, kMonitorWidth, kMonitorHeight);
    picScroll_ = new ScrollPicture(picMonitor_);

    pic_ = new QLabel(picScroll_);
    pic_->setObjectName("Pic");
    picLogo_ = new QLabel(picScroll_);
    picLogo_->setObjectName("picLogo");
    picLogo_->setPixmap(QPixmap::fromImage(logo_));
    for (int i = 0; i < kAboutPanels; ++i) {
        auto* panel = new QLabel(picScroll_);
        panel->setObjectName(QString("pCopyright(%1)").arg(i));
        panel->setAutoFillBackground(true);
        panel->setPalette(WhiteOnBlack(panel->palette()));
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        PlaceTwips(panel, kAboutPanelLeft, kPanelTops[i], kPanelWidths[i], kPanelHeight);
        panels_[i] = panel;
    }
    QFont title = panels_[0]->font();
    title.setPixelSize(kTitlePixels);
    title.setBold(true);
    panels_[0]->setFont(title);

    chkPlayMusic_ = new QCheckBox("&Play Music", this);
    chkPlayMusic_->setObjectName("chkPlayMusic");
    PlaceTwips(chkPlayMusic_, kCheckLeft, kButtonTop, kCheckWidth, kButtonHeight);
    connect(chkPlayMusic_, &QCheckBox::clicked, this,
            [this](bool checked) { music_.PlayMusicClicked(checked); });
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btOK");
    ok->setDefault(true);
    ok->setAutoDefault(true);
    PlaceTwips(ok, kOkLeft, kButtonTop, kOkWidth, kButtonHeight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    aniTimer_ = new QTimer(this);
    aniTimer_->setObjectName("AniTimer");
    aniTimer_->setInterval(kAboutZoomInterval);
    connect(aniTimer_, &QTimer::timeout, this, &AboutBox::AnimationTick);
    aniTimer_->start();
    scrTimer_ = new QTimer(this);
    scrTimer_->setObjectName("ScrTimer");
    scrTimer_->setInterval(kAboutScrollInterval);
    connect(scrTimer_, &QTimer::timeout, this, &AboutBox::ScrollTick);
}

void AboutBox::ShowAnimation() {
    const TwipsRect& picture = animation_.picture();
    pic_->setScaledContents(animation_.stretching());
    pic_->setPixmap(QPixmap::fromImage(AboutFrame(strip_, animation_.shownFrame())));
    PlaceTwips(pic_, picture.left, picture.top, picture.width, picture.height);
    PlaceTwips(picLogo_, animation_.logoLeft(), kLogoTop, kAboutLogoWidth, kLogoHeight);
    for (int i = 0; i < kAboutPanels; ++i) {
        panels_[i]->move(Pixels(animation_.panelLeft(i)), Pixels(kPanelTops[i]));
    }
}

void AboutBox::AnimationTick() {
    animation_.AnimationTick();
    ShowAnimation();
    aniTimer_->setInterval(animation_.animationInterval());
    if (animation_.scrolling() && !scrTimer_->isActive()) {
        scrTimer_->start();
    }
}

void AboutBox::ScrollTick() {
    animation_.ScrollTick(picScroll_->surfaceHeight());
    picScroll_->move(0, Pixels(animation_.scrollTop()));
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        Shown();
    }
}

void AboutBox::Shown() {
    repaint();
    picScroll_->Clear();
    // The text starts just below the visible monitor, so that it scrolls in from below.
    QtMarkupPen tape(picScroll_->font());
    RenderScrollText(store_.Lines(), tape, *picScroll_, kMonitorHeight);
    music_.Shown();
}

void AboutBox::done(int result) {
    if (!unloaded_) {
        unloaded_ = true;
        aniTimer_->stop();
        scrTimer_->stop();
        music_.Unload();
    }
    QDialog::done(result);
}

void ShowAboutBox(const DialogOwner& owner, const TalmironApi& talmiron, const AppFiles& files) {
    AboutBox box(owner, talmiron, files);
    box.exec();
}

} // namespace kestravo::ui
