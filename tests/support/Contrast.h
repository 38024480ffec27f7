#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

// The contrast ratio of the web's accessibility guidelines: 1 (none) to 21 (black on white).
// Text wants 4.5 and more; the edges of controls and the parts of icons 3.
namespace Contrast {

inline double luminance(const QColor &colour)
{
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

inline double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Contrast
