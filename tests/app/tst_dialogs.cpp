#include "Dialogs.h"
#include "TestMain.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

// The desktop's opener is a real program that answers after it has started; a fake one on
// PATH stands in for a desktop that has no handler for the address.
class DesktopOpenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openerThatFailsIsReported_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("no method, with a reason")
            << 3 << QStringLiteral("xdg-open: no method available for opening it");
        QTest::newRow("action failed, silently") << 4 << QString();
    }
    void openerThatFailsIsReported()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, errorText);
        QTemporaryDir bin;
        const QString seen = bin.filePath(QStringLiteral("seen"));
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n%2exit %3\n")
                         .arg(seen,
                              errorText.isEmpty()
                                  ? QString()
                                  : QStringLiteral("echo '%1' >&2\n").arg(errorText),
                              QString::number(exitCode))
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));

        bool failed = false;
        QString reason = QStringLiteral("not called");
        const QUrl url(QStringLiteral("https://example.org/a b?x=1#part"));
        DesktopDialogs dialogs;
        const bool started = dialogs.openExternal(url, [&](const QString &why) {
            failed = true;
            reason = why;
        });
        qputenv("PATH", path);
        QVERIFY(started);
        QTRY_VERIFY(failed);
        // The opener's process object goes once the loop gets to it; a leak checker would
        // otherwise count it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(reason, errorText);
        QFile argument(seen);
        QVERIFY(argument.open(QIODevice::ReadOnly));
        QCOMPARE(QUrl(QString::fromUtf8(argument.readAll())), url);
    }
};

OVERPRINT_TEST(DesktopOpenTest);

// The real question box: Enter presses the button the caller named, so that a question whose
// Yes deletes is not answered Yes by a hurried Enter.
class DesktopQuestionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enterGivesTheNamedAnswer_data()
    {
        QTest::addColumn<Dialogs::Answer>("onEnter");
        QTest::addColumn<bool>("answer");
        QTest::newRow("No") << Dialogs::Answer::No << false;
        QTest::newRow("Yes") << Dialogs::Answer::Yes << true;
    }
    void enterGivesTheNamedAnswer()
    {
        QFETCH(Dialogs::Answer, onEnter);
        QFETCH(bool, answer);
        bool pressed = false, stayed = false;
        QTimer enter;
        connect(&enter, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            enter.stop();
            pressed = true;
            QTest::keyClick(box, Qt::Key_Return);
            // A box that Enter does not answer would wait for ever.
            if (box->isVisible()) {
                stayed = true;
                box->done(-1);
            }
        });
        enter.start(0);
        DesktopDialogs dialogs;
        const bool given = dialogs.question(nullptr, QStringLiteral("Delete it?"), onEnter);
        QVERIFY(pressed);
        QVERIFY(!stayed);
        QCOMPARE(given, answer);
    }
};

OVERPRINT_TEST(DesktopQuestionTest);

#include "tst_dialogs.moc"
