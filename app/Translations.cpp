#include "Translations.h"

#include "DataPaths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace Translations {

QString QtTranslationsDir()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool Install(QCoreApplication &app, const QLocale &locale)
{
    // Qt's standard dialogs read their texts from qtbase_*.qm; qt_*.qm is only a catalogue
    // that pulls in the modules, some of which the system may lack.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QtTranslationsDir())) {
        qt->setParent(&app);
        QCoreApplication::installTranslator(qt.release());
    }

    // The code's texts are English, but a text that counts ("%n template(s)") needs its
    // singular and plural chosen; the English file holds just those. A language we have no
    // file for reads the English texts, so it gets the English forms too.
    auto own = std::make_unique<QTranslator>();
    const QString dir = DataPaths::TranslationsDir();
    const bool found = own->load(locale, QStringLiteral("overprint"), QStringLiteral("_"), dir);
    if (!found && !own->load(QStringLiteral("overprint_en"), dir))
        return false;
    own->setParent(&app);
    QCoreApplication::installTranslator(own.release());
    return found;
}

} // namespace Translations
