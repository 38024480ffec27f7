#pragma once

#include <QFont>
#include <QMetaType>
#include <QVariant>

// Turns a font family value (a QFont or a family name) into what a display of that family asks
// for, and never hands on an absent family: an absent value becomes the unnamed fallback font,
// which leaves the choice of the actual font to the platform's default.
class SafeFontFamilyConverter
{
public:
    // A font that names no family of its own; made once.
    static const QFont &Fallback();

    // value may be a QFont or a QString family name; an invalid or null value stands for the
    // fallback. A value of targetType comes back unchanged; otherwise a font becomes its family
    // name and a name the font of that family.
    static QVariant Convert(const QVariant &value, QMetaType targetType);
    // One-way only: always throws std::logic_error.
    [[noreturn]] static QVariant ConvertBack(const QVariant &value, QMetaType targetType);

    // The font in which the family name is shown in a font list.
    static QFont FontFor(const QString &family);
};
