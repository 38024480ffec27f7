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

    auto own = std::make_unique<QTranslator>();
    if (!own->load(locale, QStringLiteral("overprint"), QStringLiteral("_"),
                   DataPaths::TranslationsDir()))
        return false;
    own->setParent(&app);
    QCoreApplication::installTranslator(own.release());
    return true;
}

} // namespace Translations
