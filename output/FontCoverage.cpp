#include "FontCoverage.h"

#include "FieldTextRule.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>

namespace {

// Glyph 0 is the font's "no such letter" box: what the layout falls back to when neither
// the font nor any font that stands in for it has the letter.
bool drawsEverything(const FieldData &field, const QString &text)
{
    const auto layout = FieldTextRule::LayOut(field, text);
    const QList<QGlyphRun> runs = layout->glyphRuns();
    return std::none_of(runs.cbegin(), runs.cend(), [](const QGlyphRun &run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return glyphs.contains(0u);
    });
}

} // namespace

QString FontCoverage::StandInFamily(const QString &family)
{
    if (family.trimmed().isEmpty() || QFontDatabase::hasFamily(family))
        return QString();
    FieldData field;
    field.FontName = family;
    return QFontInfo(FieldTextRule::FontOf(field)).family();
}

QString FontCoverage::FirstUndrawable(const FieldData &field, const QString &value)
{
    // Line breaks as the layout of the print has them.
    QString text = value;
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    if (text.isEmpty() || drawsEverything(field, text))
        return QString();
    // Letter by letter only for a text that has a box somewhere, which is rare.
    const QList<uint> letters = text.toUcs4();
    for (const uint c : letters) {
        if (QChar::isSpace(c) || !QChar::isPrint(c))
            continue;
        const QString letter = QString::fromUcs4(&c, 1);
        if (!drawsEverything(field, letter))
            return letter;
    }
    return QString();
}
