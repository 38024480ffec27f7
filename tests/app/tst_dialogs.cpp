#include "Dialogs.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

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

#include "tst_dialogs.moc"
