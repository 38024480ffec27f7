// Reads of ours on a server connection that listens for other workstations' changes, as the
// window's does: they go in one round trip through libpq like anywhere else, and every
// notification that arrives while they run still reaches QSqlDriver::notification, once, as
// the driver would have given it.

#include "App.h"
#include "Libpq.h"
#include "SqlDialect.h"
#include "StatementLog.h"
#include "StoreError.h"
#include "StoredBytes.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "Transaction.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <future>
#include <memory>
#include <thread>

namespace {

constexpr int kLock = 4711;
const QString kOther = QStringLiteral("other-workstation");
const QString kAnnouncer = QStringLiteral("announcer");

enum class Read { Picture, Rows, Refused };
enum class Sent { Before, During, InTransaction };

QString channel()
{
    return QLatin1String(SqlDialect::NavigationChannel);
}

// What another workstation's save announces, sent on other (committed at once).
void announce(QSqlDatabase other, const QString &payload = QStringLiteral("Template"))
{
    QSqlQuery q(other);
    QVERIFY(q.prepare(QStringLiteral("SELECT pg_notify(?, ?)")));
    q.addBindValue(channel());
    q.addBindValue(payload);
    QVERIFY(q.exec());
}

// Another workstation that holds the lock kLock until App's session waits for it, then
// announces a change and lets the session go: the notification reaches App's session while its
// statement runs, and the statement cannot end before it has been sent.
class AnnouncerWhileWaited
{
public:
    explicit AnnouncerWhileWaited(const TestDatabase &db)
    {
        std::future<void> locked = locked_.get_future();
        thread_ = std::thread([this, &db] {
            {
                QSqlDatabase other = db.connectAgain(kAnnouncer);
                QSqlQuery q(other);
                q.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kLock));
                locked_.set_value();
                // Until App's session waits for the lock; bounded, so that a fault elsewhere
                // fails the test instead of hanging it.
                for (int tries = 0; tries < 5000; ++tries) {
                    q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = "
                                          "'advisory' AND NOT granted"));
                    if (q.next() && q.value(0).toInt() > 0)
                        break;
                    QThread::msleep(2);
                }
                announce(other);
                q.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kLock));
            }
            QSqlDatabase::removeDatabase(kAnnouncer);
        });
        locked.wait();
    }
    ~AnnouncerWhileWaited() { thread_.join(); }

private:
    std::promise<void> locked_;
    std::thread thread_;
};

// The statement of kind, with a wait for kLock inside it when waits.
QString statementOf(Read kind, bool waits)
{
    const QString from = waits ? QStringLiteral("Template, pg_advisory_xact_lock(%1)").arg(kLock)
                               : QStringLiteral("Template");
    switch (kind) {
    case Read::Picture:
        return QStringLiteral("SELECT TemplatePicture FROM %1 WHERE DocumentID = $1").arg(from);
    case Read::Rows:
        return QStringLiteral("SELECT DocumentName FROM %1 WHERE DocumentID = ?").arg(from);
    case Read::Refused:
        return QStringLiteral("SELECT 1 / (DocumentID - DocumentID) FROM %1 WHERE DocumentID = ?")
            .arg(from);
    }
    return QString();
}

// Runs sql, a statement of kind, on App's connection the way of ours, and checks what it gave.
void readOurWay(Read kind, const QString &sql, int key, const QByteArray &stored)
{
    const QSqlDatabase db = App::Connection();
    switch (kind) {
    case Read::Picture: {
        QByteArray bytes;
        QCOMPARE(Libpq::ReadBytes(db, sql.toUtf8().constData(), key, &bytes), Libpq::Outcome::Read);
        QVERIFY(bytes == stored);
        return;
    }
    case Read::Rows: {
        std::optional<QSqlQuery> rows = Libpq::Select(db, sql, {key});
        QVERIFY(rows.has_value());
        QVERIFY(rows->next());
        QCOMPARE(rows->value(0).toString(), QStringLiteral("Form"));
        return;
    }
    case Read::Refused:
        try {
            Libpq::Select(db, sql, {key});
            QFAIL("the division by zero went through");
        } catch (const StoreError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("division by zero")),
                     qPrintable(error.message()));
        }
        return;
    }
}

// App's connection on a fresh server database, listening as the window's does, with one
// template holding stored as its picture, what the driver announces heard, and another
// workstation on the same database.
struct Listening
{
    explicit Listening(const QByteArray &picture) : stored(picture)
    {
        key = StoredBytes::TemplateHolding(stored);
        QSqlDriver *driver = App::Connection().driver();
        subscribed = driver->subscribeToNotification(channel());
        QCoreApplication::processEvents();
        heard = std::make_unique<QSignalSpy>(driver, &QSqlDriver::notification);
        other = db.connectAgain(kOther);
    }
    ~Listening()
    {
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(kOther);
    }

