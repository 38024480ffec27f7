/*
 * Finds the texts that would print differently from how they are written, by filling a copy of the
 * base document with each page's values in turn. Pages are the outer loop and fields the inner
 * one, so two sets remember across pages which fields are settled, and two lists indexed by field
 * hold the texts until they are joined in field order at the end.
 */
#include "PrintFonts.h"

#include "DatePlaceholders.h"
#include "Document.h"
#include "FontCoverage.h"

#include <QHash>
#include <QSet>

QStringList PrintFonts::Warnings(const Document &base, const QList<Page> &pages,
                                 const QDateTime &moment)
{
    // A field enters fontSaid once its font is looked up, whether or not that gives a warning, but
    // letterSaid only when an undrawable letter is found; until then its text is checked on each
    // further page.
    QSet<int> fontSaid, letterSaid;
    // Asking the font database about a family costs a fontconfig match each time; a hundred
    // fields name the same two or three.
    QHash<QString, QString> standIns;
    QList<QString> fontWarning(base.FieldCount()), letterWarning(base.FieldCount());
    for (int i = 0; i < pages.size(); ++i) {
        Document document = base;
        document.Apply(pages.at(i).entries);
        for (int f = 0; f < document.FieldCount(); ++f) {
            const FieldData &field = document.Fields().at(f);
            // A barcode's bars are not letters of a font; what it cannot hold is refused
            // before this.
            if (field.Barcode.IsBarcode() || (fontSaid.contains(f) && letterSaid.contains(f)))
                continue;
            const QString text =
                DatePlaceholders::Expand(document.Value(document.ValueSlotOf(f + 1)), moment);
            // A blank text leaves the field unsettled, so a later page that fills it still has its
            // font looked up.
            if (text.trimmed().isEmpty())
                continue;
            if (!fontSaid.contains(f)) {
                fontSaid.insert(f);
                auto known = standIns.find(field.FontName);
                if (known == standIns.end())
                    known = standIns.insert(field.FontName,
                                            FontCoverage::StandInFamily(field.FontName));
                const QString standIn = known.value();
                if (!standIn.isEmpty())
                    fontWarning[f] =
                        PrintTool::tr("field “%1”: the font “%2” is not installed on this "
                                      "computer; “%3” prints instead, with other widths")
                            .arg(field.FieldName, field.FontName, standIn);
            }
            if (letterSaid.contains(f))
                continue;
            const QString letter = FontCoverage::FirstUndrawable(field, text);
            if (letter.isEmpty())
                continue;
            letterSaid.insert(f);
            const QString where = PageWhere(pages, i);
            // toUcs4 joins a surrogate pair into one code point, and the hex is padded to four
            // digits: é is shown as U+00E9, an emoji as U+1F600.
            letterWarning[f] =
                (where.isEmpty() ? QString() : where + QStringLiteral(": ")) +
                PrintTool::tr("field “%1”: no font on this computer can draw “%2” (U+%3), so "
                              "it prints as an empty box in “%4”")
                    .arg(field.FieldName, letter,
                         QString::number(letter.toUcs4().value(0), 16)
                             .toUpper()
                             .rightJustified(4, QLatin1Char('0')),
                         field.FontName);
        }
    }
    QStringList warnings;
    for (int f = 0; f < base.FieldCount(); ++f) {
        if (!fontWarning.at(f).isEmpty())
            warnings << fontWarning.at(f);
        if (!letterWarning.at(f).isEmpty())
            warnings << letterWarning.at(f);
    }
    return warnings;
}
