/*
 * Keeps the zoom as the integer position of a slider and shows it as percent text beside it. The
 * slider is the only place the factor is held: value() divides its position by StepsPerUnit, and
 * setValue() writes to it. Whether the user or the program moves the slider, its change signal
 * refreshes the text and then emits the control's own valueChanged.
 */
#include "ZoomControl.h"

#include "StatusBarZoomPercentConverter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <iterator>

ZoomControl::ZoomControl(QWidget *parent) : QWidget(parent)
{
    bScaleSlider = new QSlider(Qt::Horizontal, this);
    bScaleSlider->setObjectName(QStringLiteral("bScaleSlider"));
    bScaleSlider->setRange(toSteps(Minimum), toSteps(Maximum));
    bScaleSlider->setSingleStep(1);
    bScaleSlider->setPageStep(10);
    bScaleSlider->setValue(toSteps(InitialValue));
    bScaleSlider->setFixedWidth(160);
    bScaleSlider->setToolTip(tr(
        "Zoom (Ctrl+mouse wheel over the preview, Ctrl++ and Ctrl+- anywhere, Ctrl+0 for 100 %)"));

    bZoomPercent = new QLabel(this);
    bZoomPercent->setObjectName(QStringLiteral("bZoomPercent"));
    bZoomPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the widest text, so the bar does not shift while the slider moves.
    bZoomPercent->setMinimumWidth(bZoomPercent->fontMetrics().horizontalAdvance(
                                      StatusBarZoomPercentConverter::Convert(Maximum)) +
                                  8);
    bZoomPercent->setText(StatusBarZoomPercentConverter::Convert(value()));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bScaleSlider);
    layout->addWidget(bZoomPercent);

    // Connected after the initial position is set, so construction emits nothing and the label
    // gets its first text directly. QSlider signals only real changes, so setting a zoom that
    // rounds to the current percent emits nothing either.
    connect(bScaleSlider, &QSlider::valueChanged, this, [this] {
        const double zoom = value();
        bZoomPercent->setText(StatusBarZoomPercentConverter::Convert(zoom));
        Q_EMIT valueChanged(zoom);
    });
}

double ZoomControl::value() const
{
    return bScaleSlider->value() / double(StepsPerUnit);
}

void ZoomControl::setValue(double value)
{
    // std::clamp would let NaN through to the rounding. Infinities are ignored here too, not
    // clamped to an end.
    if (!std::isfinite(value))
        return;
    bScaleSlider->setValue(toSteps(std::clamp(value, Minimum, Maximum)));
}

double ZoomControl::NextStep(double z, int direction)
{
    static constexpr int Ladder[] = {10,  15,  20,  25,  33,  50,  67, 75,
                                     100, 125, 150, 200, 250, 300, 400};
    const double percent = z * 100.0;
    if (direction > 0) {
        for (int step : Ladder) {
            // The half percent keeps a factor that sits on a rung, give or take rounding error,
            // from yielding that same rung. From 1.10 the next rung in is 1.25; from 1.00 it is
            // also 1.25.
            if (step > percent + 0.5)
                return step / 100.0;
        }
        return Maximum;
    }
    for (auto it = std::rbegin(Ladder); it != std::rend(Ladder); ++it) {
        if (*it < percent - 0.5)
            return *it / 100.0;
    }
    return Minimum;
}

int ZoomControl::toSteps(double value)
{
    // Rounding matters because 0.29 * 100 is slightly below 29 in floating point and truncation
    // would give 28.
    return int(std::lround(value * StepsPerUnit));
}
