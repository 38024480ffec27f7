#pragma once

#include "WordData.h"

#include <QAbstractTableModel>

// The rows of gridWord: one per word of the word list, read afresh on every refresh.
class WordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colWordID, colWordText, ColumnCount };

    WordTableModel(WordDataList &words, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void refresh();

private:
    WordDataList &words_;
};
