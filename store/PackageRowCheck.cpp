/*
 * Decides whether a package's template and field rows may be imported, by asking SQLite for the
 * storage class and the length or number of each column rather than for its text. Two tables list
 * the columns with the kind of value each must hold; the query is built from the same table that
 * later drives the loop over its result, so both agree on the order. Every cell goes through one
 * check, which throws StoreError at the first value that does not fit. Fields also have their
 * numbers checked for range and repeats.
 */
#include "PackageRowCheck.h"

#include "RecordLimits.h"
#include "StoreError.h"
#include "StoreQuery.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <climits>
#include <cmath>
#include <span>

using namespace StoreQuery;

namespace PackageRowCheck {

namespace {

QString tr(const char *text)
{
    // The context is given by hand, as these are free functions with no class to supply one.
    return QCoreApplication::translate("PackageRowCheck", text);
}

// Decides both what the query fetches, length or number, and which limits apply to it.
enum class Kind {
    Whole,    // 32-bit integer
    Text,     // RecordLimits::TextWidth characters
    Color,    // RecordLimits::ColorWidth characters
    Size,     // millimetres, 0 to LargestLength
    Position, // millimetres, -LargestLength to LargestLength
    Spacing,  // any finite number
    FontSize, // SmallestFontSize to LargestFontSize
};

// The name goes into the SQL as well as into the messages, so it has to be the column's exact name
// in the package.
struct Column
{
    const char *name;
    Kind kind;
};

// A column's place i here fixes its place in the result: storage class at 2 * i, length or number
// at 2 * i + 1.
const Column kTemplateColumns[] = {{"DocumentName", Kind::Text},
                                   {"Width", Kind::Size},
                                   {"Height", Kind::Size},
                                   {"TemplatePictureFile", Kind::Text}};

// FieldID first: the other columns' messages name the field by it.
const Column kFieldColumns[] = {
    {"FieldID", Kind::Whole},     {"FieldName", Kind::Text},     {"Left", Kind::Position},
    {"Top", Kind::Position},      {"Width", Kind::Size},         {"Height", Kind::Size},
    {"WordWrap", Kind::Whole},    {"RowSpacing", Kind::Spacing}, {"WordSpacing", Kind::Spacing},
    {"DefaultValue", Kind::Text}, {"EditHidden", Kind::Whole},   {"FUWID", Kind::Whole},
    {"FontName", Kind::Text},     {"FontSize", Kind::FontSize},  {"FontItalic", Kind::Whole},
    {"FontBold", Kind::Whole},    {"ForeColor", Kind::Color},    {"BondFieldID", Kind::Whole}};

bool isText(Kind kind)
{
    return kind == Kind::Text || kind == Kind::Color;
}

// Two result columns per checked column: its storage class, and for texts their length in
// characters (never the text itself, which may be megabytes), for numbers their value.
QString selectFor(std::span<const Column> columns, const char *table, const char *order)
{
    QStringList parts;
    for (const Column &column : columns) {
        // Quoted because a name such as Left is also an SQL keyword.
        const QString quoted = QStringLiteral("\"%1\"").arg(QLatin1String(column.name));
        parts << QStringLiteral("typeof(%1)").arg(quoted);
        if (isText(column.kind))
            parts << QStringLiteral("length(%1)").arg(quoted);
        else
            parts << QStringLiteral("CASE WHEN typeof(%1) IN ('integer', 'real') THEN %1 END")
                         .arg(quoted);
    }
    // order is appended directly after the 0, so it is either empty or begins with a space.
    return QStringLiteral("SELECT %1 FROM \"%2\" WHERE DocumentID = 0%3")
        .arg(parts.join(QStringLiteral(", ")), QLatin1String(table), QLatin1String(order));
}

QString number(double value)
{
    // Ten significant digits write 2147483648 in full, without an exponent.
    return QString::number(value, 'g', 10);
}

// Throws the reason `where` (which names the column and the row) cannot hold this value.
void checkValue(const Column &column, const QString &where, const QString &type,
                const QVariant &value)
{
    // Comes first because the second result column is NULL too in this case and would read as 0
    // below.
    if (type == QLatin1String("null"))
        throw StoreError(tr("%1 is empty (NULL), and a value is needed").arg(where));
    if (isText(column.kind)) {
        if (type == QLatin1String("blob"))
            throw StoreError(tr("%1 holds binary data where a text belongs").arg(where));
        const int width =
            column.kind == Kind::Color ? RecordLimits::ColorWidth : RecordLimits::TextWidth;
        // For a text column value is the length, not the content. A number stored there passes by
        // the length of its written form: 12.5 counts as 4.
        const qlonglong length = value.toLongLong();
        if (length > width)
            throw StoreError(tr("%1 holds a text of %2 characters; at most %3 fit")
                                 .arg(where)
                                 .arg(length)
                                 .arg(width));
        return;
    }
    if (type == QLatin1String("text"))
        throw StoreError(tr("%1 holds text where a number belongs").arg(where));
    if (type == QLatin1String("blob"))
        throw StoreError(tr("%1 holds binary data where a number belongs").arg(where));

    const double x = value.toDouble();
    if (column.kind == Kind::Whole) {
        const bool real = type == QLatin1String("real");
        // 3.0 passes and 3.5 does not. Infinity equals its own trunc, hence the separate test for
        // finiteness.
        if (real && (!std::isfinite(x) || x != std::trunc(x)))
            throw StoreError(tr("%1 holds %2 where a whole number belongs").arg(where, number(x)));
        // Integers are compared in 64 bits, so 2147483648 is refused here instead of being cut
        // down to an int.
        const bool inRange = real ? x >= INT_MIN && x <= INT_MAX
                                  : value.toLongLong() >= INT_MIN && value.toLongLong() <= INT_MAX;
        if (!inRange)
            throw StoreError(tr("%1 holds %2, outside the whole numbers from %3 to %4")
                                 .arg(where, real ? number(x) : value.toString())
                                 .arg(INT_MIN)
                                 .arg(INT_MAX));
        return;
    }
    // For Spacing this is the last test; the switch below adds limits for the other kinds only.
    if (!std::isfinite(x))
        throw StoreError(tr("%1 holds %2, which is not a finite number").arg(where, number(x)));
    const double far = RecordLimits::LargestLength;
    switch (column.kind) {
    case Kind::Size:
        if (x < 0)
            throw StoreError(tr("%1 holds the negative size %2 mm").arg(where, number(x)));
        if (x > far)
            throw StoreError(tr("%1 holds %2 mm, more than the %3 mm a form or field may measure")
                                 .arg(where, number(x), number(far)));
        break;
    case Kind::Position:
        if (std::fabs(x) > far)
            throw StoreError(tr("%1 holds %2 mm, farther off than the %3 mm a field may be placed")
                                 .arg(where, number(x), number(far)));
        break;
    case Kind::FontSize:
        if (x < RecordLimits::SmallestFontSize || x > RecordLimits::LargestFontSize)
            throw StoreError(tr("%1 holds the font size %2; sizes from %3 to %4 can be drawn")
                                 .arg(where, number(x), number(RecordLimits::SmallestFontSize),
                                      number(RecordLimits::LargestFontSize)));
        break;
    default:
        break;
    }
}

} // namespace

void CheckTemplate(const QSqlDatabase &package)
{
    QSqlQuery rows = Run(package, selectFor(kTemplateColumns, "Template", ""), {});
    while (Next(rows)) {
        for (int i = 0; i < int(std::size(kTemplateColumns)); ++i) {
            const Column &column = kTemplateColumns[i];
            // Width, at i = 1, has its storage class in result column 2 and its number in 3.
            checkValue(column, tr("the template's column \"%1\"").arg(QLatin1String(column.name)),
                       rows.value(2 * i).toString(), rows.value(2 * i + 1));
        }
    }
}

void CheckFields(const QSqlDatabase &package, int maxFields)
{
    QSqlQuery rows = Run(package, selectFor(kFieldColumns, "Field", " ORDER BY FieldID"), {});
    QSet<int> seen;
    while (Next(rows)) {
        const Column &id = kFieldColumns[0];
        // Has to precede toInt, which would turn a text or NULL into some number; after it the
        // conversion is exact.
        checkValue(id, tr("the column \"%1\" of a field").arg(QLatin1String(id.name)),
                   rows.value(0).toString(), rows.value(1));
        const int fieldID = rows.value(1).toInt();
        if (fieldID < 1 || fieldID > maxFields)
            throw StoreError(
                tr("it holds a field numbered %1, outside 1 to %2").arg(fieldID).arg(maxFields));
        // Compared as int, so 3 and 3.0 are the same field.
        if (seen.contains(fieldID))
            throw StoreError(tr("it holds field %1 twice").arg(fieldID));
        seen.insert(fieldID);
        // Starts at 1, FieldID having been checked above; from here the messages can name the
        // field by its number.
        for (int i = 1; i < int(std::size(kFieldColumns)); ++i) {
            const Column &column = kFieldColumns[i];
            checkValue(
                column,
                tr("the column \"%1\" of field %2").arg(QLatin1String(column.name)).arg(fieldID),
                rows.value(2 * i).toString(), rows.value(2 * i + 1));
        }
    }
}

} // namespace PackageRowCheck