    TestDatabase db;
    QByteArray stored;
    int key = 0;
    bool subscribed = false;
    std::unique_ptr<QSignalSpy> heard;
    QSqlDatabase other;
};

} // namespace

Q_DECLARE_METATYPE(Read)
Q_DECLARE_METATYPE(Sent)

class ListeningConnectionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestDatabase::setBackend(TestDatabase::Backend::Postgres); }
    void cleanupTestCase() { TestDatabase::setBackend(TestDatabase::Backend::Sqlite); }
    void init() { OVERPRINT_REQUIRE_SERVER(); }

    void notificationDuringOurReadArrivesOnce_data()
    {
        QTest::addColumn<Read>("kind");
        QTest::addColumn<Sent>("sent");
        QTest::newRow("picture, sent just before") << Read::Picture << Sent::Before;
        QTest::newRow("picture, sent while it runs") << Read::Picture << Sent::During;
        QTest::newRow("picture, in a transaction") << Read::Picture << Sent::InTransaction;
        QTest::newRow("rows, sent just before") << Read::Rows << Sent::Before;
        QTest::newRow("rows, sent while it runs") << Read::Rows << Sent::During;
        QTest::newRow("rows, in a transaction") << Read::Rows << Sent::InTransaction;
        QTest::newRow("refused, sent just before") << Read::Refused << Sent::Before;
        QTest::newRow("refused, sent while it runs") << Read::Refused << Sent::During;
    }
    // libpq takes whatever the socket holds with our answer, notifications too, and then the
    // driver's socket notifier has nothing left to wake it for: without a hand-over the
    // navigation would not hear of the change until the driver's next statement of its own.
    void notificationDuringOurReadArrivesOnce()
    {
        QFETCH(Read, kind);
        QFETCH(Sent, sent);
        Listening f(StoredBytes::Noise(3000, 3));
        QVERIFY(f.subscribed);
        QSignalSpy &heard = *f.heard;
        {
            StatementLog log;
            // The check the driver queued after setting up the log would find what our read
            // took; the read runs with none waiting, as after any open a while ago.
            QCoreApplication::processEvents();
            const QString sql = statementOf(kind, sent == Sent::During);
            if (sent == Sent::During) {
                const AnnouncerWhileWaited announcer(f.db);
                readOurWay(kind, sql, f.key, f.stored);
            } else if (sent == Sent::InTransaction) {
                // The server keeps it from a session inside a transaction until that ends.
                Transaction transaction(App::Connection());
                announce(f.other);
                readOurWay(kind, sql, f.key, f.stored);
                transaction.commit();
            } else {
                announce(f.other);
                readOurWay(kind, sql, f.key, f.stored);
            }
            // Nothing else runs on the connection until it has arrived.
            QTRY_COMPARE(heard.count(), 1);
            const QList<QVariant> arrived = heard.takeFirst();
            QCOMPARE(arrived.at(0).toString(), channel());
            QCOMPARE(arrived.at(1).value<QSqlDriver::NotificationSource>(),
                     QSqlDriver::OtherSource);
            QCOMPARE(arrived.at(2).toString(), QStringLiteral("Template"));

            // One statement, sent once, nothing prepared around it.
            QCOMPARE(log.count(QStringLiteral("WHERE DocumentID =")), 1);
            QCOMPARE(log.count(QStringLiteral("PREPARE")), 0);
        }
        // Neither our next read nor the driver's next statement hands it on a second time.
        readOurWay(kind, statementOf(kind, false), f.key, f.stored);
        TestDatabase::scalar(QStringLiteral("SELECT 1"));
        QCoreApplication::processEvents();
        QCOMPARE(heard.count(), 0);
    }

    // Several that arrive with one answer are handed on in the order they were sent.
    void notificationsKeepTheirOrder()
    {
        Listening f(StoredBytes::Noise(100, 4));
        QVERIFY(f.subscribed);
        QSignalSpy &heard = *f.heard;
        QStringList sent;
        for (int i = 0; i < 5; ++i) {
            sent << QStringLiteral("change %1").arg(i);
            announce(f.other, sent.last());
        }
        QVERIFY(Libpq::Select(App::Connection(), statementOf(Read::Rows, false), {f.key}));
        QTRY_COMPARE(heard.count(), sent.size());
        QStringList payloads;
        for (const QList<QVariant> &arrived : std::as_const(heard))
            payloads << arrived.at(2).toString();
        QCOMPARE(payloads, sent);
    }
};

OVERPRINT_TEST(ListeningConnectionTest);
#include "tst_serverlisten.moc"
