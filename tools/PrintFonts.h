#pragma once

#include "PrintTool.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

class Document;

// Texts that would not print as written on this computer, said before anything is printed:
// a field whose font is not installed here (a template made elsewhere) prints in another
// family, and letters that no installed font has print as empty boxes.
namespace PrintFonts {

// One warning per field and problem, in field order, for base with each page's values;
// placeholders expanded as at moment.
QStringList Warnings(const Document &base, const QList<Page> &pages, const QDateTime &moment);

} // namespace PrintFonts
