#include "PreviewCanvas.h"
#include "SocketListener.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucDocument.h"
#include "ucField.h"

#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Pairs = QList<QPair<QString, QString>>;

namespace {

QString freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QString::number(probe.serverPort());
}

// Sends one message and waits for the reply; the event loop keeps running meanwhile, so the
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

// Sends each connection's messages on a connection of its own, one after another, each
// message after the reply to the one before, and ends each connection; all on another thread
// while this one, the window's, is held up. Returns the replies, all connections together.
QByteArray sendHoldingTheWindow(quint16 port, const QList<QStringList> &connections)
{
    QByteArray replies;
    std::thread client([&] {
        for (const QStringList &messages : connections) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                close(fd);
                return;
            }
            timeval limit{10, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            char buffer[64];
            for (const QString &message : messages) {
                const QByteArray bytes = message.toUtf8();
                if (::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) !=
                    bytes.size())
                    break;
                const ssize_t n = recv(fd, buffer, 2, MSG_WAITALL);
                if (n > 0)
                    replies.append(buffer, n);
            }
            shutdown(fd, SHUT_WR);
            while (recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
            close(fd);
        }
    });
    client.join();
    return replies;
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

    // Messages that arrive while the window is busy are applied together once it is free: the
    // form ends as if each had been applied in turn, and the preview shows the last values.
    void burstEndsAsAppliedInOrder_data()
    {
        QTest::addColumn<QList<QStringList>>("connections");
        QTest::addColumn<Pairs>("expected");
        QTest::newRow("the same field from connection to connection")
            << QList<QStringList>{{"h\tCustomer\tFirst Ltd"},
                                  {"h\tCustomer\tSecond Ltd"},
                                  {"h\tCustomer\tThird Ltd"}}
            << Pairs{{"Customer", "Third Ltd"}, {"Quantity", "40"}};
        QTest::newRow("several messages on one connection, then others")
            << QList<QStringList>{{"h\tCustomer\tACME\tQuantity\t1", "h\tQuantity\t2"},
                                  {"h\tCustomer\tBeta Works"},
                                  {"h\tNo such field\tx\tPackages\t7\tQuantity\t3"}}
            << Pairs{{"Customer", "Beta Works"}, {"Quantity", "3"}, {"Packages", "7"}};
        QTest::newRow("overwritten within a message and set back later")
            << QList<QStringList>{{"h\tRemarks\tfirst\tRemarks\tsecond"},
                                  {"h\tRemarks\tthird\tQuantity\t9"},
                                  {"h\tRemarks\tsecond"}}
            << Pairs{{"Remarks", "second"}, {"Quantity", "9"}, {"Customer", "Harbour View Hotel"}};
    }
    void burstEndsAsAppliedInOrder()
    {
        QFETCH(QList<QStringList>, connections);
        QFETCH(Pairs, expected);
        WindowFixture f(true, QStringLiteral("Yes"), freePort());
        f.selectTemplate(0);
        ucDocument *document = f.window->documentPanel();
        QVERIFY(document);
        const auto valueOf = [&](const QString &name) {
            return document->slotValue(document->document().SlotOf(name));
        };
        const QString customerBefore = valueOf(QStringLiteral("Customer"));
        qsizetype count = 0;
        for (const QStringList &messages : connections)
            count += messages.size();
        // Every message is answered while the window is not free to apply any.
        QCOMPARE(sendHoldingTheWindow(f.window->listener()->port(), connections),
                 QByteArray("OK").repeated(count));
        QCOMPARE(valueOf(QStringLiteral("Customer")), customerBefore);
        for (const auto &[name, value] : expected)
            QTRY_COMPARE(valueOf(name), value);
        const QStringList shown = previewTexts(*f.window);
        for (const auto &[name, value] : expected)
            QVERIFY2(shown.contains(value), qPrintable(value));
        QVERIFY(!f.window->dirty());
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
