#include "FontCoverage.h"

#include "FieldTextRule.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>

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

QString FontCoverage::FirstUndrawable(const FieldData &field, const QString &text)
{
    // Whether each letter can be drawn, per face: a table of a thousand rows holds the same
    // few letters over and over, and laying out each value again would cost as much as
    // printing it.
    thread_local QHash<QString, QHash<uint, bool>> drawable;
    QHash<uint, bool> &known = drawable[QStringLiteral("%1/%2/%3")
                                            .arg(field.FontName, QString::number(field.FontBold),
                                                 QString::number(field.FontItalic))];
    const QList<uint> letters = text.toUcs4();
    for (const uint c : letters) {
        // Spaces and line breaks draw nothing.
        if (QChar::isSpace(c) || !QChar::isPrint(c))
            continue;
        auto it = known.find(c);
        if (it == known.end())
            it = known.insert(c, drawsEverything(field, QString::fromUcs4(&c, 1)));
        if (!it.value())
            return QString::fromUcs4(&c, 1);
    }
    return QString();
}
