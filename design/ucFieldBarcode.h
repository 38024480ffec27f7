#pragma once

#include "FieldData.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;

// The field editor's barcode controls: whether the field prints as a barcode and in which
// symbology, the human-readable line of linear codes, the error-correction level of the 2-D
// codes that have one, and the field whose value the barcode prints. Like the other editors it
// changes nothing until the field editor applies it.
class ucFieldBarcode : public QGroupBox
{
    Q_OBJECT
public:
    explicit ucFieldBarcode(QWidget *parent = nullptr);

    // Shows barcode of the field numbered ownFieldID; the value sources offered are the other
    // fields of fields.
    void load(const FieldBarcode &barcode, const FieldDataList &fields, int ownFieldID);
    // What the controls show.
    FieldBarcode value() const;
    // Whether the controls show something else than what load gave them.
    bool isEdited() const { return value() != loaded_; }

    // The error-correction levels of kind as the user knows them (none for kinds without).
    static QStringList LevelNames(BarcodeKind kind);

Q_SIGNALS:
    void edited();

private:
    void updateControls();
    void fillLevels(BarcodeKind kind, int level);

    QComboBox *cmbBarcodeKind_;
    QCheckBox *chkBarcodeText_;
    QLabel *levelLabel_;
    QComboBox *cmbErrorCorrection_;
    QComboBox *cmbValueSource_;
    FieldBarcode loaded_;
    bool loading_ = false;
};
