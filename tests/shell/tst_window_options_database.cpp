// The options dialog's Database page, opened from the running window (Tools > Options) and
// tried against the throw-away PostgreSQL server: what "Test connection" reports, that a
// password never gets stored or shown, and that OK makes the next start use the server.

#include "App.h"
#include "EnglishTexts.h"
#include "MainWindow.h"
#include "NavGroup.h"
#include "OptionsDatabasePage.h"
#include "SampleData.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "frmOptions.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Runs steps inside the options dialog that Tools > Options opens from window, and closes the
// dialog afterwards if the steps left it open (as Cancel does), so that a failed check never
// leaves a modal loop running.
void inOptions(MainWindow &window, const std::function<void(frmOptions &)> &steps)
{
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] {
        auto *dialog = qobject_cast<frmOptions *>(QApplication::activeModalWidget());
        if (dialog) {
            steps(*dialog);
            ran = true;
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    QAction *options = window.action(QStringLiteral("bToolsOptions"));
    QVERIFY(options);
    options->trigger();
    QVERIFY2(ran, "Tools > Options opened no options dialog");
}

// Chooses the server with address on the page, as a user types it.
void chooseServer(OptionsDatabasePage &page, const QString &address)
{
    page.optDatabaseServer->click();
    page.txtDatabaseAddress->clear();
    QTest::keyClicks(page.txtDatabaseAddress, address);
}

// Clicks Test connection and waits for the answer; the label's text then.
QString testConnection(OptionsDatabasePage &page)
{
    page.cmdTestConnection->click();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!page.Testing(), 30000); }();
    return page.tbConnectionResult->text();
}

// "15.18" of "15.18 (Debian 15.18-0+deb12u1)", as the server itself says it.
QString serverVersion(const QSqlDatabase &db)
{
    return TestDatabase::scalar(QStringLiteral("SHOW server_version"), db)
        .toString()
        .section(QLatin1Char(' '), 0, 0);
}

// Every message Qt's logging gets while it lives.
struct LogCapture
{
    LogCapture()
    {
        lines().clear();
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) {
                QMutexLocker lock(&mutex());
                lines() << message;
            });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    QString joined() const
    {
        QMutexLocker lock(&mutex());
        return lines().join(QLatin1Char('\n'));
    }
    QtMessageHandler previous = nullptr;
};

