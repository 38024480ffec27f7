#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// The program's texts in the user's language: the program's own translation from the data
// folder and Qt's for its standard dialogs and buttons (Yes, No, Cancel, file dialogs).
namespace Translations {

// Installs the translations for locale on app. Returns true when the program's own texts were
// found in that language (English has a file for its plural forms only); a language without
// a file gets the English one and returns false. Qt's are installed whenever the system has
// them.
bool Install(QCoreApplication &app, const QLocale &locale = QLocale());

// Where Qt's own translations lie on this system.
QString QtTranslationsDir();

} // namespace Translations
