#include "FontCoverage.h"

#include "FieldTextRule.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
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
    // printing it. A letter the field's own font has is drawn by it, which its character map
    // answers at once; only the others need a layout to learn whether a font standing in for
    // it has them.
    struct Face
    {
        QFont font;
        QHash<uint, bool> known;
    };
    thread_local QHash<QString, Face> faces;
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(field.FontName, QString::number(field.FontBold),
                                 QString::number(field.FontItalic));
    auto face = faces.find(key);
    if (face == faces.end())
        face = faces.insert(key, Face{FieldTextRule::FontOf(field), {}});
    const QFontMetrics metrics(face->font);
    const QList<uint> letters = text.toUcs4();
    for (const uint c : letters) {
        // Spaces and line breaks draw nothing.
        if (QChar::isSpace(c) || !QChar::isPrint(c))
            continue;
        auto it = face->known.find(c);
        if (it == face->known.end())
            it = face->known.insert(c, metrics.inFontUcs4(c) ||
                                           drawsEverything(field, QString::fromUcs4(&c, 1)));
        if (!it.value())
            return QString::fromUcs4(&c, 1);
    }
    return QString();
}
