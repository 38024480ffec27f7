#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// The status bar's zoom: a slider whose value is the zoom factor and the factor as percent text.
class ZoomControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr double Minimum = 0.10;
    static constexpr double Maximum = 4.00;
    // The slider moves in hundredths of the factor, i.e. in whole percent.
    static constexpr int StepsPerUnit = 100;
    // What the slider shows when the main window has loaded.
    static constexpr double InitialValue = 1.0;

    explicit ZoomControl(QWidget *parent = nullptr);

    // The zoom one step in (direction > 0) or out from z, on the usual ladder of factors
    // (..., 50 %, 67 %, 75 %, 100 %, 125 %, ...), within Minimum..Maximum.
    static double NextStep(double z, int direction);

    double value() const;
    // Values outside Minimum..Maximum are clamped; others are rounded to whole percent.
    void setValue(double value);

    QSlider *slider() const { return bScaleSlider; }
    QLabel *percentLabel() const { return bZoomPercent; }

Q_SIGNALS:
    void valueChanged(double value);

private:
    static int toSteps(double value);
    QSlider *bScaleSlider = nullptr;
    QLabel *bZoomPercent = nullptr;
};
