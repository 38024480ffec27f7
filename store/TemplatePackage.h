#pragma once

#include "StoreError.h"

#include <QString>

// A template package could not be written or read. A StoreError, so that a caller that reports
// database failures reports these too; message() names the package file and the reason.
class PackageError : public StoreError
{
public:
    using StoreError::StoreError;
};

// The template package: one template with its fields and picture in an SQLite file of its own
// (tables Template and Field as in the main database), to carry a template to another
// installation. Word lists do not travel.
namespace TemplatePackage {

// Writes template documentID of App's database, with its fields and picture, to path: the
// template as DocumentID 0 and CategoryID 0 with its picture as PNG, the fields with
// DocumentID 0 and FUWID 0. The package is built beside path and moved into place when
// complete, so any previous file at path is either replaced entirely or, on failure, left as
// it was. The main database is only read. Throws PackageError or StoreError.
void Export(int documentID, const QString &path);

struct Imported
{
    int DocumentID = 0;
    QString DocumentName;
};

// Adds the package at path to App's database as a new template (key NewKey(), DocumentOrder
// the next after the largest, so that it is listed last; CategoryID 0; picture re-encoded as
// PNG) with all its fields, in one
// transaction: on any failure nothing is added. The file may come from anywhere: it is opened
// read-only with SQLite's defensive settings, must hold the tables Template and Field as plain
// tables with the needed columns and no views or triggers, and a template row with
// DocumentID 0; every value the import takes must be of its column's kind and within
// RecordLimits (see PackageRowCheck). Throws PackageError naming the file and the reason.
Imported Import(const QString &path);

} // namespace TemplatePackage
