#pragma once

#include <QString>

// Where the user's database file lives: the per-user data folder, a separator when the folder
// does not already end with one, then a fixed relative path. Nothing here creates anything.
namespace DatabasePath {

QString RelativePath();                  // "Overprint/Overprint.db"
QString Join(const QString &folder, const QString &relative);
QString FullPath();                      // for the current user

// The file counts as read-only when its owner may not write it (the closest thing to a
// read-only attribute here, and it holds for root too) or when we cannot write it.
bool IsReadOnly(const QString &path);

} // namespace DatabasePath
