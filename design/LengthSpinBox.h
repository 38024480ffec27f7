#pragma once

#include <QDoubleSpinBox>

// A millimetre editor that keeps the value it is given, to the last bit of the double, and
// shows it to a hundredth of a millimetre, as a two-decimal spin box does. A stored size such as
// 210.125 mm or a length made from pixels (26.458333333333336) survives loading and saving
// unchanged; only a value the user types or steps to replaces it.
class LengthSpinBox : public QDoubleSpinBox
{
public:
    explicit LengthSpinBox(QWidget *parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
};
