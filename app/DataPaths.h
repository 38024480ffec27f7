#pragma once

#include <QLocale>
#include <QString>

// Where the program's own read-only files are: the manual and the translations. They lie in
// share/overprint beside the folder the program was started from, the same way in the build
// tree, under /usr and under /usr/local, so nothing is looked up by a fixed absolute path.
namespace DataPaths {

// The data folder of the running program, e.g. /usr/share/overprint for /usr/bin/overprint.
QString DataDir();

// The folder of the program's compiled translations.
QString TranslationsDir();

// The manual's start page in the language of locale when there is one (index.de.html),
// otherwise the English one (index.html).
QString ManualFile(const QLocale &locale = QLocale());

} // namespace DataPaths
