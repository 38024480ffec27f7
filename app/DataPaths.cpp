/*
 * Finds the program's read-only files by going from the folder of the running executable along a
 * relative path fixed at build time.
 */
#include "DataPaths.h"

#include "InstallPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace DataPaths {

QString DataDir()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(OVERPRINT_DATA_FROM_BIN));
}

QString TranslationsDir()
{
    return DataDir() + QStringLiteral("/translations");
}

QString ManualFile(const QLocale &locale)
{
    const QString help = DataDir() + QStringLiteral("/help/");
    // uiLanguages() lists "de-DE" before "de"; a manual exists per language, not per country.
    for (const QString &language : locale.uiLanguages()) {
        // "de-AT" becomes "de", so the page looked for is index.de.html.
        const QString code = language.section(QLatin1Char('-'), 0, 0).toLower();
        // English has no page with a code in its name, so it ends the search: fr, en, de without a
        // French manual gives index.html, not the German page.
        if (code == QLatin1String("en"))
            break;
        const QString translated = help + QStringLiteral("index.%1.html").arg(code);
        if (QFileInfo::exists(translated))
            return translated;
    }
    return help + QStringLiteral("index.html");
}

} // namespace DataPaths
