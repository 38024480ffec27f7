#include "ConnectionRecovery.h"

#include "App.h"
#include "Libpq.h"
#include "StoreError.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <atomic>
#include <map>

namespace {

std::atomic<int> attempts{0};

// The channels each lost connection listened on. Closing the connection forgets them in the
// driver, and an attempt that fails (the server is still down) closes it again, so they are
// kept here until an attempt succeeds.
QMutex channelsMutex;
std::map<QString, QStringList> &lostChannels()
{
    static std::map<QString, QStringList> channels;
    return channels;
}

QStringList takeChannels(const QSqlDatabase &db, bool keep)
{
    QMutexLocker lock(&channelsMutex);
    QStringList &kept = lostChannels()[db.connectionName()];
    const QStringList listened = db.driver()->subscribedToNotifications();
    if (!listened.isEmpty())
        kept = listened;
    const QStringList channels = kept;
    if (!keep)
        lostChannels().erase(db.connectionName());
    return channels;
}

} // namespace

namespace ConnectionRecovery {

bool IsLost(const QSqlDatabase &db)
{
    return db.isValid() && Libpq::IsBroken(db);
}

QString Reopen(QSqlDatabase db)
{
    if (Transaction::IsOpenOn(db))
        return QCoreApplication::translate(
            "ConnectionRecovery", "The connection to the database server ended during a change; "
                                  "nothing of that change was stored.");
    ++attempts;
    takeChannels(db, true);
    db.close();
    const bool opened = db.open();
    QString problem =
        opened ? App::PrepareServerSession(db) : StoreError::fromSql(db.lastError()).message();
    if (!opened || !problem.isEmpty()) {
        db.close();
        if (problem.trimmed().isEmpty())
            problem = QCoreApplication::translate("ConnectionRecovery",
                                                  "The database server did not answer.");
        return problem;
    }
    QSqlDriver *driver = db.driver();
    const QStringList channels = takeChannels(db, false);
    for (const QString &channel : channels) {
        if (!driver->subscribeToNotification(channel))
            qWarning("Overprint: could not listen again for changes on %s: %s",
                     qUtf8Printable(channel), qUtf8Printable(driver->lastError().text()));
    }
    // Later, not inside the statement that found the connection lost: a listener reads the
    // database again, which must not run in the middle of the command that is failing.
    QMetaObject::invokeMethod(
        driver,
        [driver, channels] {
            for (const QString &channel : channels)
                Q_EMIT driver->notification(channel, QSqlDriver::OtherSource, QVariant());
        },
        Qt::QueuedConnection);
    return QString();
}

void ReopenIfLost(const QSqlDatabase &db)
{
    if (db.connectionName() != QLatin1String(App::ConnectionName) || !IsLost(db) ||
        Transaction::IsOpenOn(db))
        return;
    const QString problem = Reopen(db);
    if (!problem.isEmpty())
        throw StoreError(problem);
}

int Attempts()
{
    return attempts;
}

} // namespace ConnectionRecovery
