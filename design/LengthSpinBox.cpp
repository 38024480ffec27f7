#include "LengthSpinBox.h"

#include <QLocale>

LengthSpinBox::LengthSpinBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    // The spin box rounds every value to its decimals through a decimal text; seventeen
    // significant digits bring any double back unchanged, so no length of a millimetre or more
    // loses anything here.
    setDecimals(17);
}

QString LengthSpinBox::textFromValue(double value) const
{
    // What QDoubleSpinBox shows at two decimals; only the value behind it is kept in full.
    QString text = locale().toString(value, 'f', 2);
    if (!isGroupSeparatorShown())
        text.remove(locale().groupSeparator());
    return text;
}

double LengthSpinBox::valueFromText(const QString &text) const
{
    // Return, or leaving the editor, reads the shown text back; the text that shows the
    // current value stands for that value, not for its rounding.
    const QString shown = prefix() + textFromValue(value()) + suffix();
    if (text == shown || text == textFromValue(value()))
        return value();
    return QDoubleSpinBox::valueFromText(text);
}
