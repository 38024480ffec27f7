#include "FieldTableModel.h"

#include "FieldTextRule.h"

#include <QLocale>

FieldTableModel::FieldTableModel(FieldDataList &fields, QObject *parent)
    : QAbstractTableModel(parent), fields_(fields)
{
}

int FieldTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

int FieldTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FieldTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= fields_.size())
        return QVariant();
    const FieldData &f = fields_.at(index.row());
    const QLocale locale;
    auto millimetres = [&](double value) { return locale.toString(value, 'f', 2); };
    auto check = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };

    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case colFieldID:
            return f.FieldID;
        case colFieldName:
            return f.FieldName;
        case colFontName:
            return f.FontName;
        case colFontSize:
            return locale.toString(f.FontSize, 'g', QLocale::FloatingPointShortest);
        case colForeColor:
            return f.ForeColor;
        case colLeft:
            return millimetres(f.Left);
        case colTop:
            return millimetres(f.Top);
        case colWidth:
            return millimetres(f.Width);
        case colHeight:
            return millimetres(f.Height);
        case colDefaultValue:
            return f.DefaultValue;
        case colFUW:
            return f.FUWName;
        default:
            return QVariant();
        }
    case Qt::CheckStateRole:
        switch (index.column()) {
        case colFontBold:
            return check(f.FontBold);
        case colFontItalic:
            return check(f.FontItalic);
        case colWordWrap:
            return check(f.WordWrap);
        case colEditHidden:
            return check(f.EditHidden);
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        if (index.column() == colForeColor)
            return FieldTextRule::ParseColor(f.ForeColor);
        return QVariant();
    case Qt::TextAlignmentRole:
        switch (index.column()) {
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
    default:
        return QVariant();
    }
}

void FieldTableModel::refresh()
{
    beginResetModel();
    endResetModel();
}
