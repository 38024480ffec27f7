#pragma once

#include <QSqlDatabase>

// The values of a template package's rows, checked in SQL before the stores read them: a
// package comes from anywhere, and a value the stores would silently turn into 0, or a text
// long enough to slow every later start-up, must keep the package out instead. Each check
// throws StoreError whose message is the reason, a clause without a full stop that names the
// column and the value.
namespace PackageRowCheck {

// The template rows with DocumentID 0, in the columns the import takes.
void CheckTemplate(const QSqlDatabase &package);

// The field rows with DocumentID 0: every column, and FieldID from 1 to maxFields, each once.
void CheckFields(const QSqlDatabase &package, int maxFields);

} // namespace PackageRowCheck
