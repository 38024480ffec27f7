// What the program does with its connections to a PostgreSQL server beyond what the file
// does: the picture read in libpq's binary format, the picture worker's kept connection, the
// barcode table asked for once, a refused statement that leaves nothing prepared behind, and
// reads in one round trip that give the rows the driver gives.

#include "App.h"
#include "ConnectionRecovery.h"
#include "FieldBarcodeStore.h"
#include "FieldStore.h"
#include "Libpq.h"
#include "PictureCache.h"
#include "StatementLog.h"
#include "StoreError.h"
#include "StoreQuery.h"
#include "StoredBytes.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "Transaction.h"
#include "WordListStore.h"
#include "WorkerConnection.h"

#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The placeholder is $1, the server's own form, because this text goes to Libpq::ReadBytes; the
// statements given to Libpq::Select and StoreQuery::Run use ? instead.
const char *const kPictureQuery = "SELECT TemplatePicture FROM Template WHERE DocumentID = $1";

// The shade sets both the colour and the place of the black box, so two shades give pictures that
// differ in more than a tint: 40 fills with (40, 215, 128) and puts the box at x = 60, 80 fills
// with (80, 175, 128) and puts it at x = 100. The shade must lie in 0 to 255 for the colour to be
// valid.
QImage scan(int shade)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(shade, 255 - shade, 128));
    QPainter(&image).fillRect(20 + shade % 100, 30, 60, 40, Qt::black);
    return image;
}

// Returns the key of a new template that holds the picture. The blank row is opened and read first
// and the picture set afterwards, so that Save works on the row that CreateBlank made.
int templateWith(const QImage &picture)
{
    const int key = TemplateStore::CreateBlank(QStringLiteral("Form"), 0);
    TemplateStore store;
    store.OpenByID(key);
    store.Read();
    store.Close();
    store.TemplatePictureFile = QStringLiteral("scan.png");
    store.setTemplatePicture(picture);
    store.Save();
    return key;
}

// The server's sessions on the test's database other than App's.
QList<int> otherSessions()
{
    QList<int> pids;
    QSqlQuery q(App::Connection());
    // pg_backend_pid() is the session that runs this query, App's own, so it drops out. The test
    // on backend_type leaves out the server's own processes, such as autovacuum workers, which
    // would upset the counts. The fixed order lets two lists be compared as a whole.
    q.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                          "AND pid <> pg_backend_pid() AND backend_type = 'client backend' "
                          "ORDER BY pid"));
    while (q.next())
        pids << q.value(0).toInt();
    return pids;
}

// Collects every message logged while it lives.
class LoggedMessages
{
public:
    // Clears the shared list, so messages from an earlier instance are not taken for this one's.
    // For the same reason two instances must not overlap: the second would empty the first one's
    // list.
    LoggedMessages() : previous_(qInstallMessageHandler(&LoggedMessages::collect))
    {
        messages().clear();
    }
    // Until the former handler is back, messages are collected and not passed on to it, so they do
    // not show in the test's output.
    ~LoggedMessages() { qInstallMessageHandler(previous_); }
    QString all() const { return messages().join(QLatin1Char('\n')); }

private:
    // Static because Qt's message handler is a plain function with no object to hand the message
    // to.
    static QStringList &messages()
    {
        static QStringList collected;
        return collected;
    }
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        messages() << message;
    }
    QtMessageHandler previous_;
};

} // namespace

