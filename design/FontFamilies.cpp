/*
 * Picks the font families that may be offered. Build() asks a Catalog for its families and for the
 * kind of each face, and leaves out a family as soon as one face is a symbol face or failed.
 * InstalledCatalog answers from Qt's font database and the fonts' own tables; ItemsCore() runs
 * Build() over it once and keeps the result.
 */
#include "FontFamilies.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QSet>
#include <QtEndian>

namespace {

// Whether an sfnt 'cmap' table holds a (Windows, Symbol) subtable: the mark of a symbol font.
bool hasSymbolCmap(const QByteArray &cmap)
{
    // The header is a two-byte version and a two-byte count; a font without the table gives an
    // empty array and ends here.
    if (cmap.size() < 4)
        return false;
    const auto *data = reinterpret_cast<const uchar *>(cmap.constData());
    const int count = qFromBigEndian<quint16>(data + 2);
    for (int i = 0; i < count; ++i) {
        // Records of eight bytes follow the four-byte header, so record 2 starts at byte 20. Only
        // its first four bytes are read, and a count larger than the table holds ends the loop
        // early.
        const int at = 4 + i * 8;
        if (at + 4 > cmap.size())
            break;
        const quint16 platform = qFromBigEndian<quint16>(data + at);
        const quint16 encoding = qFromBigEndian<quint16>(data + at + 2);
        if (platform == 3 && encoding == 0)
            return true;
    }
    return false;
}

class InstalledCatalog : public FontFamilies::Catalog
{
public:
    QStringList families() const override
    {
        QStringList result;
        // Names that differ only in their foundry become one entry; the set finds repeats while
        // the list keeps the order of first appearance.
        QSet<QString> seen;
        for (const QString &listed : QFontDatabase::families()) {
            const QString family = FontFamilies::WithoutFoundry(listed);
            if (!seen.contains(family)) {
                seen.insert(family);
                result << family;
            }
        }
        return result;
    }

    QList<FontFamilies::Face> faces(const QString &family) const override
    {
        QList<FontFamilies::Face> result;
        // Qt's own symbol flag (from fontconfig) covers faces whose cmap tells nothing, such
        // as Type 1 faces or symbol fonts mapped to Unicode.
        const bool familySymbol =
            QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
        for (const QString &style : QFontDatabase::styles(family)) {
            // The size is only needed to obtain a font; the cmap table does not depend on it.
            const QRawFont raw = QRawFont::fromFont(QFontDatabase::font(family, style, 12));
            if (!raw.isValid()) {
                // A style without a usable font counts as absent, not failed, so it does not cost
                // the family its place.
                result << FontFamilies::Face::Absent;
                continue;
            }
            const QByteArray cmap = raw.fontTable("cmap");
            const bool symbol = familySymbol || hasSymbolCmap(cmap);
            result << (symbol ? FontFamilies::Face::Symbol : FontFamilies::Face::Ordinary);
        }
        return result;
    }
};

} // namespace

QString FontFamilies::WithoutFoundry(const QString &family)
{
    // The position must be above 0, so a name is never cut down to nothing.
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    if (open > 0 && family.endsWith(QLatin1Char(']')))
        return family.left(open);
    return family;
}

const FontFamilies::Catalog &FontFamilies::Installed()
{
    static const InstalledCatalog catalog;
    return catalog;
}

bool FontFamilies::IsValidFamily(const QString &family, const Catalog &catalog)
{
    // A family with no faces, or with absent ones only, passes.
    for (Face face : catalog.faces(family)) {
        if (face == Face::Failed || face == Face::Symbol)
            return false;
    }
    return true;
}

bool FontFamilies::IsValidFamily(const QString &family)
{
    return IsValidFamily(family, Installed());
}

QStringList FontFamilies::Build(const Catalog &catalog)
{
    QStringList result;
    for (const QString &family : catalog.families()) {
        if (IsValidFamily(family, catalog))
            result << family;
    }
    return result;
}

const QStringList &FontFamilies::ItemsCore()
{
    static const QStringList cache = Build(Installed());
    return cache;
}
