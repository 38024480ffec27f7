#pragma once

#include "FieldData.h"

#include <QAbstractTableModel>

// The rows of gridField: one per record of the field list, read afresh on every refresh
// because the records carry no change notice of their own.
class FieldTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        colFieldID,
        colFieldName,
        colFontName,
        colFontSize,
        colFontBold,
        colFontItalic,
        colForeColor,
        colWordWrap,
        colLeft,
        colTop,
        colWidth,
        colHeight,
        colEditHidden,
        colDefaultValue,
        colFUW,
        ColumnCount
    };

    FieldTableModel(FieldDataList &fields, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Makes every view re-read the whole list.
    void refresh();

private:
    FieldDataList &fields_;
};
