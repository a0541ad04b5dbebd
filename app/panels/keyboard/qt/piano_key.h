#pragma once
// One key of panKeyboard (btKey(k)): a plain coloured area with an outline. It reports mouse
// presses and releases with their button and shows the colour it is given; it knows nothing of MIDI.
#include <QColor>
#include <QWidget>
#include <functional>

namespace kestravo::ui {

class PianoKey : public QWidget {
    Q_OBJECT
public:
    using Pressed = std::function<void(int key)>;
    using Released = std::function<void(int key, bool leftButton)>;

    PianoKey(int key, QWidget* parent);
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }
    void onMouse(Pressed pressed, Released released);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int key_;
    QColor colour_;
    Pressed pressed_;
    Released released_;
};

} // namespace kestravo::ui
