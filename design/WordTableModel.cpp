#include "WordTableModel.h"

WordTableModel::WordTableModel(WordDataList &words, QObject *parent)
    : QAbstractTableModel(parent), words_(words)
{
}

int WordTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(words_.size());
}

int WordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WordTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= words_.size())
        return QVariant();
    const WordData &w = words_.at(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == colWordID ? QVariant(w.WordID) : QVariant(w.WordText);
    if (role == Qt::TextAlignmentRole && index.column() == colWordID)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant WordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == colWordID ? tr("No.") : tr("Word");
}

void WordTableModel::refresh()
{
    beginResetModel();
    endResetModel();
}
