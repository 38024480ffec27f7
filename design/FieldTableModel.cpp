/*
 * Shows the field list, which lives elsewhere, as a read-only table. The model holds a reference
 * and no copy, so data() reads the records at the moment a view asks, and a change made to the
 * list reaches the views only after refresh() or refreshRow(). The one state kept here is the
 * pending row, which data() turns into a pencil, italic text and a tooltip. The static text
 * helpers give sizes and colours the same wording in the list as elsewhere.
 */
#include "FieldTableModel.h"

#include "ColorButton.h"
#include "FieldTextRule.h"

#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

namespace {

// The colour as a small square with a grey edge. A plain square vanishes wherever the colour
// is close to the list's own background: near-black text in the dark theme, white in the
// light ones. Mid grey stands out from both.
QIcon colourSwatch(const QColor &colour)
{
    // A one-pixel pen draws the outline of a 13 x 13 rectangle over pixels 0 to 13, so the edge
    // just fills the 14 x 14 picture.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(colour);
    painter.drawRect(0, 0, 13, 13);
    // Painting has to finish before the pixmap is handed on, since the painter would otherwise
    // still be active on it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// The list must outlive the model, because only the reference is stored.
FieldTableModel::FieldTableModel(FieldDataList &fields, QObject *parent)
    : QAbstractTableModel(parent), fields_(fields)
{
}

int FieldTableModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent gives 0; otherwise a view that walks the
    // model as a tree would find the whole list again under each cell.
    return parent.isValid() ? 0 : int(fields_.size());
}

int FieldTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FieldTableModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the list as it is now, because a view may still hold an index
    // from before records were removed. An unknown column needs no check: it falls through to the
    // defaults below.
    if (!index.isValid() || index.row() >= fields_.size())
        return QVariant();
    const FieldData &f = fields_.at(index.row());
    const QLocale locale;
    auto millimetres = [&](double value) { return locale.toString(value, 'f', 2); };
    // The switches show as a tick or nothing: a check box drawn in a read-only list looks
    // like a control, and in the dark theme an empty one looks like a filled square.
    auto check = [](bool on) { return on ? QStringLiteral("\u2714") : QString(); };

    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case colFieldID:
            return f.FieldID;
        case colFieldName:
            // A pencil after the name: the editors hold changes for this field.
            return index.row() == pendingRow_ ? f.FieldName + QStringLiteral(" \u270E")
                                              : f.FieldName;
        case colFontName:
            return f.FontName;
        case colFontSize:
            return SizeText(f.FontSize);
        case colForeColor:
            return ColorDisplayText(f.ForeColor);
        case colLeft:
            return millimetres(f.Left);
        case colTop:
            return millimetres(f.Top);
        case colWidth:
            return millimetres(f.Width);
        case colHeight:
            return millimetres(f.Height);
        case colFontBold:
            return check(f.FontBold);
        case colFontItalic:
            return check(f.FontItalic);
        case colWordWrap:
            return check(f.WordWrap);
        case colEditHidden:
            return check(f.EditHidden);
        case colDefaultValue:
            return f.DefaultValue;
        case colFUW:
            return f.FUWName;
        case colBarcode:
            return BarcodeKinds::DisplayName(f.Barcode.Kind);
        default:
            return QVariant();
        }
    // A tick or an empty cell says little to a screen reader, so the switch columns are put into
    // words. The other columns return nothing here, and their display text is used instead.
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case colFontBold:
            return f.FontBold ? tr("Bold") : tr("Not bold");
        case colFontItalic:
            return f.FontItalic ? tr("Italic") : tr("Not italic");
        case colWordWrap:
            return f.WordWrap ? tr("Wraps") : tr("Does not wrap");
        case colEditHidden:
            return f.EditHidden ? tr("Hidden") : tr("Shown");
        default:
            return QVariant();
        }
    // The display text of these columns is a tick or an empty string, so the bool is handed out
    // under a role of its own.
    case Qt::UserRole: // the switch itself, for whoever reads the list

        switch (index.column()) {
        case colFontBold:
            return f.FontBold;
        case colFontItalic:
            return f.FontItalic;
        case colWordWrap:
            return f.WordWrap;
        case colEditHidden:
            return f.EditHidden;
        default:
            return QVariant();
        }
    case Qt::FontRole:
        if (index.row() == pendingRow_) {
            QFont font;
            // Only italic is set on the font; the standard delegate takes the family, size and the
            // rest from the view's own font.
            font.setItalic(true);
            return font;
        }
        return QVariant();
    case Qt::ToolTipRole:
        // The pending notice comes first, so on that row it also replaces the hint of the size
        // column.
        if (index.row() == pendingRow_)
            return tr("The editors below hold changes to this field that are not applied yet.");
        if (index.column() == colFontSize)
            return tr("Em size in pixels of 1/96 inch");
        return QVariant();
    case Qt::DecorationRole:
        if (index.column() == colForeColor)
            return colourSwatch(FieldTextRule::ParseColor(f.ForeColor));
        return QVariant();
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case colFontBold:
        case colFontItalic:
        case colWordWrap:
        case colEditHidden:
            // The alignment goes out as a plain int, the form item delegates read.
            return int(Qt::AlignCenter);
        case colFieldID:
        case colFontSize:
        case colLeft:
        case colTop:
        case colWidth:
        case colHeight:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QVariant FieldTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers come from the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colFieldID:
        return tr("No.");
    case colFieldName:
        return tr("Name");
    case colFontName:
        return tr("Font");
    case colFontSize:
        return tr("Size");
    case colFontBold:
        return tr("Bold");
    case colFontItalic:
        return tr("Italic");
    case colForeColor:
        return tr("Colour");
    case colWordWrap:
        return tr("Wrap");
    case colLeft:
        return tr("Left");
    case colTop:
        return tr("Top");
    case colWidth:
        return tr("Width");
    case colHeight:
        return tr("Height");
    case colEditHidden:
        return tr("Hidden");
    case colDefaultValue:
        return tr("Default value");
    case colFUW:
        return tr("Word list");
    case colBarcode:
        return tr("Barcode");
    default:
        return QVariant();
    }
}

