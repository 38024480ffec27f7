#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// The zoom factor as the status bar shows it ("150%") and back, in the user's locale.
class StatusBarZoomPercentConverter
{
public:
    // A floating-point factor becomes its whole percent; anything else becomes a neutral dash.
    static QString Convert(const QVariant &value);
    // "150%" gives 1.5 and a bare number is taken as the factor itself ("1.5" gives 1.5). Text that
    // is not a positive, finite number gives no value, so the zoom keeps what it has.
    static std::optional<double> ConvertBack(const QString &text);
};
