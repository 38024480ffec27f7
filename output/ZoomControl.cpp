#include "ZoomControl.h"

#include "StatusBarZoomPercentConverter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

ZoomControl::ZoomControl(QWidget *parent) : QWidget(parent)
{
    bScaleSlider = new QSlider(Qt::Horizontal, this);
    bScaleSlider->setObjectName(QStringLiteral("bScaleSlider"));
    bScaleSlider->setRange(toSteps(Minimum), toSteps(Maximum));
    bScaleSlider->setSingleStep(1);
    bScaleSlider->setPageStep(10);
    bScaleSlider->setValue(toSteps(InitialValue));
    bScaleSlider->setFixedWidth(160);
    bScaleSlider->setToolTip(tr("Zoom (Ctrl+mouse wheel over the preview)"));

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
    if (!std::isfinite(value))
        return;
    bScaleSlider->setValue(toSteps(std::clamp(value, Minimum, Maximum)));
}

int ZoomControl::toSteps(double value)
{
    return int(std::lround(value * StepsPerUnit));
}
