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
        colBarcode, // beside the name: a barcode field is told apart at a glance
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
    // Makes every view re-read one row.
    void refreshRow(int row);
    // The row whose field the editors have changed without applying; -1 for none. That row
    // says so, so the user sees which field the changes are meant for.
    void setPendingRow(int row);
    int pendingRow() const { return pendingRow_; }

    // A font size as the list and the editor show it: pixels of 1/96 inch, and the points
    // they make ("16 px (12 pt)").
    static QString SizeText(double pixels);
    static QString PointsText(double pixels);
    // A stored colour as the colour editor shows it.
    static QString ColorDisplayText(const QString &stored);

private:
    FieldDataList &fields_;
    int pendingRow_ = -1;
};
