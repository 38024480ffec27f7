#pragma once

#include "Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

// The program's English texts, as main() installs them: its counted texts ("1 template",
// "2 templates") come from there, not from the source texts.
namespace EnglishTexts {

inline void install()
{
    Translations::Install(*QCoreApplication::instance(), QLocale(QLocale::English));
}

// Takes every translator the application holds away again.
inline void remove()
{
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>(
             QString(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        translator->deleteLater();
    }
}

} // namespace EnglishTexts
