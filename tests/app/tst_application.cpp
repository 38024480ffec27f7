#include "Application.h"
#include "ScriptedDialogs.h"
#include "StoreError.h"
#include "TestMain.h"

#include <QTimer>
#include <stdexcept>

namespace {

// Throws one kind of failure from wherever it is called.
[[noreturn]] void fail(int kind)
{
    switch (kind) {
    case 0:
        throw StoreError(QStringLiteral("database is locked"));
    case 1:
        throw std::runtime_error("out of paper trays");
    default:
        throw 42;
    }
}

// An object whose handling of any event runs a given function.
class Thrower : public QObject
{
public:
    explicit Thrower(std::function<void()> onEvent) : onEvent_(std::move(onEvent)) {}
    bool event(QEvent *) override
    {
        onEvent_();
        return true;
    }

private:
    std::function<void()> onEvent_;
};

} // namespace

// A failure that escapes an event handler is reported and the program goes on.
class ApplicationTest : public QObject
{
    Q_OBJECT
private:
    ScriptedDialogs *dialogs = nullptr;

private Q_SLOTS:
    void init() { dialogs = ScriptedDialogs::installNew(); }

    void escapedFailureIsReported_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("reason");
        const QStringList routes{"sent event", "timer", "posted call"};
        for (const QString &route : routes) {
            QTest::newRow(qPrintable(route + QLatin1String(", database")))
                << 0 << route << QStringLiteral("database is locked");
            QTest::newRow(qPrintable(route + QLatin1String(", standard")))
                << 1 << route << QStringLiteral("out of paper trays");
            QTest::newRow(qPrintable(route + QLatin1String(", anything")))
                << 2 << route << QString();
        }
    }
    void escapedFailureIsReported()
    {
        QFETCH(int, kind);
        QFETCH(QString, route);
        QFETCH(QString, reason);
        QVERIFY(qobject_cast<Application *>(qApp));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bool ran = false;
        if (route == QLatin1String("sent event")) {
            // Straight through notify(), as every input event goes. (A real widget's mouse
            // handling is left out: Qt's widget code keeps no cleanup for an exception and
            // leaks the event's copies, which a leak checker would count against this test.)
            Thrower thrower([&] {
                ran = true;
                fail(kind);
            });
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
        } else if (route == QLatin1String("timer")) {
            QTimer::singleShot(0, this, [&] {
                ran = true;
                fail(kind);
            });
            QTRY_VERIFY(ran);
        } else {
            QMetaObject::invokeMethod(
                this,
                [&] {
                    ran = true;
                    fail(kind);
                },
                Qt::QueuedConnection);
            QTRY_VERIFY(ran);
        }
        QVERIFY(ran);
        QCOMPARE(dialogs->kinds(), QStringList{QStringLiteral("warning")});
        QCOMPARE(dialogs->calls[0].text,
                 Application::failureText(kind == 0 ? QStringLiteral("The database reported "
                                                                     "a problem: ") +
                                                          reason
                                                    : reason));
        if (!reason.isEmpty())
            QVERIFY(dialogs->calls[0].text.contains(reason));
        // The handler never got to take its wait cursor back; the report does.
        QVERIFY(!QApplication::overrideCursor());

        // The event loop carries on: the next event is delivered as usual.
        bool next = false;
        QTimer::singleShot(0, this, [&] { next = true; });
        QTRY_VERIFY(next);
    }
};

OVERPRINT_TEST(ApplicationTest);

#include "tst_application.moc"
