#include "PreviewCanvas.h"
#include "SocketListener.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucDocument.h"
#include "ucField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QString freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QString::number(probe.serverPort());
}

// Sends one message and waits for the reply and for the connection's end, which the listener
// closes only after the message was applied; the event loop keeps running meanwhile, so the
// window can apply it.
QByteArray send(quint16 port, const QByteArray &message)
{
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    if (!client.waitForConnected(5000))
        return "no connection";
    client.write(message);
    client.flush();
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (reply.isEmpty() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (client.bytesAvailable() || client.waitForReadyRead(20))
            reply += client.readAll();
    }
    client.disconnectFromHost();
    // Give the window the moment it needs to apply the message before the test looks.
    QTest::qWait(100);
    return reply;
}

} // namespace

class WindowListenerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onlyTheExactSwitchOnWordListens_data()
    {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<bool>("running");
        QTest::newRow("Yes") << "Yes" << true;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("YES") << "YES" << false;
        QTest::newRow("No") << "No" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyTheExactSwitchOnWordListens()
    {
        QFETCH(QString, listen);
        QFETCH(bool, running);
        WindowFixture f(true, listen, freePort());
        QCOMPARE(f.window->listener() != nullptr, running);
        if (running)
            QVERIFY(f.window->listener()->isRunning());
    }

    void portInUseKeepsTheProgramRunning()
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        const QString port = QString::number(taken.serverPort());
        WindowFixture f(true, QStringLiteral("Yes"), port);
        QVERIFY(!f.window->listener());
        QVERIFY2(f.window->statusText().contains(port), qPrintable(f.window->statusText()));
        QVERIFY(f.dialogs->calls.isEmpty());
        QVERIFY(f.window->isVisible());
        f.selectTemplate(0);
        QCOMPARE(f.window->activeWindowMode(), ActiveWindow::Document);
    }

    void messageFillsTheOpenDocument()
    {
        WindowFixture f(true, QStringLiteral("Yes"), freePort());
        QVERIFY(f.window->listener());
        f.selectTemplate(0);
        const QByteArray reply =
            send(f.window->listener()->port(),
                 "order\tCustomer\tACME Trading\tNo such field\tx\tQuantity\t12");
        QCOMPARE(reply, QByteArray("OK"));
        QCOMPARE(f.window->documentPanel()->slotValue(3), QStringLiteral("ACME Trading"));
        QVERIFY(previewTexts(*f.window).contains(QStringLiteral("ACME Trading")));
        QVERIFY(previewTexts(*f.window).contains(QStringLiteral("12")));
        QVERIFY(!f.window->dirty());
    }

    void messageDuringDesignIsAnsweredAndDropped()
    {
        WindowFixture f(true, QStringLiteral("Yes"), freePort());
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        const FieldDataList before = ucField::FieldList();
        QCOMPARE(send(f.window->listener()->port(), "h\tCustomer\tACME"), QByteArray("OK"));
        QCOMPARE(f.window->activeWindowMode(), ActiveWindow::Template);
        QCOMPARE(ucField::FieldList(), before);
        QVERIFY(!f.window->dirty());
        QVERIFY(!previewTexts(*f.window).contains(QStringLiteral("ACME")));
    }

    void quietClientDoesNotHoldUpTheNext()
    {
        WindowFixture f(true, QStringLiteral("Yes"), freePort(), 0.3);
        f.selectTemplate(0);
        QTcpSocket quiet;
        quiet.connectToHost(QHostAddress::LocalHost, f.window->listener()->port());
        QVERIFY(quiet.waitForConnected(5000));
        QCOMPARE(send(f.window->listener()->port(), "order\tCustomer\tACME Trading"),
                 QByteArray("OK"));
        QCOMPARE(f.window->documentPanel()->slotValue(3), QStringLiteral("ACME Trading"));
        QTRY_COMPARE(quiet.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(quiet.readAll(), QByteArray());
    }

    void closingWithAClientConnectedEndsCleanly()
    {
        WindowFixture f(true, QStringLiteral("Yes"), freePort());
        QTcpSocket idle;
        idle.connectToHost(QHostAddress::LocalHost, f.window->listener()->port());
        QVERIFY(idle.waitForConnected(5000));
        QElapsedTimer clock;
        clock.start();
        f.window->close();
        QVERIFY(!f.window->listener());
        QVERIFY(clock.elapsed() < 5000);
        QTRY_COMPARE(idle.state(), QAbstractSocket::UnconnectedState);
    }
};

OVERPRINT_TEST(WindowListenerTest);

#include "tst_window_listener.moc"
