#include "SafeFontFamilyConverter.h"

#include <stdexcept>

const QFont &SafeFontFamilyConverter::Fallback()
{
    static const QFont fallback;
    return fallback;
}

QVariant SafeFontFamilyConverter::Convert(const QVariant &value, QMetaType targetType)
{
    const bool absent = !value.isValid() || value.isNull() ||
                        (value.metaType().id() == QMetaType::QString && value.toString().isNull());
    const QVariant source = absent ? QVariant(Fallback()) : value;
    if (source.metaType() == targetType)
        return source;
    if (targetType.id() == QMetaType::QFont && source.metaType().id() == QMetaType::QString) {
        QFont font;
        font.setFamilies({source.toString()});
        return font;
    }
    if (targetType.id() == QMetaType::QString && source.metaType().id() == QMetaType::QFont) {
        const QFont font = source.value<QFont>();
        // The fallback names no family; its text is the empty name, not the platform's choice.
        return font.resolveMask() & QFont::FamiliesResolved ? font.families().value(0)
                                                            : QString(QLatin1String(""));
    }
    QVariant converted = source;
    if (!converted.convert(targetType))
        return QVariant(targetType); // a default of the asked type, never an invalid value
    return converted;
}

QVariant SafeFontFamilyConverter::ConvertBack(const QVariant &, QMetaType)
{
    throw std::logic_error("SafeFontFamilyConverter converts one way only");
}

QFont SafeFontFamilyConverter::FontFor(const QString &family)
{
    return Convert(family.isNull() ? QVariant() : QVariant(family), QMetaType::fromType<QFont>())
        .value<QFont>();
}
