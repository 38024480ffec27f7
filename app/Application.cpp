#include "Application.h"

#include "Dialogs.h"
#include "StoreError.h"

#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const StoreError &error) {
        report(tr("The database reported a problem: %1").arg(error.message()));
    } catch (const std::exception &error) {
        report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(QString());
    }
    return false;
}

QString Application::failureText(const QString &reason)
{
    QString text = tr("Something went wrong, and what you were doing was not finished. Your "
                      "open work is still there; save it if you can.");
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

void Application::report(const QString &reason)
{
    // A handler unwound by the exception never got to take its wait cursor back.
    while (overrideCursor())
        restoreOverrideCursor();
    // The message box runs an event loop of its own; a second failure while it shows is not
    // worth a second box on top of the first.
    if (reporting_) {
        qWarning("Overprint: %s", qPrintable(reason));
        return;
    }
    reporting_ = true;
    try {
        Dialogs::instance().warning(activeWindow(), failureText(reason));
    } catch (...) {
    }
    reporting_ = false;
}
