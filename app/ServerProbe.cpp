/*
 * Opens a short-lived PostgreSQL connection to an address and turns what happens into an outcome
 * and a translated message. Run registers the connection under a fresh name, opens it and hands it
 * to connected, which asks for the user and version, then for the tables, then for the number of
 * templates, adding to the message as it goes. A StoreError thrown on the way ends the probe as
 * Unusable.
 */
#include "ServerProbe.h"

#include "App.h"
#include "DatabaseAddress.h"
#include "StoreError.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {

// The address as a shell takes it in one piece, for a command line the user can paste.
QString shellQuoted(QString text)
{
    // A shell takes everything between single quotes literally except the quote itself, so each
    // one closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    text.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

ServerProbe::Result connected(QSqlDatabase &db, const QString &address)
{
    QSqlQuery about(db);
    QString user;
    QString version;
    // A failure here does not end the probe: user and version stay empty in the message and the
    // table check still runs.
    if (about.exec(QStringLiteral("SELECT current_user, current_setting('server_version')")) &&
        about.next()) {
        user = about.value(0).toString();
        // "15.18 (Debian 15.18-0+deb12u1)": the number is what a user compares.
        version = about.value(1).toString().section(QLatin1Char(' '), 0, 0);
    }
    QString message =
        QCoreApplication::translate("ServerProbe", "Connected to %1 as %2 (PostgreSQL %3).")
            .arg(DatabaseAddress::Parse(address).Description(), user, version);
    if (!App::HasTables(db)) {
        message += QLatin1Char('\n') + QCoreApplication::translate(
                                           "ServerProbe",
                                           "The database has no Overprint tables yet. Set it up "
                                           "once with:\noverprint-initdb --server %1")
                                           .arg(shellQuoted(address.trimmed()));
        return {ServerProbe::Outcome::NoTables, message};
    }
    QSqlQuery count(db);
    // The tables were found above, so a count that fails changes only the message and not the
    // outcome.
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM template")) || !count.next()) {
        message += QLatin1Char('\n') +
                   QCoreApplication::translate(
                       "ServerProbe", "Overprint's tables are there, but cannot be read:\n%1")
                       .arg(StoreError::fromSql(count.lastError()).message());
        return {ServerProbe::Outcome::Connected, message};
    }
    const int templates = count.value(0).toInt();
    message += QLatin1Char('\n');
    message += QCoreApplication::translate(
        "ServerProbe", "Overprint's tables are there, with %n template(s).", nullptr, templates);
    return {ServerProbe::Outcome::Connected, message};
}

} // namespace

namespace ServerProbe {

Result Run(const QString &address)
{
    // Qt's connection names are shared by the whole process; the atomic counter gives probes on
    // different threads different names.
    static std::atomic<int> probes{0};
    const QString name = QStringLiteral("overprint-probe-%1").arg(++probes);
    Result result;
    try {
        QSqlDatabase db = App::AddServerConnection(address, name, DefaultTimeout);
        if (db.open())
            result = connected(db, address);
        else
            result = {Outcome::Failed,
                      QCoreApplication::translate("ServerProbe", "Overprint could not connect:\n%1")
                          .arg(StoreError::fromSql(db.lastError()).message())};
        db.close();
    } catch (const StoreError &error) {
        result = {Outcome::Unusable, error.message()};
    }
    // db must be gone before its connection is removed, which is why it lives inside the try
    // block; leaving by an exception destroys it too.
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace ServerProbe
