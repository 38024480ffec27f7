#include "App.h"
#include "DatabaseAddress.h"
#include "Settings.h"
#include "StoreError.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSqlDatabase>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class DatabaseAddressTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What the setting may say, and what the driver is then given: the separate parts and
    // the options, each value quoted as libpq reads it.
    void parts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("options");
        QTest::newRow("url") << "postgresql://forms@db.office:5433/templates"
                             << "db.office" << 5433 << "forms"
                             << "templates"
                             << "";
        QTest::newRow("short scheme, no port") << "postgres://forms@db/templates"
                                               << "db" << -1 << "forms"
                                               << "templates"
                                               << "";
        QTest::newRow("tls options pass through")
            << "postgresql://forms@db/t?sslmode=verify-full&sslrootcert=/etc/office/ca.pem"
            << "db" << -1 << "forms"
            << "t"
            << "sslmode='verify-full';sslrootcert='/etc/office/ca.pem'";
        QTest::newRow("socket folder and percent-encoded names")
            << "postgresql:///my%20forms?host=/var/run/postgresql&user=o%27brien"
            << "/var/run/postgresql" << -1 << "o'brien"
            << "my forms"
            << "";
        QTest::newRow("ipv6") << "postgresql://u@[::1]:5432/d"
                              << "::1" << 5432 << "u"
                              << "d"
                              << "";
        QTest::newRow("pairs") << "host=db.office port=5433 user=forms dbname=templates"
                               << "db.office" << 5433 << "forms"
                               << "templates"
                               << "";
        QTest::newRow("pairs, quoted, escaped, spaced")
            << "host = db  dbname='my \\'forms\\'' sslkey='/home/a b/k.pem'"
            << "db" << -1 << ""
            << "my 'forms'"
            << "sslkey='/home/a b/k.pem'";
        QTest::newRow("service file") << "service=office"
                                      << "" << -1 << ""
                                      << ""
                                      << "service='office'";
        QTest::newRow("option holding a quote and a backslash") << "application_name='a\\\\b\\'c'"
                                                                << "" << -1 << ""
                                                                << ""
                                                                << "application_name='a\\\\b\\'c'";
    }
    void parts()
    {
        QFETCH(QString, text);
        const DatabaseAddress address = DatabaseAddress::Parse(text);
        QVERIFY2(address.Valid, qPrintable(address.Problem));
        QTEST(address.Host, "host");
        QTEST(address.Port, "port");
        QTEST(address.User, "user");
        QTEST(address.DatabaseName, "database");
        QTEST(address.ConnectOptions(), "options");
    }

    // Texts that must never reach the driver, each refused with a reason for the user.
    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reasonHas");
        QTest::newRow("password in url") << "postgresql://forms:secret@db/t"
                                         << "pgpass";
        QTest::newRow("password pair") << "host=db password=secret"
                                       << "pgpass";
        QTest::newRow("ssl password") << "postgresql://u@db/t?sslpassword=x"
                                      << "pgpass";
        QTest::newRow("unknown keyword") << "host=db sslmod=require"
                                         << "sslmod";
        QTest::newRow("injected keyword after a semicolon")
            << "postgresql://u@db/t?application_name=x%3Bpassword%3Dy"
            << "semicolon";
        QTest::newRow("control character") << "postgresql://u@db/t?options=%0A-c"
                                           << "control";
        QTest::newRow("open quote") << "host='db"
                                    << "quote";
        QTest::newRow("no keyword") << "db.office"
                                    << "postgresql://";
        QTest::newRow("other database") << "mysql://u@db/t"
                                        << "PostgreSQL";
        QTest::newRow("port out of range") << "host=db port=70000"
                                           << "70000";
    }
    void refused()
    {
        QFETCH(QString, text);
        QFETCH(QString, reasonHas);
        const DatabaseAddress address = DatabaseAddress::Parse(text);
        QVERIFY(!address.Valid);
        QVERIFY2(address.Problem.contains(reasonHas), qPrintable(address.Problem));
    }

    // QUrl's own complaint about a malformed address quotes all of it; a password typed into
    // one must not come back in the reason the user (or a log) gets to see.
    void malformedAddressNeverRepeatsItsPassword_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("space in the password") << "postgresql://forms:top secret@db/t";
        QTest::newRow("bad host after a password") << "postgresql://forms:topsecret@d b:5432/t";
        QTest::newRow("slash in the password") << "postgresql://forms:top/secret@db/t";
        QTest::newRow("bad port, no password") << "postgresql://forms@db:54x/top/secret";
    }
    void malformedAddressNeverRepeatsItsPassword()
    {
        QFETCH(QString, text);
        const DatabaseAddress address = DatabaseAddress::Parse(text);
        QVERIFY(!address.Valid);
        QVERIFY(!address.Problem.isEmpty());
        QVERIFY2(!address.Problem.contains(QLatin1String("secret")), qPrintable(address.Problem));
    }

    // An @ in the options is no user name, and a colon before it no password.
    void atSignInTheOptionsIsNoPassword()
    {
        const DatabaseAddress address =
            DatabaseAddress::Parse(QStringLiteral("postgresql://db:5432/t?application_name=a@b"));
        QVERIFY2(address.Valid, qPrintable(address.Problem));
        QCOMPARE(address.Host, QStringLiteral("db"));
        QCOMPARE(address.ConnectOptions(), QStringLiteral("application_name='a@b'"));
    }

    // A bound on the wait is added for callers that ask for one, never over the user's own.
    void defaultTimeoutLeavesTheUsersOwn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("defaultTimeout");
        QTest::addColumn<QString>("options");
        QTest::newRow("none asked") << "postgresql://u@db/t" << 0 << "";
        QTest::newRow("added") << "postgresql://u@db/t?sslmode=require" << 7
                               << "sslmode='require';connect_timeout='7'";
        QTest::newRow("user's kept") << "host=db connect_timeout=30" << 7 << "connect_timeout='30'";
    }
    void defaultTimeoutLeavesTheUsersOwn()
    {
        QFETCH(QString, text);
        QFETCH(int, defaultTimeout);
        {
            const QSqlDatabase db =
                App::AddServerConnection(text, QStringLiteral("timeout-probe"), defaultTimeout);
            QTEST(db.connectOptions(), "options");
        }
        QSqlDatabase::removeDatabase(QStringLiteral("timeout-probe"));
    }

    // The program's own connection gives up on a server that takes the connection and never
    // answers, with libpq's reason, instead of leaving the start waiting without end.
    void silentServerEndsTheOpenWithItsReason()
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            QSKIP("Qt's PostgreSQL driver is not installed (libqt6sql6-psql)");
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), length) == 0);
        QVERIFY(::listen(listener, 4) == 0);
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
        const QString setting = QStringLiteral("postgresql://forms@127.0.0.1:%1/templates")
                                    .arg(ntohs(address.sin_port));
        QElapsedTimer waited;
        waited.start();
        QVERIFY_THROWS_EXCEPTION(StoreError, App::OpenServerConnection(setting));
        ::close(listener);
        QVERIFY(!App::HasConnection());
        // Without the bound libpq waits for the answer as long as the kernel keeps the
        // connection, many minutes; with it, a little over the bound.
        QVERIFY2(waited.elapsed() < 60 * 1000, qPrintable(QString::number(waited.elapsed())));
    }

    void unusableSettingOpensNothing()
    {
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 App::OpenServerConnection(QStringLiteral("host=db password=x")));
        QVERIFY(!App::HasConnection());
    }

    // The per-user file stays the default: a settings file that never named a server, and
    // one saved by a user who never set one, keep it.
    void databaseSettingIsOnlyWrittenWhenSet()
    {
        Settings &settings = Settings::instance();
        settings.Reload();
        QCOMPARE(settings.Database(), QString());
        settings.Save();
        QVERIFY(!QSettings(Settings::FilePath(), QSettings::IniFormat)
                     .contains(QStringLiteral("Database")));
        settings.setDatabase(QStringLiteral(" postgresql://forms@db/t "));
        settings.Save();
        settings.Reload();
        QCOMPARE(settings.Database(), QStringLiteral("postgresql://forms@db/t"));
        settings.setDatabase(QString());
        settings.Save();
        QVERIFY(!QSettings(Settings::FilePath(), QSettings::IniFormat)
                     .contains(QStringLiteral("Database")));
    }
};

OVERPRINT_TEST(DatabaseAddressTest);

#include "tst_databaseaddress.moc"
