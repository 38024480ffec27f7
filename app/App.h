#pragma once

#include <QSqlDatabase>
#include <QString>

// Process-wide state that every part of the program reads.
class App
{
public:
    // Caption of every message box and the description of print jobs.
    static QString Title();

    // The one connection to the user's database. Invalid until start-up has opened it.
    static QSqlDatabase Connection();
    static bool HasConnection();

    // Opens App's connection on an existing database file. Throws StoreError with SQLite's
    // own message when the file cannot be opened.
    static void OpenConnection(const QString &databasePath);
    // Opens App's connection on the PostgreSQL server that address (the setting Database)
    // names. Throws StoreError with our words when the address is unusable and with the
    // server's own when it refuses.
    // requireTables: refuse a database without Overprint's tables (all but the installer).
    static void OpenServerConnection(const QString &address, bool requireTables = true);
    // Sets up a connection just opened to a server: Qt's driver asks for blobs in the escape
    // format, up to four characters per byte of a scan and slow to undo; hex is two, and quick.
    // Returns the server's refusal, empty when it took the settings.
    static QString PrepareServerSession(const QSqlDatabase &db);
    // Adds, without opening, a connection called name to the server that address names, as
    // OpenServerConnection connects; throws StoreError when the address is unusable or Qt's
    // driver is missing. defaultTimeout (seconds, 0 for none) bounds the wait for a server
    // that does not answer, unless the address sets connect_timeout itself.
    static QSqlDatabase AddServerConnection(const QString &address, const QString &name,
                                            int defaultTimeout = 0);
    // Whether db holds Overprint's tables (what overprint-initdb --server creates).
    static bool HasTables(const QSqlDatabase &db);
    // Opens the database the settings name: the server of databaseSetting when it is not
    // empty, else the file at databasePath.
    static void OpenConfigured(const QString &databaseSetting, const QString &databasePath);
    // Lets SQLite refresh its planner statistics (best effort, failures ignored), then closes
    // and forgets the connection; harmless when none was opened.
    static void CloseConnection();

    // Millimetres per pixel of 1/96 inch: mm -> px by division, px -> mm by multiplication.
    static constexpr double MMperPixel = 25.4 / 96.0;

    // Expands the date and time placeholders of text (see DatePlaceholders.h) from one reading
    // of the clock. text itself is not changed.
    static QString DoReplaceDate(const QString &text);
    // Whether text holds the placeholder marker, i.e. whether DoReplaceDate can change it.
    static bool HasDateMarker(const QString &text);

    // Name of the Qt connection behind Connection(); stores on other files use other names.
    static constexpr const char *ConnectionName = "overprint-main";
};
