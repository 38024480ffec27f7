#pragma once

#include "Printing.h"

#include <QCoreApplication>
#include <QSizeF>
#include <QString>

class QWidget;
class Document;

// The printing commands of the window beyond Print itself: the calibration sheet with the
// dialog that follows it, and what a document print adds (its paper, its fields, the faint
// scan of a test print).
class PrintCommands
{
    Q_DECLARE_TR_FUNCTIONS(PrintCommands)
public:
    // Prints the calibration sheet on the printer the user picks, with that printer's
    // corrections, then asks for the readings. The sheet goes on the paper a document of
    // paperMM would (the open template's; none: the printer's own). Returns the status text to
    // show (empty when the user cancelled).
    static QString PrintCalibrationSheet(QWidget *parent, const QSizeF &paperMM = QSizeF());

    // The print job of document on its template's paper (mm): the printer's corrections, the
    // paper preselected and the fields with a value checked against the printable area.
    static Printing::Job DocumentJob(const Document &document, const QSizeF &paperMM);

    // When a barcode field of document holds a value its symbology cannot print, warns with
    // every such field and its reason and returns true: a barcode that scans wrongly is worse
    // than none.
    static bool RefuseBarcodes(QWidget *parent, const Document &document);
};
