// overprint-initdb as a user runs it: a real process with its own home, a real database file
// read back through SQLite.

#include "App.h"
#include "PgServer.h"
#include "SampleData.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Reads a database file through its own connection; closed again before returning.
class DatabaseFile
{
public:
    explicit DatabaseFile(const QString &path)
        : name_(QStringLiteral("initdb-check-%1").arg(++count_))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        opened_ = db.open();
    }
    ~DatabaseFile()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }

    bool opened() const { return opened_; }

    QList<QVariantList> rows(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        QList<QVariantList> result;
        if (!q.exec(sql)) {
            qWarning("%s in %s", qPrintable(q.lastError().text()), qPrintable(sql));
            return result;
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            result << row;
        }
        return result;
    }

    QVariant scalar(const QString &sql) const
    {
        const QList<QVariantList> all = rows(sql);
        return all.isEmpty() ? QVariant() : all.first().value(0);
    }

private:
    static inline int count_ = 0;
    QString name_;
    bool opened_ = false;
};

// Every row of every table of db, in key order, each value written out so that equal texts
// mean equal values: numbers to the last digit, blobs byte for byte. Columns only the server
// keeps are left out.
QStringList everyRow(const QSqlDatabase &db, const QStringList &tables)
{
    QStringList rows;
    for (const QString &table : tables) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table))) {
            rows << QStringLiteral("cannot read %1: %2").arg(table, q.lastError().text());
            continue;
        }
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                if (q.record().fieldName(i).compare(QLatin1String("RowVersion"),
                                                    Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant v = q.value(i);
                if (v.isNull())
                    values << QStringLiteral("NULL");
                else if (v.metaType().id() == QMetaType::QByteArray)
                    values << QString::fromLatin1(v.toByteArray().toHex());
                else if (v.metaType().id() == QMetaType::Double)
                    values << QString::number(v.toDouble(), 'g', 17);
                else
                    values << v.toString();
            }
            rows << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// A database on the test server, dropped again when the test ends.
class ServerDatabase
{
public:
    ServerDatabase() : name_(PgServer::instance()->createDatabase()) {}
    ~ServerDatabase()
    {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
        PgServer::instance()->dropDatabase(name_);
    }
    QString address() const { return PgServer::instance()->address(name_); }
    QSqlDatabase db()
    {
        if (!QSqlDatabase::contains(connection_))
            PgServer::instance()->connect(name_, connection_);
        return QSqlDatabase::database(connection_, false);
    }

private:
    QString name_;
    QString connection_ = QStringLiteral("initdb-server-check");
};

} // namespace

class InitDbTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home_;

    QString home() const { return home_.path(); }
    QString dataHome() const { return home() + QStringLiteral("/data"); }
    QString installed() const { return dataHome() + QStringLiteral("/Overprint/Overprint.db"); }

    // Runs the installer with HOME and the XDG folders in the test's own home.
    Run initdb(const QStringList &arguments, const QString &xdgDataHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/config"));
        if (xdgDataHome.isNull())
            env.remove(QStringLiteral("XDG_DATA_HOME"));
        else
            env.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/overprint-initdb"),
                      arguments);
        Run run;
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
            qWarning("overprint-initdb did not finish: %s", qPrintable(process.errorString()));
            return run;
        }
        run.exitCode = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }
    Run initdb(const QStringList &arguments) { return initdb(arguments, dataHome()); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(home_.isValid());
        for (const QString &entry : QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY(QFileInfo(home() + QLatin1Char('/') + entry).isDir()
                        ? QDir(home() + QLatin1Char('/') + entry).removeRecursively()
                        : QFile::remove(home() + QLatin1Char('/') + entry));
    }

    void printPathNamesTheFileAndMakesNothing_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected"); // below home
        QTest::newRow("XDG_DATA_HOME") << "%1/data"
                                       << "/data/Overprint/Overprint.db";
        QTest::newRow("XDG_DATA_HOME with a trailing slash") << "%1/data/"
                                                             << "/data/Overprint/Overprint.db";
        QTest::newRow("no XDG_DATA_HOME") << QString() << "/.local/share/Overprint/Overprint.db";
    }
    void printPathNamesTheFileAndMakesNothing()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        const Run run = initdb({QStringLiteral("--print-path")},
                               xdgDataHome.isNull() ? QString() : xdgDataHome.arg(home()));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, home() + expected + QLatin1Char('\n'));
        QCOMPARE(QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void emptyInstallHasTheTablesAndNoRows()
    {
        const Run run = initdb({QStringLiteral("--empty")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(installed()), qPrintable(run.out));
        DatabaseFile db(installed());
        QVERIFY(db.opened());
        QCOMPARE(db.rows(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                        "ORDER BY name")),
                 (QList<QVariantList>{{QStringLiteral("FUW")},
                                      {QStringLiteral("Field")},
                                      {QStringLiteral("FieldBarcode")},
                                      {QStringLiteral("Template")},
                                      {QStringLiteral("Word")}}));
        for (const char *table : {"Template", "Field", "FieldBarcode", "FUW", "Word"})
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                         .toInt(),
                     0);
        QCOMPARE(QDir(dataHome() + QStringLiteral("/Overprint")).entryList(QDir::Files),
                 QStringList{QStringLiteral("Overprint.db")});
    }

    void sampleInstallHasTheDeliveryNote()
    {
        const Run run = initdb({});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(installed()), qPrintable(run.out));
        DatabaseFile db(installed());
        QVERIFY(db.opened());
        QCOMPARE(db.rows(QStringLiteral("SELECT DocumentID, DocumentName, Width, Height, "
                                        "TemplatePictureFile FROM Template")),
                 (QList<QVariantList>{{1, QStringLiteral("Delivery note (sample)"), 148.0, 210.0,
                                       QStringLiteral("delivery-note.png")}}));
        QVERIFY(TemplateStore::IsPng(
            db.scalar(QStringLiteral("SELECT TemplatePicture FROM Template")).toByteArray()));

        // The eleven fields in their order, numbered from 1; only the carrier offers a word
        // list, and the last prints the note number as a barcode.
        const QStringList names = {QStringLiteral("Note number"), QStringLiteral("Date"),
                                   QStringLiteral("Customer"),    QStringLiteral("Address"),
                                   QStringLiteral("Item"),        QStringLiteral("Description"),
                                   QStringLiteral("Quantity"),    QStringLiteral("Carrier"),
                                   QStringLiteral("Packages"),    QStringLiteral("Remarks"),
                                   QStringLiteral("Note barcode")};
        const QList<QVariantList> fields =
            db.rows(QStringLiteral("SELECT FieldID, DocumentID, FieldName, FUWID FROM Field "
                                   "ORDER BY FieldID"));
        QCOMPARE(fields.size(), names.size());
        const int carriers =
            db.scalar(QStringLiteral("SELECT FUWID FROM FUW WHERE FUWName = 'Carriers'")).toInt();
        QVERIFY(carriers > 0);
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(fields[i][0].toInt(), i + 1);
            QCOMPARE(fields[i][1].toInt(), 1);
            QCOMPARE(fields[i][2].toString(), names[i]);
            QCOMPARE(fields[i][3].toInt(), names[i] == QLatin1String("Carrier") ? carriers : 0);
        }
        QCOMPARE(db.rows(QStringLiteral("SELECT DocumentID, FieldID, Symbology, ShowText, "
                                        "SourceFieldID FROM FieldBarcode")),
                 (QList<QVariantList>{{1, 11, QStringLiteral("Code128"), 0, 1}}));
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT count(*) FROM Word WHERE FUWID = %1").arg(carriers))
                .toInt(),
            5);
        QCOMPARE(QDir(dataHome() + QStringLiteral("/Overprint")).entryList(QDir::Files),
                 QStringList{QStringLiteral("Overprint.db")});
    }

    void refusesToOverwrite_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("existing"); // empty: a sample database made by the tool
        QTest::newRow("a database") << QStringList() << QByteArray();
        QTest::newRow("a database, asked for an empty one")
            << QStringList{QStringLiteral("--empty")} << QByteArray();
        QTest::newRow("some other file") << QStringList() << QByteArray("not a database\n");
    }
    void refusesToOverwrite()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, existing);
        if (existing.isEmpty()) {
            QCOMPARE(initdb({}).exitCode, 0);
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(installed()).path()));
            QFile file(installed());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(existing);
        }
        const QByteArray before = digestOf(installed());
        const QDateTime modified = QFileInfo(installed()).lastModified();

        const Run run = initdb(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(installed()) && run.err.contains(QLatin1String("already exists")),
                 qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(digestOf(installed()), before);
        QCOMPARE(QFileInfo(installed()).lastModified(), modified);
        QCOMPARE(QDir(QFileInfo(installed()).path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Overprint.db")});
    }

    void pathOptionMakesTheFolders()
    {
        const QString target = home() + QStringLiteral("/elsewhere/deeper/mine.db");
        const Run run = initdb({QStringLiteral("--empty"), QStringLiteral("--path"), target});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(DatabaseFile(target).opened());
        QVERIFY(!QFileInfo::exists(installed()));
    }

    void serverGetsTheSampleOnceAndNoFile()
    {
        OVERPRINT_REQUIRE_SERVER();
        ServerDatabase server;
        const Run run = initdb({QStringLiteral("--server"), server.address()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT count(*) FROM Template"), server.db())
                     .toInt(),
                 1);
        QCOMPARE(
            TestDatabase::scalar(QStringLiteral("SELECT count(*) FROM FUW"), server.db()).toInt(),
            1);
        QVERIFY(!QFileInfo::exists(installed()));

        // A database that has the tables is refused, and keeps what it has.
        const Run again =
            initdb({QStringLiteral("--server"), server.address(), QStringLiteral("--empty")});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains(QLatin1String("already holds")), qPrintable(again.err));
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT count(*) FROM Template"), server.db())
                     .toInt(),
                 1);
    }

    void serverRefusalsSayWhy_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("password in the address")
            << QStringList{QStringLiteral("--server"), QStringLiteral("postgresql://u:pw@h/d")}
            << "pgpass";
        QTest::newRow("--from without a server")
            << QStringList{QStringLiteral("--from"), QStringLiteral("x.db")} << "--server";
        QTest::newRow("no server there")
            << QStringList{QStringLiteral("--server"),
                           QStringLiteral("host=127.0.0.1 port=1 connect_timeout=5")}
            << "127.0.0.1";
    }
    void serverRefusalsSayWhy()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const Run run = initdb(arguments);
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
    }

    // Moving an office over: everything of the file arrives on the server as it was, and the
    // keys of templates added there afterwards start above the copied ones.
    void copyToServerKeepsEveryRowAndByte()
    {
        OVERPRINT_REQUIRE_SERVER();
        const QString file = home() + QStringLiteral("/office.db");
        QStringList tables;
        {
            QVERIFY(initdb({QStringLiteral("--path"), file}).exitCode == 0);
            App::OpenConnection(file);
            QSqlQuery q(App::Connection());
            // Bytes no picture reader would make: every byte value, a NUL among them.
            QByteArray odd;
            for (int i = 0; i < 256; ++i)
                odd.append(char(i));
            QVERIFY(q.prepare(QStringLiteral(
                "INSERT INTO Template (DocumentID, DocumentName, Width, Height, "
                "TemplatePictureFile, TemplatePicture) VALUES (7, ?, ?, 297, 'odd.bin', ?)")));
            q.addBindValue(QStringLiteral("Ünïcödé 日本 O'Brien \\ \"x\""));
            q.addBindValue(0.1 + 0.2);
            q.addBindValue(odd);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral(
                "INSERT INTO Field (FieldID, DocumentID, FieldName, \"Left\", FontSize) "
                "VALUES (1, 7, 'f', 1e-300, 10.5)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO FieldBarcode (DocumentID, FieldID, "
                                          "Symbology) VALUES (7, 1, 'QRCode')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO FUW (FUWID, FUWName) VALUES (9, '')")));
            q.finish();
            QSqlQuery names(App::Connection());
            // SQLite's own statistics table stays behind, as it is SQLite's.
            QVERIFY(names.exec(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = "
                                              "'table' AND name NOT LIKE 'sqlite%' ORDER BY "
                                              "name")));
            while (names.next())
                tables << names.value(0).toString();
            App::CloseConnection();
        }
        QCOMPARE(tables.size(), 5);
        QStringList before;
        {
            const QString name = QStringLiteral("initdb-copy-source");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(file);
                QVERIFY(db.open());
                before = everyRow(db, tables);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        QVERIFY(before.size() > 10);

        ServerDatabase server;
        const Run run =
            initdb({QStringLiteral("--server"), server.address(), QStringLiteral("--from"), file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(everyRow(server.db(), tables), before);

        TemplateStore store;
        store.StoreConnection = server.db();
        QCOMPARE(store.NewKey(), 8);
    }

    // A row the server cannot take stops the copy, and the server database stays empty.
    void failedCopyLeavesTheServerEmpty()
    {
        OVERPRINT_REQUIRE_SERVER();
        const QString file = home() + QStringLiteral("/bad.db");
        QVERIFY(initdb({QStringLiteral("--path"), file}).exitCode == 0);
        {
            const QString name = QStringLiteral("initdb-bad-source");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(file);
                QVERIFY(db.open());
                QSqlQuery q(db);
                // SQLite keeps a text in an INTEGER column; PostgreSQL does not.
                QVERIFY(q.exec(QStringLiteral("INSERT INTO Word (WordID, FUWID, WordText) "
                                              "VALUES ('two', 1, 'x')")));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        ServerDatabase server;
        const Run run =
            initdb({QStringLiteral("--server"), server.address(), QStringLiteral("--from"), file});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("Word")), qPrintable(run.err));
        QCOMPARE(server.db().tables(), QStringList());
    }

    void folderThatCannotBeMadeFailsCleanly()
    {
        QFile blocker(home() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Run run =
            initdb({QStringLiteral("--path"), home() + QStringLiteral("/file/sub/x.db")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("cannot create the folder")), qPrintable(run.err));
        QCOMPARE(QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("file")});
    }
};

OVERPRINT_TEST(InitDbTest);

#include "tst_initdb.moc"
