/*
 * Translates between a zoom factor and its percent text, using the default QLocale both ways so
 * that digits, decimal sign and percent sign agree.
 */
#include "StatusBarZoomPercentConverter.h"

#include <QLocale>
#include <cmath>

QString StatusBarZoomPercentConverter::Convert(const QVariant &value)
{
    const int type = value.metaType().id();
    if (type != QMetaType::Double && type != QMetaType::Float)
        return QStringLiteral("\u2014");
    const double factor = value.toDouble();
    if (!std::isfinite(factor))
        return QStringLiteral("\u2014");
    const QLocale locale;
    return locale.toString(factor * 100.0, 'f', 0) + locale.percent();
}

std::optional<double> StatusBarZoomPercentConverter::ConvertBack(const QString &text)
{
    const QLocale locale;
    QString number = text.trimmed();
    const QString percent = locale.percent();
    bool isPercent = false;
    // The percent sign may stand at either end, as some locales write it first: "150%" and "%150"
    // both leave 150.
    if (number.endsWith(percent)) {
        number.chop(percent.size());
        isPercent = true;
    } else if (number.startsWith(percent)) {
        number.remove(0, percent.size());
        isPercent = true;
    }
    bool ok = false;
    double factor = locale.toDouble(number.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    if (isPercent)
        factor /= 100.0;
    // Tested after the division, so "0%" and "-50%" are refused just like a bare 0 or -0.5.
    if (!std::isfinite(factor) || factor <= 0.0)
        return std::nullopt;
    return factor;
}