// Checks the server connection from two sides: what a read or a failed statement gives the caller,
// and what it leaves on the server, seen through pg_stat_activity, pg_prepared_statements and the
// statement log. Each test makes its own TestDatabase and works on App::Connection(); where
// another session is needed it comes from db.connectAgain, PgServer or the picture cache's worker.
// Connections opened by name are removed by name, after the last QSqlDatabase copy has gone,
// because Qt warns about a connection still in use.
class ServerConnectionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The backend is set through a static function, so it has to be chosen before the first
    // TestDatabase is made; cleanupTestCase sets it to Sqlite again.
    void initTestCase() { TestDatabase::setBackend(TestDatabase::Backend::Postgres); }
    void cleanupTestCase() { TestDatabase::setBackend(TestDatabase::Backend::Sqlite); }
    // QtTest calls this before each test and again for each data row, so it comes ahead of the
    // TestDatabase made there.
    void init() { OVERPRINT_REQUIRE_SERVER(); }

    void pictureReadInBinaryIsTheStoredBytes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // Empty is not NULL: this row must come back as Outcome::Read with 0 bytes, while a NULL
        // gives Outcome::Missing in missingPictureReadsAsNone.
        QTest::newRow("empty") << QByteArray("");
        // A zero byte would end a C string at length 0, so the length has to come from the
        // server's answer and not from the content.
        QTest::newRow("one byte") << QByteArray(1, '\0');
        QTest::newRow("every byte value") << StoredBytes::Noise(256 * 16, 1);
        // Characters that text forms of bytea or quoted literals double: in the escape format 5000
        // backslashes would take 10000 characters. Any detour through text that was not undone
        // would change the size or the content.
        QTest::newRow("backslashes and quotes") << QByteArray(5000, '\\') + QByteArray(5000, '\'');
        QTest::newRow("a scan of 6 MB") << StoredBytes::Noise(6 * 1024 * 1024 + 7, 2);
    }
    void pictureReadInBinaryIsTheStoredBytes()
    {
        QFETCH(QByteArray, stored);
        TestDatabase db;
        const int key = StoredBytes::TemplateHolding(stored);
        QByteArray bytes;
        QCOMPARE(Libpq::ReadBytes(App::Connection(), kPictureQuery, key, &bytes),
                 Libpq::Outcome::Read);
        // The size comes first, so that a failure shows whether bytes were lost or added; the next
        // check tells only that the content differs.
        QCOMPARE(bytes.size(), stored.size());
        QVERIFY(bytes == stored);

        // The same bytes must come through the store. For the empty row this also means that a
        // picture of 0 bytes still counts as picture data.
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        QVERIFY(store.TemplatePictureBytes() == stored);
        QVERIFY(store.HasPictureData());
    }

    void missingPictureReadsAsNone_data()
    {
        QTest::addColumn<bool>("rowExists");
        QTest::newRow("NULL") << true;
        QTest::newRow("no such template") << false;
    }
    void missingPictureReadsAsNone()
    {
        QFETCH(bool, rowExists);
        TestDatabase db;
        // A QVariant with a type but no value binds as NULL, so that row exists with no picture.
        // The other case uses a key that the new database has no row for. Both must give the same
        // outcome.
        const int key =
            rowExists ? StoredBytes::TemplateHolding(QVariant(QMetaType(QMetaType::QByteArray)))
                      : 4711;
        // Filled beforehand to show that a missing picture leaves the caller's buffer as it was. A
        // caller therefore has to look at the outcome and not at whether the bytes are empty.
        QByteArray bytes("untouched");
        QCOMPARE(Libpq::ReadBytes(App::Connection(), kPictureQuery, key, &bytes),
                 Libpq::Outcome::Missing);
        QCOMPARE(bytes, QByteArray("untouched"));
    }

    void refusedReadKeepsTheServersWords()
    {
        TestDatabase db;
        QByteArray bytes;
        try {
            Libpq::ReadBytes(App::Connection(),
                             "SELECT NoSuchColumn FROM Template WHERE DocumentID = $1", 1, &bytes);
            QFAIL("the server took a query of a column that does not exist");
        } catch (const StoreError &error) {
            // The server folds unquoted names to lower case, so NoSuchColumn comes back as
            // nosuchcolumn. The comparison is exact: no severity prefix and no added text around
            // the server's message.
            QCOMPARE(error.message(), QStringLiteral("column \"nosuchcolumn\" does not exist"));
        }
    }

    void workerKeepsOneConnectionUntilTheCacheGoes()
    {
        TestDatabase db;
        const int first = templateWith(scan(40));
        const int second = templateWith(scan(80));
        QList<int> kept;
        {
            PictureCache cache;
            for (int key : {first, second, first}) {
                cache.Prefetch(key, WorkerConnection::Like(App::Connection()));
                // CachedID is compared straight after this call with no retry, so TakePrefetched
                // has to return with the worker's result already in the cache.
                cache.TakePrefetched();
                QCOMPARE(cache.CachedID(), key);
                const QList<int> sessions = otherSessions();
                QCOMPARE(sessions.size(), 1);
                if (kept.isEmpty())
                    kept = sessions;
                // Comparing process ids and not just their number matters: a worker that closed
                // and reconnected for each picture would also show one session, but with a new id.
                QCOMPARE(sessions, kept);
            }
        }
        // The cache went out of scope above and must have closed the worker's connection. The
        // server ends a session a moment after the client leaves, hence the repeated check.
        QTRY_VERIFY(otherSessions().isEmpty());
    }

    void connectionForAnotherDatabaseReplacesTheKeptOne()
    {
        TestDatabase db;
        const int key = templateWith(scan(40));
        PictureCache cache;
        cache.Prefetch(key, WorkerConnection::Like(App::Connection()));
        cache.TakePrefetched();
        const QList<int> before = otherSessions();
        QCOMPARE(before.size(), 1);
        // Another address for the same server: the kept connection goes, a new one comes.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(App::Connection(), QStringLiteral("by"));
        // Server, database and user stay the same and only the options differ, so the options must
        // count when the worker decides whether its kept connection still fits.
        other.setConnectOptions(other.connectOptions() +
                                QStringLiteral(";application_name=overprint_other"));
        const WorkerConnection changed = WorkerConnection::Like(other);
        // The WorkerConnection was taken before this and is used after the named connection is
        // gone, so it must not depend on that connection still existing.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("by"));
        // The same key is fetched twice here. Forgetting it first means that CachedID can be this
        // key again only through the second fetch, over the new connection.
        cache.Forget(key);
        cache.Prefetch(key, changed);
        cache.TakePrefetched();
        QCOMPARE(cache.CachedID(), key);
        // The old session may still be listed beside the new one for a moment, so the count is
        // polled until it is down to 1; the ids are compared after that.
        QTRY_COMPARE(otherSessions().size(), 1);
        QVERIFY(otherSessions() != before);
    }

    void droppedConnectionIsMadeAgainOnce()
    {
        TestDatabase db;
        const int first = templateWith(scan(40));
        const int second = templateWith(scan(80));
        PictureCache cache;
        cache.Prefetch(first, WorkerConnection::Like(App::Connection()));
        cache.TakePrefetched();
        const QList<int> before = otherSessions();
        QCOMPARE(before.size(), 1);
        // The function returns true once the signal is sent, not once the session has ended.
        // Without the wait that follows, the next Prefetch might still find the old session alive.
        QVERIFY(TestDatabase::scalar(
                    QStringLiteral("SELECT pg_terminate_backend(%1)").arg(before.first()))
                    .toBool());
        QTRY_VERIFY(otherSessions().isEmpty());

        // This one call has to notice that the kept connection is dead, make another and still
        // deliver the picture.
        cache.Prefetch(second, WorkerConnection::Like(App::Connection()));
        cache.TakePrefetched();
        // From the worker, not left to the window's own read.
        QCOMPARE(cache.CachedID(), second);
        const QList<int> after = otherSessions();
        QCOMPARE(after.size(), 1);
        QVERIFY(after != before);
    }

    void connectionThatCannotBeMadeAgainIsReported()
    {
        TestDatabase db;
        const int first = templateWith(scan(40));
        const int second = templateWith(scan(80));
        // A text unlikely to turn up in a log by chance, so that finding it there can only mean
        // the password was written out.
        const QString password = QStringLiteral("never-in-a-log-7731");
        QSqlDatabase withPassword =
            QSqlDatabase::cloneDatabase(App::Connection(), QStringLiteral("with-password"));
        withPassword.setPassword(password);
        const WorkerConnection worker = WorkerConnection::Like(withPassword);
        withPassword = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("with-password"));

        PictureCache cache;
        cache.Prefetch(first, worker);
        cache.TakePrefetched();
        QCOMPARE(cache.CachedID(), first);
        const QString database =
            TestDatabase::scalar(QStringLiteral("SELECT current_database()")).toString();
        // Only from another database: the server keeps a database open to its own sessions.
        const QString admin = QStringLiteral("admin");
        QSqlDatabase elsewhere = PgServer::instance()->connect(QStringLiteral("postgres"), admin);
        // Stops new connections but leaves open sessions alone. App's session therefore goes on
        // working, which the calls to scalar, otherSessions and the later store read need, while
        // the worker cannot reconnect once its session is ended.
        TestDatabase::exec(
            QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(database),
            elsewhere);
        TestDatabase::scalar(
            QStringLiteral("SELECT pg_terminate_backend(%1)").arg(otherSessions().value(0)));
        QTRY_VERIFY(otherSessions().isEmpty());
        {
            // Lives just around the failing fetch, so the log holds what the attempt to reconnect
            // reported: the server's reason must be in it and the password must not.
            LoggedMessages logged;
            cache.Prefetch(second, worker);
            cache.TakePrefetched();
            QVERIFY2(logged.all().contains(QStringLiteral("is not currently accepting "
                                                          "connections")),
                     qPrintable(logged.all()));
            QVERIFY(!logged.all().contains(password));
        }
        // Has to run while elsewhere is still open, and before that connection is removed.
        TestDatabase::exec(
            QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(database),
            elsewhere);
        elsewhere = QSqlDatabase();
        QSqlDatabase::removeDatabase(admin);
        // The window reads the picture itself, on its own connection.
        QCOMPARE(cache.CachedID(), first);
        TemplateStore store;
        store.OpenByID(second);
        QVERIFY(store.Read());
        QVERIFY(!cache.PictureFor(store).isNull());
    }

    void barcodeTableIsAskedForOncePerConnection()
    {
        TestDatabase db;
        const int key = TemplateStore::CreateBlank(QStringLiteral("Form"), 0);
        FieldData field;
        field.FieldName = QStringLiteral("Name");
        FieldStore::ReplaceTemplateFields(App::Connection(), key, {field});
        // The log starts after the fields are written, so it counts the three reads alone. The
        // first asks the catalog whether the barcode table exists and the other two use the
        // remembered answer, while the barcodes themselves are read each time.
        StatementLog log;
        for (int open = 0; open < 3; ++open)
            FieldStore::ReadTemplateFields(App::Connection(), key);
        QCOMPARE(log.count(QStringLiteral("FROM pg_class")), 1);
        QCOMPARE(log.count(QStringLiteral("FROM FieldBarcode")), 3);
    }

    // Opening a template reads its row, its fields and their barcodes: each one statement sent
    // once, with nothing prepared or freed around it.
    void openReadsEachTableInOneStatement()
    {
        TestDatabase db;
        const int key = TemplateStore::CreateBlank(QStringLiteral("Form"), 0);
        FieldData field;
        field.FieldName = QStringLiteral("Name");
        // Two fields, so that a read sending one statement per field would show a count of 2 below
        // and not 1.
        FieldStore::ReplaceTemplateFields(App::Connection(), key, {field, field});
        // Makes the table and asks about it before the log starts, so that there is a barcode
        // table to read when the template is opened.
        FieldBarcodeStore::EnsureTable(App::Connection());
        QVERIFY(FieldBarcodeStore::HasTable(App::Connection()));
        StatementLog log;
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        store.Close();
        QCOMPARE(FieldStore::ReadTemplateFields(App::Connection(), key).size(), 2);
        QCOMPARE(log.count(QStringLiteral("FROM Template WHERE")), 1);
        // The WHERE in the search text matters: "FROM Field" alone would also match "FROM
        // FieldBarcode".
        QCOMPARE(log.count(QStringLiteral("FROM Field WHERE")), 1);
        QCOMPARE(log.count(QStringLiteral("FROM FieldBarcode WHERE")), 1);
        QCOMPARE(log.count(QStringLiteral("PREPARE")), 0);
        QCOMPARE(log.count(QStringLiteral("DEALLOCATE")), 0);
    }

    void readInOneTripGivesTheDriversRows_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("whole");
        QTest::addColumn<QVariant>("big");
        QTest::addColumn<QVariant>("fraction");
        QTest::addColumn<QVariant>("flag");
        // Nulls that carry a type, so that each parameter is bound as a NULL of its column's own
        // kind.
        const auto nullOf = [](QMetaType::Type type) { return QVariant(QMetaType(type)); };
        QTest::newRow("all NULL") << nullOf(QMetaType::QString) << nullOf(QMetaType::Int)
                                  << nullOf(QMetaType::LongLong) << nullOf(QMetaType::Double)
                                  << nullOf(QMetaType::Bool);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int.
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: a value that passed through
        // one would come back as 9007199254740992.
        QTest::newRow("quotes and a placeholder")
            << QVariant(QStringLiteral("O'Brien's \"?\" -- ; $1 \\")) << QVariant(-2147483647 - 1)
            << QVariant(Q_INT64_C(9007199254740993)) << QVariant(0.1) << QVariant(true);
        // The last character lies outside the 16-bit range: two QChars in a QString and four bytes
        // in UTF-8. A length or conversion that counts one unit per character would spoil it.
        QTest::newRow("non-ASCII")
            << QVariant(QStringLiteral("Grüße – 東京 ✓ 𝄞")) << QVariant(2147483647)
            << QVariant(Q_INT64_C(-1)) << QVariant(-2.5e-300) << QVariant(false);
        // Empty text must stay distinct from NULL. The fraction has 17 significant digits, as many
        // as a double may need to survive a trip through text unchanged.
        QTest::newRow("empty text, long fraction")
            << QVariant(QStringLiteral("")) << QVariant(0) << QVariant(Q_INT64_C(0))
            << QVariant(123456.78901234567) << QVariant(true);
    }
    void readInOneTripGivesTheDriversRows()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, whole);
        QFETCH(QVariant, big);
        QFETCH(QVariant, fraction);
        QFETCH(QVariant, flag);
        TestDatabase db;
        TestDatabase::exec(QStringLiteral("CREATE TABLE Sample (K INTEGER, T TEXT, V VARCHAR(40), "
                                          "I INTEGER, B BIGINT, D DOUBLE PRECISION, F BOOLEAN)"));
        QSqlQuery insert(App::Connection());
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO Sample VALUES (?, ?, ?, ?, ?, ?, ?)")));
        // Follows the table's column order K, T, V, I, B, D, F, with the text bound twice, for the
        // TEXT and the VARCHAR column. The SELECT below puts K last, so its column 6 is the 7.
        for (const QVariant &value : {QVariant(7), text, text, whole, big, fraction, flag})
            insert.addBindValue(value);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        const QString sql = QStringLiteral("SELECT T, V, I, B, D, F, K FROM Sample WHERE K = ?");
        QSqlQuery driver = StoreQuery::Run(App::Connection(), sql, {7});
        std::optional<QSqlQuery> ours = Libpq::Select(App::Connection(), sql, {7});
        QVERIFY(ours.has_value());
        QVERIFY(driver.next());
        QVERIFY(ours->next());
        for (int column = 0; column < 7; ++column) {
            const QVariant expected = driver.value(column);
            const QVariant read = ours->value(column);
            // The type is checked by itself because QVariant compares numbers of different types
            // by value: an int 7 equals a qlonglong 7, and the later comparison would let a wrong
            // type pass.
            QVERIFY2(read.metaType() == expected.metaType(),
                     qPrintable(QStringLiteral("column %1: %2 against the driver's %3")
                                    .arg(column)
                                    .arg(QString::fromLatin1(read.metaType().name()),
                                         QString::fromLatin1(expected.metaType().name()))));
            QCOMPARE(read.isNull(), expected.isNull());
            QCOMPARE(ours->isNull(column), driver.isNull(column));
            QCOMPARE(read, expected);
        }
        QVERIFY(!ours->next());
        // A text is a value of the statement, never part of it.
        if (!text.isNull()) {
            // The row with quotes puts ?, $1, -- and ; into the value, and none of them may act as
            // a placeholder or as SQL. NULL is left out because a comparison with NULL is not true
            // in SQL, so no row would match.
            std::optional<QSqlQuery> byText = Libpq::Select(
                App::Connection(), QStringLiteral("SELECT K FROM Sample WHERE T = ? AND V = ?"),
                {text, text});
            QVERIFY(byText.has_value());
            QVERIFY(byText->next());
            QCOMPARE(byText->value(0).toInt(), 7);
        }
    }

    // The stores ask for a value more than once (whether it is NULL, then the value), and each
    // row gives its own, NULLs included, as the driver gives them.
    void eachRowGivesItsOwnValuesWhenAskedAgain()
    {
        TestDatabase db;
        TestDatabase::exec(
            QStringLiteral("CREATE TABLE Sample (K INTEGER, T TEXT, D DOUBLE PRECISION)"));
        // The NULL row stands between two rows with values, so a value kept over from the row
        // before would show, as would a NULL carried on into the third.
        TestDatabase::exec(QStringLiteral("INSERT INTO Sample VALUES (1, 'first', 0.5), "
                                          "(2, NULL, NULL), (3, 'third', -7), (4, '', 1e300)"));
        const QString sql = QStringLiteral("SELECT K, T, D FROM Sample WHERE K > ? ORDER BY K");
        QSqlQuery driver = StoreQuery::Run(App::Connection(), sql, {0});
        std::optional<QSqlQuery> ours = Libpq::Select(App::Connection(), sql, {0});
        QVERIFY(ours.has_value());
        int rows = 0;
        while (driver.next()) {
            QVERIFY(ours->next());
            ++rows;
            // Columns are asked for from last to first and each one twice, so the result may not
            // rely on being read once or from left to right.
            for (int column = 2; column >= 0; --column) {
                for (int asked = 0; asked < 2; ++asked) {
                    QCOMPARE(ours->isNull(column), driver.isNull(column));
                    QCOMPARE(ours->value(column), driver.value(column));
                }
            }
        }
        QVERIFY(!ours->next());
        // Without this, a query that gave no rows would pass, since the loop would compare
        // nothing.
        QCOMPARE(rows, 4);
    }

    void refusedOneTripReadKeepsTheServersWords()
    {
        TestDatabase db;
        // The division is worked out per row, so there must be a row for it to fail on. Its
        // divisor comes from a column, so the error arises while the statement runs and not when
        // it is parsed.
        TemplateStore::CreateBlank(QStringLiteral("Form"), 0);
        try {
            Libpq::Select(App::Connection(),
                          QStringLiteral("SELECT 1 / (DocumentID - DocumentID) FROM Template "
                                         "WHERE DocumentID > ?"),
                          {0});
            QFAIL("the division by zero went through");
        } catch (const StoreError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("division by zero")),
                     qPrintable(error.message()));
        }
    }

    void barcodeTableAddedElsewhereOrUndoneIsSeen()
    {
        TestDatabase db;
        TestDatabase::exec(QStringLiteral("DROP TABLE FieldBarcode"));
        {
            // Made and seen inside a transaction that is then undone.
            Transaction transaction(App::Connection());
            FieldBarcodeStore::EnsureTable(App::Connection());
            QVERIFY(FieldBarcodeStore::HasTable(App::Connection()));
        }
        // The transaction ended without a commit, which took the table away again. The yes given
        // inside it must not be remembered beyond it.
        QVERIFY(!FieldBarcodeStore::HasTable(App::Connection()));
        // Another workstation adds it.
        const QString name = QStringLiteral("second-workstation");
        {
            QSqlDatabase second = db.connectAgain(name);
            FieldBarcodeStore::EnsureTable(second);
        }
        QSqlDatabase::removeDatabase(name);
        // The last answer on this connection was no, and no statement of its own has changed that.
        // A no must therefore be asked for afresh, unlike the yes that
        // barcodeTableIsAskedForOncePerConnection expects to be kept.
        QVERIFY(FieldBarcodeStore::HasTable(App::Connection()));
    }

    void refusedStatementLeavesNothingPrepared_data()
    {
        QTest::addColumn<QString>("job");
        QTest::newRow("template deletion") << QStringLiteral("delete");
        QTest::newRow("field replacement") << QStringLiteral("fields");
        QTest::newRow("word list replacement") << QStringLiteral("words");
    }
    void refusedStatementLeavesNothingPrepared()
    {
        QFETCH(QString, job);
        TestDatabase db;
        const int key = TemplateStore::CreateBlank(QStringLiteral("Form"), 0);
        FieldData field;
        field.FieldName = QStringLiteral("Name");
        // Gives the deletion and the field replacement rows to delete, so that the refusal on
        // Field is met.
        FieldStore::ReplaceTemplateFields(App::Connection(), key, {field, field});
        WordListStore words;
        const int list = words.NewKey();
        words.Close();
        words.IsNew = true;
        words.FUWID = list;
        words.FUWName = QStringLiteral("Towns");
        words.Save();
        // Set up after the fields and the word list are stored. The first two jobs then run into
        // the refused DELETE on Field, and the word list job into the refused INSERT on Word.
        TestDatabase::refuse(QStringLiteral("Field"), QStringLiteral("DELETE"),
                             QStringLiteral("1 = 1"), QStringLiteral("refused"));
        TestDatabase::refuse(QStringLiteral("Word"), QStringLiteral("INSERT"),
                             QStringLiteral("1 = 1"), QStringLiteral("refused"));
        // The view lists the statements of the asking session alone, so it has to be read on App's
        // connection. The count is compared with the one taken before the job, not with 0.
        const QString prepared = QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements");
        const int before = TestDatabase::scalar(prepared).toInt();
        LoggedMessages logged;
        try {
            if (job == QLatin1String("delete"))
                TemplateStore().Delete(key);
            else if (job == QLatin1String("fields"))
                FieldStore::ReplaceTemplateFields(App::Connection(), key, {field});
            else
                WordListStore::ReplaceList(list, QStringLiteral("Towns"),
                                           {{1, QStringLiteral("Bonn")}});
            QFAIL("the refused statement went through");
        } catch (const StoreError &error) {
            QCOMPARE(error.message(), QStringLiteral("refused"));
        }
        // A session whose transaction has failed refuses further queries until it is rolled back,
        // so this count also shows that the job ended its transaction.
        QCOMPARE(TestDatabase::scalar(prepared).toInt(), before);
        // In a failed transaction the server refuses DEALLOCATE too, and the driver then logs that
        // it could not free the statement. A prepared statement must not be left to be freed at
        // that point.
        QVERIFY2(!logged.all().contains(QStringLiteral("Unable to free")),
                 qPrintable(logged.all()));
    }

    // Qt's driver lets some of its own statements fail without a word (freeing a prepared
    // statement, reading the catalog), and code may let a failure pass. One refused statement
    // spoils the server's transaction, and the server answers COMMIT with a rollback that the
    // driver reports as done. The commit is then a failure in the server's words, nothing of
    // the group stays, and the connection is ready for the next one.
    void commitAfterAPassedOverRefusalFails()
    {
        TestDatabase db;
        TestDatabase::refuse(QStringLiteral("Template"), QStringLiteral("INSERT"),
                             QStringLiteral("NEW.DocumentName = 'Refused'"),
                             QStringLiteral("no forms of that name here"));
        const QString count = QStringLiteral("SELECT COUNT(*) FROM Template");
        try {
            Transaction transaction(App::Connection());
            TemplateStore::CreateBlank(QStringLiteral("Kept"), 0);
            QSqlQuery passedOver(App::Connection());
            // Run on a bare QSqlQuery, so the failure comes back as false and no StoreError is
            // thrown: the transaction goes on to commit as if nothing had happened.
            QVERIFY(!passedOver.exec(QStringLiteral(
                "INSERT INTO Template (DocumentID, DocumentName) VALUES (990, 'Refused')")));
            transaction.commit();
            QFAIL("the commit of a refused transaction was reported as done");
        } catch (const StoreError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("no forms of that name here")),
                     qPrintable(error.message()));
        }
        QVERIFY(!Transaction::IsOpenOn(App::Connection()));
        // The template named Kept was accepted before the refusal and must be gone as well.
        QCOMPARE(TestDatabase::scalar(count).toInt(), 0);
        const int key = TemplateStore::CreateBlank(QStringLiteral("Next"), 0);
        QCOMPARE(TestDatabase::scalar(count).toInt(), 1);
        TemplateStore stored;
        stored.OpenByID(key);
        QVERIFY(stored.Read());
        QCOMPARE(stored.DocumentName, QStringLiteral("Next"));
    }

    // The server ends the session in the middle of a change. The change's later statements
    // fail too instead of running on their own on a new session, so nothing of it is stored;
    // once it has ended, the next statement connects again.
    void sessionEndedInsideATransactionStoresNothingOfIt()
    {
        TestDatabase db;
        const QSqlDatabase app = App::Connection();
        const int session = TestDatabase::scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        // A second session is needed both to end App's session and to look at what was stored
        // without making App's connection reconnect.
        QSqlDatabase other = db.connectAgain(QStringLiteral("ending-elsewhere"));
        const QString insert = QStringLiteral("INSERT INTO FUW (FUWID, FUWName) VALUES (?, ?)");
        {
            Transaction transaction(app);
            StoreQuery::Run(app, insert, {501, QStringLiteral("Before the end")});
            TestDatabase::scalar(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(session),
                                 other);
            QVERIFY_THROWS_EXCEPTION(
                StoreError, StoreQuery::Run(app, insert, {502, QStringLiteral("Met the end")}));
            QVERIFY(ConnectionRecovery::IsLost(app));
            // The statement most at risk: on a new session it would run outside the transaction,
            // and row 503 would be stored by itself.
            QVERIFY_THROWS_EXCEPTION(
                StoreError, StoreQuery::Run(app, insert, {503, QStringLiteral("After the end")}));
            QVERIFY_THROWS_EXCEPTION(StoreError, transaction.commit());
        }
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM FUW"), other).toInt(),
                 0);
        // The Transaction has gone out of scope, so this statement may connect again. Its row is
        // then the sole one in FUW, which is why the query below needs no WHERE.
        StoreQuery::Run(app, insert, {504, QStringLiteral("On the new session")});
        QVERIFY(!ConnectionRecovery::IsLost(app));
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT FUWName FROM FUW"), other).toString(),
                 QStringLiteral("On the new session"));
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("ending-elsewhere"));
    }
};

OVERPRINT_TEST(ServerConnectionTest);
#include "tst_serverconnection.moc"
