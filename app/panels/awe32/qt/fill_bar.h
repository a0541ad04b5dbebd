#pragma once
// panAWEInfo: a sunken panel filled from the left to a percentage; the label on it stays readable
// over the filled part.
#include <QFrame>

namespace kestravo::ui {

class FillBar : public QFrame {
    Q_OBJECT
public:
    explicit FillBar(QWidget* parent);
    int percent() const { return percent_; }
    // 0 to 100.
    void setPercent(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
};

} // namespace kestravo::ui