void FieldTableModel::refresh()
{
    // The list has already been changed by the caller, so nothing stands between the two calls. A
    // reset makes views drop their selection and current cell, so a caller that wants to keep them
    // has to restore them afterwards. pendingRow_ is a plain row number and keeps its value across
    // the reset.
    beginResetModel();
    endResetModel();
}

void FieldTableModel::refreshRow(int row)
{
    // A row outside the list is passed over silently; setPendingRow() relies on this for -1. The
    // signal names no roles, so text, font, tooltip and icon are all read again.
    if (row >= 0 && row < fields_.size())
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void FieldTableModel::setPendingRow(int row)
{
    if (row == pendingRow_)
        return;
    const int was = pendingRow_;
    // The new value is stored before the signals go out, because views may call data() while
    // handling them. Both rows are refreshed: going from 2 to 5, row 2 loses its mark and row 5
    // gains it.
    pendingRow_ = row;
    refreshRow(was);
    refreshRow(row);
}

// Four significant digits are kept: 15 pixels give 11.25, and 12.345 pixels give 9.259 instead of
// 9.25875.
QString FieldTableModel::PointsText(double pixels)
{
    // A point is 1/72 inch, a pixel here 1/96 inch.
    return QLocale().toString(pixels * 72.0 / 96.0, 'g', 4);
}

QString FieldTableModel::SizeText(double pixels)
{
    // The pixel figure is the shortest text that reads back as the same double, while the points
    // are rounded; only the first is exact.
    return tr("%1 px (%2 pt)")
        .arg(QLocale().toString(pixels, 'g', QLocale::FloatingPointShortest), PointsText(pixels));
}

QString FieldTableModel::ColorDisplayText(const QString &stored)
{
    // The text is made from the same parsed colour as the swatch in data(), so the two agree.
    return ColorButton::DisplayText(FieldTextRule::ParseColor(stored));
}
