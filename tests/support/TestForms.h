#pragma once

#include "FieldData.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Small forms and the tools that read printed PDFs back, for the tests that print.
namespace TestForms {

// A field with a 7 mm high box at left, top (millimetres) of width, showing value in black
// 14-px Liberation Sans.
FieldData field(const QString &name, double left, double top, double width, const QString &value);

// Stores template 1, "Form", on paper of paperMM with fields in App's connection; returns its
// key.
int newTemplate(const FieldDataList &fields, const QSizeF &paperMM = QSizeF(210, 297));

// What program (poppler-utils' pdfinfo, pdftotext, ...) writes to standard output; empty when
// it fails.
QString runTool(const QString &program, const QStringList &arguments);

// The box around the ink inside areaMM of a PDF's first page, rendered at 1200 dpi, in
// millimetres from the paper's top-left corner (empty when the area is blank).
QRectF inkBox(const QString &pdf, const QRectF &areaMM);

} // namespace TestForms
