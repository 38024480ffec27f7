#pragma once

#include "PrinterProfile.h"

#include <QDialog>
#include <QSizeF>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

// Takes what the user read on a calibration sheet (the deviations at the top-left and the
// bottom-right crosshair, in millimetres) and shows the corrections they give. OK keeps them
// for the printer the sheet went to; Cancel keeps what was there.
class frmCalibration : public QDialog
{
    Q_OBJECT
public:
    // printedWith: the corrections the sheet was printed with (its Printer names the printer
    // the result is kept for); pageSize: the sheet's page in page pixels.
    frmCalibration(const PrinterProfile &printedWith, const QSizeF &pageSize,
                   QWidget *parent = nullptr);

    QDoubleSpinBox *sptTopLeftX = nullptr;
    QDoubleSpinBox *sptTopLeftY = nullptr;
    QDoubleSpinBox *sptBottomRightX = nullptr;
    QDoubleSpinBox *sptBottomRightY = nullptr;
    QLabel *lblResult = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The corrections the readings give.
    PrinterProfile Result() const;

    // Readings beyond this are no printer's error but a misread scale.
    static constexpr double ReadingLimitMM = 30.0;

public Q_SLOTS:
    void OnCalibrationOK();

private:
    void showResult();
    QDoubleSpinBox *makeSpin(const QString &name);

    PrinterProfile printedWith_;
    QSizeF pageSize_;
};
