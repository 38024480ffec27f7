#pragma once

#include "StoreError.h"

#include <QSqlDatabase>

// Saves from several workstations onto one server database: a template (with its fields) and
// a word list (with its words) carry a version number there, moved on by every save. A window
// remembers the version it loaded; a save claims the row for that version and is refused when
// another workstation saved or deleted it in between, so that nobody silently overwrites
// another's work. The per-user file has one user and keeps no versions: there every claim
// succeeds.
namespace RowVersion {

enum class Kind { Template, WordList };

// The version of the row as it is stored now; 0 on the file, or when the row is gone.
int Current(const QSqlDatabase &db, Kind kind, int key);

// Claims the row for saving what was loaded at version loaded: moves its version on inside
// the caller's transaction (the server then holds the row for it until it ends). Throws
// SaveConflict when the row changed or vanished since. Returns the version the row has after
// the save.
int Claim(const QSqlDatabase &db, Kind kind, int key, int loaded);

} // namespace RowVersion

// A save refused because another workstation saved or deleted the same row first.
class SaveConflict : public StoreError
{
public:
    SaveConflict(const QString &message, bool deleted) : StoreError(message), deleted_(deleted) {}
    // Whether the row is gone, rather than changed.
    bool deleted() const { return deleted_; }

private:
    bool deleted_ = false;
};