QString settingsFileText()
{
    QFile file(Settings::FilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString storedDatabase()
{
    return QSettings(Settings::FilePath(), QSettings::IniFormat)
        .value(QStringLiteral("Database"), QStringLiteral("<none>"))
        .toString();
}

// Closes window and starts the program again as main() does, reading the settings file anew.
void restart(WindowFixture &f)
{
    f.window.reset();
    App::CloseConnection();
    Settings::instance().Reload();
    f.window = std::make_unique<MainWindow>();
    f.window->show();
    f.window->OnMainWindowLoaded();
}

QStringList templateNames(MainWindow &window)
{
    QStringList names;
    for (int i = 0; i < window.templateGroup()->count(); ++i)
        names << window.templateGroup()->item(i)->text();
    names.sort();
    return names;
}

} // namespace

class DatabaseOptionsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestDatabase::setBackend(TestDatabase::Backend::Postgres);
        EnglishTexts::install();
    }
    void cleanupTestCase()
    {
        EnglishTexts::remove();
        TestDatabase::setBackend(TestDatabase::Backend::Sqlite);
        QFile::remove(Settings::FilePath());
        Settings::instance().Reload();
    }
    void init() { OVERPRINT_REQUIRE_SERVER(); }

    // A server that answers: where the test got to, the server's own version, and whether
    // the database is ready or still needs overprint-initdb.
    // The count of templates reads "1 template", "2 templates", as the program says it in
    // English.
    void testConnectionNamesTheServer_data()
    {
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("counted");
        QTest::newRow("set up, with the sample")
            << true << 1 << QStringLiteral("Overprint's tables are there, with 1 template.");
        QTest::newRow("set up, with two templates")
            << true << 2 << QStringLiteral("Overprint's tables are there, with 2 templates.");
        QTest::newRow("empty database") << false << 0 << QString();
    }
    void testConnectionNamesTheServer()
    {
        QFETCH(bool, setUp);
        QFETCH(int, samples);
        QFETCH(QString, counted);
        PgServer *server = PgServer::instance();
        std::unique_ptr<TestDatabase> prepared;
        QString database;
        if (setUp) {
            prepared = std::make_unique<TestDatabase>();
            for (int i = 0; i < samples; ++i)
                SampleData::Add();
            database = prepared->db().databaseName();
            App::CloseConnection();
        } else {
            database = server->createDatabase();
        }
        const QString address = server->address(database);
        QSqlDatabase check = server->connect(database, QStringLiteral("options-check"));
        const QString version = serverVersion(check);
        const int templates =
            setUp ? TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM template"), check)
                        .toInt()
                  : 0;
        check = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("options-check"));

        WindowFixture f(false);
        inOptions(*f.window, [&](frmOptions &dialog) {
            OptionsDatabasePage &page = *dialog.pgDatabase;
            chooseServer(page, address);
            page.cmdTestConnection->click();
            // The answer comes from a worker: the dialog is still running its own loop.
            QVERIFY(page.Testing());
            QVERIFY(!page.cmdTestConnection->isEnabled());
            QVERIFY2(page.tbConnectionResult->text().contains(QLatin1String("Connecting")),
                     qPrintable(page.tbConnectionResult->text()));
            QTRY_VERIFY_WITH_TIMEOUT(!page.Testing(), 30000);
            QVERIFY(page.cmdTestConnection->isEnabled());
            const QString said = page.tbConnectionResult->text();
            const QString where =
                QStringLiteral("Connected to 127.0.0.1:%1/%2 as %3 (PostgreSQL %4)")
                    .arg(server->port())
                    .arg(database, server->user(), version);
            QVERIFY2(said.contains(where), qPrintable(said));
            if (setUp) {
                QCOMPARE(templates, samples);
                QVERIFY2(said.contains(counted), qPrintable(said));
                QVERIFY2(!said.contains(QLatin1String("overprint-initdb")), qPrintable(said));
            } else {
                QVERIFY2(
                    said.contains(QStringLiteral("overprint-initdb --server '%1'").arg(address)),
                    qPrintable(said));
            }
        });
        // Testing stores nothing.
        QCOMPARE(storedDatabase(), QStringLiteral("<none>"));
        QCOMPARE(App::Connection().driverName(), QStringLiteral("QSQLITE"));
        if (!setUp)
            server->dropDatabase(database);
    }

    // What goes wrong is told in the words of libpq and the server, for a server that is not
    // there, one that does not answer within the address's own connect_timeout, and a
    // database or user it does not know.
    void testConnectionGivesTheServersWords_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("said");
        QTest::newRow("nothing listens on the port") << "postgresql://overprint@127.0.0.1:%CLOSED/x"
                                                     << "Connection refused";
        QTest::newRow("server never answers")
            << "host=127.0.0.1 port=%SILENT user=overprint dbname=x connect_timeout=1"
            << "timeout expired";
        QTest::newRow("no such database") << "postgresql://overprint@127.0.0.1:%PORT/no_such_forms"
                                          << "database \"no_such_forms\" does not exist";
        QTest::newRow("no such user") << "postgresql://nobody_here@127.0.0.1:%PORT/postgres"
                                      << "role \"nobody_here\" does not exist";
    }
    void testConnectionGivesTheServersWords()
    {
        QFETCH(QString, address);
        QFETCH(QString, said);
        // A port that was free a moment ago, and one where a listener takes the connection
        // and never says a word.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 closedPort = closed.serverPort();
        closed.close();
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        address.replace(QLatin1String("%CLOSED"), QString::number(closedPort))
            .replace(QLatin1String("%SILENT"), QString::number(silent.serverPort()))
            .replace(QLatin1String("%PORT"), QString::number(PgServer::instance()->port()));

        WindowFixture f(false);
        inOptions(*f.window, [&](frmOptions &dialog) {
            chooseServer(*dialog.pgDatabase, address);
            const QString result = testConnection(*dialog.pgDatabase);
            QVERIFY2(result.contains(said), qPrintable(result));
            QVERIFY2(!result.contains(QLatin1String("Connected")), qPrintable(result));
            // The window still works: the dialog's own buttons answer.
            QVERIFY(dialog.cmdOK->isEnabled());
        });
    }

    // A password in the address is refused before anything connects, is kept out of the
    // settings file, and is repeated by no message and no log line.
    void passwordIsRefusedAndNothingStored_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("url") << "postgresql://overprint:s3cret@127.0.0.1:%PORT/postgres";
        QTest::newRow("key=value") << "host=127.0.0.1 port=%PORT user=overprint password=s3cret";
        QTest::newRow("url that does not parse") << "postgresql://overprint:s3 cret@127.0.0.1/x";
    }
    void passwordIsRefusedAndNothingStored()
    {
        QFETCH(QString, address);
        address.replace(QLatin1String("%PORT"), QString::number(PgServer::instance()->port()));
        WindowFixture f(false);
        LogCapture log;
        bool stayedOpen = false;
        inOptions(*f.window, [&](frmOptions &dialog) {
            OptionsDatabasePage &page = *dialog.pgDatabase;
            chooseServer(page, address);
            const QString result = testConnection(page);
            QVERIFY2(result.contains(QLatin1String("pgpass")), qPrintable(result));
            QVERIFY2(!result.contains(QLatin1String("Connected")), qPrintable(result));

            dialog.cmdOK->click();
            stayedOpen = dialog.isVisible();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 1);
        const QString warning = f.dialogs->last(QStringLiteral("warning"))->text;
        QVERIFY2(warning.contains(QLatin1String("pgpass")), qPrintable(warning));
        for (const QString &shown : {warning, log.joined(), settingsFileText()}) {
            QVERIFY2(!shown.contains(QLatin1String("s3cret")) &&
                         !shown.contains(QLatin1String("s3 cret")),
                     qPrintable(shown));
        }
        QCOMPARE(storedDatabase(), QStringLiteral("<none>"));
        QCOMPARE(Settings::instance().Database(), QString());
    }

    // OK stores the choice in the settings file; the running window keeps its database, and
    // the next start uses the one chosen: the server with its templates, then the file again.
    void okStoresTheChoiceForTheNextStart()
    {
        TestDatabase serverDatabase;
        SampleData::Add();
        const QStringList serverNames = [&] {
            QStringList names;
            QSqlQuery query(serverDatabase.db());
            query.exec(QStringLiteral("SELECT DocumentName FROM template"));
            while (query.next())
                names << query.value(0).toString();
            names.sort();
            return names;
        }();
        QVERIFY(!serverNames.isEmpty());
        App::CloseConnection();
        const QString address = serverDatabase.address();

        WindowFixture f(false);
        QVERIFY(templateNames(*f.window).isEmpty());

        // Cancel keeps the file.
        inOptions(*f.window, [&](frmOptions &dialog) {
            chooseServer(*dialog.pgDatabase, address);
            dialog.cmdCancel->click();
        });
        QCOMPARE(storedDatabase(), QStringLiteral("<none>"));

        inOptions(*f.window, [&](frmOptions &dialog) {
            QVERIFY(dialog.pgDatabase->optDatabaseFile->isChecked());
            chooseServer(*dialog.pgDatabase, address);
            dialog.cmdOK->click();
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
        QCOMPARE(storedDatabase(), address);
        QCOMPARE(App::Connection().driverName(), QStringLiteral("QSQLITE"));
        QVERIFY(templateNames(*f.window).isEmpty());

        restart(f);
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
        QCOMPARE(App::Connection().driverName(), QStringLiteral("QPSQL"));
        QCOMPARE(templateNames(*f.window), serverNames);

        // The page shows what is stored, and choosing the file again goes back to it.
        inOptions(*f.window, [&](frmOptions &dialog) {
            QVERIFY(dialog.pgDatabase->optDatabaseServer->isChecked());
            QCOMPARE(dialog.pgDatabase->txtDatabaseAddress->text(), address);
            dialog.pgDatabase->optDatabaseFile->click();
            dialog.cmdOK->click();
        });
        QCOMPARE(storedDatabase(), QStringLiteral("<none>"));
        restart(f);
        QCOMPARE(App::Connection().driverName(), QStringLiteral("QSQLITE"));
        QVERIFY(templateNames(*f.window).isEmpty());
    }
};

OVERPRINT_TEST(DatabaseOptionsTest);

#include "tst_window_options_database.moc"
