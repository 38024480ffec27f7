#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Where the setting Database points: empty for the per-user SQLite file, otherwise a
// PostgreSQL server given as a URL (postgresql://user@host:5432/forms?sslmode=require) or in
// libpq's key=value form (host=db.office user=forms dbname=forms). Parsed here, once, into the
// parts Qt's driver takes separately, so that no part of the text is ever spliced into a
// statement or a connection string unquoted.
//
// Passwords are refused: they do not belong in a settings file. libpq finds them itself in
// ~/.pgpass, PGPASSWORD or a service file.
struct DatabaseAddress
{
    bool Valid = false;
    // Why the text cannot be used, in words for the user; empty when Valid.
    QString Problem;

    QString Host;
    int Port = -1;
    QString User;
    QString DatabaseName;
    // Every other libpq keyword given (sslmode, sslrootcert, service, connect_timeout, ...),
    // in the order given.
    QList<QPair<QString, QString>> Options;

    static DatabaseAddress Parse(const QString &text);
    // Whether the setting names a server rather than the per-user file.
    static bool IsServer(const QString &text) { return !text.trimmed().isEmpty(); }

    // The options as QSqlDatabase::setConnectOptions() takes them for QPSQL: each value
    // quoted and escaped as libpq reads it.
    QString ConnectOptions() const;
    // host:port/database, for messages and the window title; never holds a secret.
    QString Description() const;
};
