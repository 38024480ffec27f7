#include "CodePage.h"
#include "ListenerMessage.h"
#include "SocketListener.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Pairs = QList<QPair<QString, QString>>;

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on: bound once by the system's choice, then let go.
quint16 freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A bare TCP client on the test's own thread. Its waits keep the event loop running, because
// the listener hands each message to this thread and waits for it before reading on.
class Client
{
public:
    // receiveBuffer, when set, limits the receive buffer (the system doubles it).
    explicit Client(quint16 port, int receiveBuffer = 0)
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0) {
            setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
            // Single bytes go out at once, without waiting for the replies' acknowledgements.
            const int one = 1;
            setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        }
        sockaddr_in address = loopback(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~Client() { closeNow(); }

    bool connected() const { return connected_; }
    bool send(const QByteArray &bytes)
    {
        return ::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    void endSending() { shutdown(fd_, SHUT_WR); }

    // Reads until `bytes` have come, the listener closes, or `ms` pass.
    QByteArray read(qsizetype bytes, int ms = 10000)
    {
        QByteArray got;
        QDeadlineTimer deadline(ms);
        while (got.size() < bytes && !closedByPeer_ && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0)
                continue;
            char buffer[4096];
            const size_t room = size_t(qMin<qsizetype>(sizeof buffer, bytes - got.size()));
            const ssize_t n = recv(fd_, buffer, room, 0);
            if (n <= 0)
                closedByPeer_ = true;
            else
                got.append(buffer, n);
        }
        return got;
    }
    QByteArray readToEnd(int ms = 10000) { return read(1 << 30, ms); }
    // Reads `bytes` without running the event loop, so that no hand-over is applied meanwhile.
    QByteArray readHoldingTheLoop(qsizetype bytes)
    {
        QByteArray got;
        QDeadlineTimer deadline(10000);
        while (got.size() < bytes && !deadline.hasExpired()) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0)
                continue;
            char buffer[64];
            const ssize_t n = recv(fd_, buffer, size_t(qMin<qsizetype>(64, bytes - got.size())), 0);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }
    bool closedByPeer() const { return closedByPeer_; }

    // Closes with a reset instead of an orderly end.
    void reset()
    {
        linger abort{1, 0};
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        closeNow();
    }
    void closeNow()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closedByPeer_ = false;
};

struct SendResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the command-line client and waits for it with the event loop running.
SendResult runSend(const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/overprint-send"),
                  arguments);
    SendResult result;
    if (!process.waitForStarted(10000))
        return result;
    QDeadlineTimer deadline(20000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        process.waitForFinished(5);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

std::atomic<int> brokenPipes{0};
void countBrokenPipe(int)
{
    ++brokenPipes;
}

const QByteArray kReply = QByteArrayLiteral("OK");

// A client on a thread of its own, so that the test's thread stays free to apply messages
// while the client blocks in its socket calls. Every wait is bounded; none is measured.
class ClientThread
{
public:
    // Connects, sends each piece after the reply to the one before and a pause of pauseMs,
    // then, when waitForClose, waits for the listener to end the connection, first ending its
    // own sending side when endSending.
    ClientThread(quint16 port, QList<QByteArray> pieces, int pauseMs, bool waitForClose,
                 bool endSending = false)
        : thread_([=, this] { run(port, pieces, pauseMs, waitForClose, endSending); })
    {
    }
    ~ClientThread() { thread_.join(); }

    bool connected() const { return connected_; }
    bool done() const { return done_; }
    // Meaningful once done().
    QByteArray received() const { return received_; }
    // What has come so far, while it runs.
    qsizetype receivedSoFar() const { return receivedSoFar_; }
    // Blocks this thread, event loop included, until the client is done.
    void waitHoldingTheLoop()
    {
        while (!done_)
            QThread::msleep(1);
    }
    bool closedByPeer() const { return closedByPeer_; }
    bool cutOff() const { return cutOff_; }

private:
    void run(quint16 port, const QList<QByteArray> &pieces, int pauseMs, bool waitForClose,
             bool endSending)
    {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(port);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            connected_ = true;
            for (const QByteArray &piece : pieces) {
                if (cutOff_ || closedByPeer_)
                    break;
                QThread::msleep(pauseMs);
                if (::send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL) !=
                    piece.size()) {
                    cutOff_ = true;
                    break;
                }
                readUpTo(fd, received_.size() + kReply.size());
                if (closedByPeer_)
                    cutOff_ = true;
            }
            if (endSending)
                shutdown(fd, SHUT_WR);
            if (waitForClose)
                readUpTo(fd, 1 << 20);
        }
        close(fd);
        done_ = true;
    }

    void readUpTo(int fd, qsizetype total)
    {
        QDeadlineTimer deadline(20000);
        while (received_.size() < total && !closedByPeer_ && !deadline.hasExpired()) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                closedByPeer_ = true;
            else
                received_.append(buffer, n);
            receivedSoFar_ = received_.size();
        }
    }

    std::atomic<bool> connected_{false};
    std::atomic<bool> done_{false};
    std::atomic<qsizetype> receivedSoFar_{0};
    QByteArray received_;
    bool closedByPeer_ = false;
    bool cutOff_ = false;
    std::thread thread_;
};

} // namespace

class ListenerMessageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pairs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Pairs>("expected");
        QTest::newRow("empty") << "" << Pairs{};
        QTest::newRow("header only") << "H" << Pairs{};
        QTest::newRow("name without value") << "H\tA" << Pairs{};
        QTest::newRow("odd name ignored") << "H\tA\t1\tB" << Pairs{{"A", "1"}};
        QTest::newRow("two pairs") << "H\tN1\tV1\tN2\tV2" << Pairs{{"N1", "V1"}, {"N2", "V2"}};
        QTest::newRow("empty header") << "\tA\t1" << Pairs{{"A", "1"}};
        QTest::newRow("empty value") << "H\tA\t" << Pairs{{"A", ""}};
        QTest::newRow("empty name") << "H\t\t1" << Pairs{{"", "1"}};
        QTest::newRow("line end stays with value") << "H\tA\t1\r\n" << Pairs{{"A", "1\r\n"}};
        QTest::newRow("line end stays with name") << "H\tA\t1\tB\n" << Pairs{{"A", "1"}};
        QTest::newRow("nothing trimmed") << "H\t A \t 1 " << Pairs{{" A ", " 1 "}};
        QTest::newRow("header holds anything") << "x=y\tA\t1" << Pairs{{"A", "1"}};
    }
    void pairs()
    {
        QFETCH(QString, text);
        QFETCH(Pairs, expected);
        QCOMPARE(ParseListenerMessage(text), expected);
    }

    void traceShowsControlsEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("trace");
        QTest::newRow("plain") << "Order 12" << QByteArray("Received: Order 12\n");
        QTest::newRow("tabs and line end") << "H\tA\t1\r\n"
                                           << QByteArray("Received: H\\tA\\t1\\r\\n\n");
        QTest::newRow("clear screen and title")
            << "\x1b[2J\x1b]0;owned\x07" << QByteArray("Received: \\x1b[2J\\x1b]0;owned\\x07\n");
        QTest::newRow("nul, backspace, delete") << QString::fromLatin1("a\0b\bc\x7f", 6)
                                                << QByteArray("Received: a\\x00b\\x08c\\x7f\n");
        // Some terminals obey the one-character CSI even when it arrives as UTF-8.
        QTest::newRow("eight-bit CSI")
            << u"\u009b31mred"_qs << QByteArray("Received: \\x9b31mred\n");
        QTest::newRow("direction override")
            << u"abc\u202edcba"_qs << QByteArray("Received: abc\\u202edcba\n");
        QTest::newRow("line separator") << u"a\u2028b"_qs << QByteArray("Received: a\\u2028b\n");
        QTest::newRow("tag character beyond the BMP")
            << u"x\U000E0001y"_qs << QByteArray("Received: x\\U000e0001y\n");
        QTest::newRow("half a surrogate pair") << QString(QChar(0xd800)) + u"x"_qs + QChar(0xdc00)
                                               << u"Received: \ufffdx\ufffd\n"_qs.toUtf8();
        QTest::newRow("backslash stays unambiguous")
            << "C:\\x1b" << QByteArray("Received: C:\\\\x1b\n");
        QTest::newRow("letters of any script kept")
            << u"été 中文 😀 \ufffd"_qs << u"Received: été 中文 😀 \ufffd\n"_qs.toUtf8();
    }
    void traceShowsControlsEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, trace);
        QCOMPARE(SocketListener::ReceivedTrace(text), trace);
    }
};

class CodePageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("utf-8") << "UTF-8" << QByteArray("\xc3\xa9t\xc3\xa9") << u"été"_qs;
        QTest::newRow("utf-8 cut") << "UTF-8" << QByteArray("ab\xe4\xb8") << u"ab\ufffd"_qs;
        QTest::newRow("utf-8 stray") << "UTF-8" << QByteArray("a\xa9z") << u"a\ufffdz"_qs;
        QTest::newRow("cp1252") << "CP1252" << QByteArray("\x80\xe9") << u"€é"_qs;
        QTest::newRow("cp1252 hole") << "CP1252" << QByteArray("a\x81z") << u"a\ufffdz"_qs;
        QTest::newRow("gbk") << "GBK" << QByteArray("\xd6\xd0\xce\xc4") << u"中文"_qs;
        QTest::newRow("gbk cut") << "GBK" << QByteArray("\xd6\xd0\xce") << u"中\ufffd"_qs;
        QTest::newRow("shift_jis") << "SHIFT_JIS" << QByteArray("\x93\xfa\x96\x7b") << u"日本"_qs;
        QTest::newRow("name trimmed") << " cp1252 " << QByteArray("\xe9") << u"é"_qs;
        // The converter reports the bad shift only after consuming it, at the end of the input.
        QTest::newRow("iso-2022-cn-ext shift at the end")
            << "ISO-2022-CN-EXT" << QByteArray("a\x0e") << u"a\ufffd"_qs;
        QTest::newRow("iso-2022-cn-ext shift alone")
            << "ISO-2022-CN-EXT" << QByteArray("\x0e") << u"\ufffd"_qs;
    }
    void decode()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        std::unique_ptr<CodePage> page = CodePage::open(codePage);
        QVERIFY(page);
        QCOMPARE(page->decode(bytes.constData(), size_t(bytes.size())), expected);
        // The converter carries nothing over from one message to the next.
        QCOMPARE(page->decode("ok", 2), QStringLiteral("ok"));
    }

    void encode_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("cp1252") << "CP1252" << u"€é"_qs << QByteArray("\x80\xe9");
        QTest::newRow("gbk") << "GBK" << u"中"_qs << QByteArray("\xd6\xd0");
        QTest::newRow("not in code page") << "CP1252" << u"a中b"_qs << QByteArray("a?b");
    }
    void encode()
    {
        QFETCH(QString, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        std::unique_ptr<CodePage> page = CodePage::open(codePage);
        QVERIFY(page);
        QCOMPARE(page->encode(text), expected);
    }

    void unknownNameOpensNothing() { QVERIFY(!CodePage::open(QStringLiteral("NO-SUCH-PAGE"))); }

    void emptyNameIsTheLocaleCodeSet_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
        // Plain ASCII is read as the UTF-8 it is a subset of.
        QTest::newRow("C") << QByteArray("C");
    }
    void emptyNameIsTheLocaleCodeSet()
    {
        QFETCH(QByteArray, locale);
        const QByteArray saved = qgetenv("LC_ALL");
        qputenv("LC_ALL", locale);
        std::unique_ptr<CodePage> page = CodePage::open(QString());
        qputenv("LC_ALL", saved);
        QVERIFY(page);
        QCOMPARE(page->decode("\xc3\xa9", 2), QStringLiteral("é"));
    }
};

class SocketListenerTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QObject> receiver;
    std::unique_ptr<SocketListener> listener;
    // Every message applied, in the order applied, and how many came in each hand-over.
    QStringList messages;
    QList<qsizetype> batches;
    std::function<void(const QStringList &)> onApply;

    void makeListener()
    {
        receiver = std::make_unique<QObject>();
        listener =
            std::make_unique<SocketListener>(receiver.get(), [this](const QStringList &batch) {
                QCOMPARE(QThread::currentThread(), receiver->thread());
                QVERIFY(!batch.isEmpty());
                messages << batch;
                batches << batch.size();
                if (onApply)
                    onApply(batch);
            });
    }

    quint16 startListener(const QString &codePage = QStringLiteral("UTF-8"),
                          double idleSeconds = Settings::DefaultListenIdleSeconds)
    {
        const quint16 port = freePort();
        const QString error = listener->start(QString::number(port), codePage, idleSeconds);
        if (!error.isEmpty())
            qWarning() << error;
        return listener->isRunning() ? port : 0;
    }

private Q_SLOTS:
    void init()
    {
        messages.clear();
        batches.clear();
        onApply = nullptr;
        makeListener();
    }
    void cleanup()
    {
        listener.reset();
        receiver.reset();
    }

    void badPortTextGivesNoListener_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("zero") << "0";
        QTest::newRow("above range") << "70000";
        QTest::newRow("one above") << "65536";
        QTest::newRow("negative") << "-1";
        QTest::newRow("hex") << "0x1f90";
        QTest::newRow("fraction") << "8086.5";
        QTest::newRow("two numbers") << "80 86";
    }
    void badPortTextGivesNoListener()
    {
        QFETCH(QString, port);
        const QString error = listener->start(port, QStringLiteral("UTF-8"));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(QLatin1Char('"') + port + QLatin1Char('"')), qPrintable(error));
        QVERIFY(!error.contains(QLatin1Char('\n')));
        QVERIFY(!listener->isRunning());
        QCOMPARE(listener->port(), quint16(0));
    }

    void portTextMayHaveSpacesAndSign()
    {
        const quint16 port = freePort();
        QCOMPARE(listener->start(QStringLiteral("  +%1 ").arg(port), QString()), QString());
        QVERIFY(listener->isRunning());
        QCOMPARE(listener->port(), port);
    }

    void portInUseGivesNoListener()
    {
        const quint16 port = freePort();
        const int other = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(port);
        QCOMPARE(bind(other, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(listen(other, 4), 0);
        const QString error = listener->start(QString::number(port), QString());
        close(other);
        QVERIFY2(error.contains(QString::number(port)), qPrintable(error));
        QVERIFY(!listener->isRunning());
    }

    void unknownCodePageGivesNoListener()
    {
        const quint16 port = freePort();
        const QString error = listener->start(QString::number(port), QStringLiteral("KLINGON-8"));
        QVERIFY(error.contains(QStringLiteral("KLINGON-8")));
        QVERIFY(error.contains(QString::number(port)));
        QVERIFY(!listener->isRunning());
        Client client(port);
        QVERIFY(!client.connected());
    }

    void listensOnLoopbackOnly()
    {
        const quint16 port = startListener();
        QVERIFY(port);
        // The same port on every other address is still free.
        const int other = socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in any = loopback(port);
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        const bool boundAny = bind(other, reinterpret_cast<sockaddr *>(&any), sizeof any) == 0;
        close(other);
        QVERIFY(!boundAny);
        sockaddr_in second = loopback(port);
        second.sin_addr.s_addr = htonl(0x7f000002); // 127.0.0.2
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        const bool connected =
            ::connect(probe, reinterpret_cast<sockaddr *>(&second), sizeof second) == 0;
        close(probe);
        QVERIFY(!connected);
    }

    void sendAppliesInOrderAndPrintsTheReply()
    {
        const quint16 port = startListener();
        QVERIFY(port);
        const QStringList values = {QStringLiteral("1"), QStringLiteral("zwei"),
                                    QStringLiteral("três")};
        QStringList expected;
        for (const QString &value : values) {
            const SendResult result =
                runSend({QStringLiteral("--port"), QString::number(port),
                         QStringLiteral("A=") + value, QStringLiteral("B=x=y")});
            QCOMPARE(result.exitCode, 0);
            QCOMPARE(result.out, QStringLiteral("OK\n"));
            expected << QStringLiteral("overprint-send\tA\t%1\tB\tx=y").arg(value);
            // The listener does not wait for this thread: the message is applied when its
            // event loop next runs.
            QTRY_COMPARE(messages, expected);
        }
        QVERIFY(listener->isRunning());
    }

    void bytesDecodeIntoMessages_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("line end kept")
            << "UTF-8" << QByteArray("H\tA\t1\r\n") << QStringList{"H\tA\t1\r\n"};
        QTest::newRow("cp1252") << "CP1252" << QByteArray("H\tA\t\x80\xe9")
                                << QStringList{u"H\tA\t€é"_qs};
        QTest::newRow("gbk") << "GBK" << QByteArray("H\tA\t\xd6\xd0\xce\xc4")
                             << QStringList{u"H\tA\t中文"_qs};
        const QByteArray a1023(1023, 'a');
        QTest::newRow("utf-8 cut at 1024")
            << "UTF-8" << a1023 + "\xc3\xa9" << QStringList{a1023 + u"\ufffd"_qs, u"\ufffd"_qs};
        QTest::newRow("gbk cut at 1024")
            << "GBK" << a1023 + "\xd6\xd0" << QStringList{a1023 + u"\ufffd"_qs, u"\ufffd"_qs};
        const QByteArray x(2500, 'x');
        QTest::newRow("long message in pieces")
            << "UTF-8" << x
            << QStringList{QString(1024, u'x'), QString(1024, u'x'), QString(452, u'x')};
    }
    void bytesDecodeIntoMessages()
    {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const quint16 port = startListener(codePage);
        QVERIFY(port);
        Client client(port);
        QVERIFY(client.connected());
        QVERIFY(client.send(bytes));
        client.endSending();
        // One reply per piece, then the listener closes because we ended our side.
        QCOMPARE(client.readToEnd(), kReply.repeated(expected.size()));
        QVERIFY(client.closedByPeer());
        QTRY_COMPARE(messages, expected);
    }

    void sendEncodesWithItsEncoding_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("value");
        QTest::newRow("cp1252") << "CP1252" << u"€ café"_qs;
        QTest::newRow("gbk") << "GBK" << u"中文"_qs;
    }
    void sendEncodesWithItsEncoding()
    {
        QFETCH(QString, codePage);
        QFETCH(QString, value);
        const quint16 port = startListener(codePage);
        QVERIFY(port);
        const SendResult result =
            runSend({QStringLiteral("--port=%1").arg(port), QStringLiteral("--encoding"), codePage,
                     QStringLiteral("Name=") + value});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("OK\n"));
        QTRY_COMPARE(messages, QStringList{QStringLiteral("overprint-send\tName\t") + value});
    }

    void sendReportsFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nobody listening")
            << QStringList{"--port", QString::number(freePort()), "A=1"};
        QTest::newRow("not a pair") << QStringList{"A"};
        QTest::newRow("bad port") << QStringList{"--port", "70000", "A=1"};
        QTest::newRow("unknown encoding") << QStringList{"--encoding", "KLINGON-8", "A=1"};
        QTest::newRow("not in encoding") << QStringList{"--encoding", "CP1252", u"A=中"_qs};
        QTest::newRow("tab in value") << QStringList{"A=1\t2"};
    }
    void sendReportsFailures()
    {
        QFETCH(QStringList, arguments);
        const SendResult result = runSend(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY(result.err.startsWith(QStringLiteral("overprint-send: ")) ||
                result.err.startsWith(QStringLiteral("Usage:")));
    }

    // Another program on the port answers something else than Overprint's OK: the values went
    // nowhere, and the client says so instead of printing the answer as a success.
    void sendFailsWhenAnotherProgramAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("code");
        QTest::newRow("a web server") << QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n") << 1;
        QTest::newRow("OK and more") << QByteArray("OK, and who are you?") << 1;
        QTest::newRow("half an OK") << QByteArray("O") << 1;
        QTest::newRow("Overprint's answer") << QByteArray("OK") << 0;
        QTest::newRow("Overprint's answer to two pieces") << QByteArray("OKOK") << 0;
    }
    void sendFailsWhenAnotherProgramAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, code);
        const int server = socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(server >= 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QVERIFY(bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        QVERIFY(listen(server, 1) == 0);
        QVERIFY(getsockname(server, reinterpret_cast<sockaddr *>(&address), &length) == 0);
        std::thread other([server, answer] {
            pollfd waiting{server, POLLIN, 0};
            if (poll(&waiting, 1, 20000) != 1)
                return;
            const int client = accept(server, nullptr, nullptr);
            char buffer[2048];
            pollfd incoming{client, POLLIN, 0};
            if (poll(&incoming, 1, 20000) == 1)
                (void)!recv(client, buffer, sizeof buffer, 0);
            (void)!send(client, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
            close(client);
        });
        const SendResult result =
            runSend({QStringLiteral("--port"), QString::number(ntohs(address.sin_port)),
                     QStringLiteral("A=1")});
        other.join();
        close(server);
        QCOMPARE(result.exitCode, code);
        if (code == 0) {
            QCOMPARE(result.out, QString::fromLatin1(answer + '\n'));
        } else {
            QVERIFY(result.out.isEmpty());
            QVERIFY2(result.err.contains(QStringLiteral("not Overprint's")),
                     qPrintable(result.err));
        }
    }

    void secondClientWaitsForTheFirst()
    {
        const quint16 port = startListener();
        QVERIFY(port);
        Client first(port);
        QVERIFY(first.send("H\tA\t1"));
        QCOMPARE(first.read(2), kReply);
        QTRY_COMPARE(messages.size(), 1);

        Client second(port);
        QVERIFY(second.connected()); // taken into the accept queue
        QVERIFY(second.send("H\tB\t2"));
        QCOMPARE(second.read(2, 300), QByteArray());
        QCOMPARE(messages.size(), 1);

        // The first client is still served while the second waits.
        QVERIFY(first.send("H\tA\t3"));
        QCOMPARE(first.read(2), kReply);
        QTRY_COMPARE(messages.size(), 2);

        first.closeNow();
        QCOMPARE(second.read(2), kReply);
        QTRY_COMPARE(messages, (QStringList{"H\tA\t1", "H\tA\t3", "H\tB\t2"}));
    }

    void silentClientGetsNothingAndTheNextIsServed()
    {
        const quint16 port = startListener();
        QVERIFY(port);
        Client silent(port);
        silent.endSending();
        QCOMPARE(silent.readToEnd(), QByteArray());
        QVERIFY(silent.closedByPeer());
        QVERIFY(messages.isEmpty());
        const SendResult result = runSend({"--port", QString::number(port), "A=1"});
        QCOMPARE(result.exitCode, 0);
        QTRY_COMPARE(messages, QStringList{"overprint-send\tA\t1"});
    }

    void quietClientIsLetGoAndTheNextServed_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("replies");
        QTest::newRow("never sends") << QByteArray() << 0;
        QTest::newRow("quiet after a message") << QByteArray("H\tA\t1") << 1;
        QTest::newRow("quiet after a message in two pieces") << QByteArray(1500, 'x') << 2;
    }
    void quietClientIsLetGoAndTheNextServed()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, replies);
        const quint16 port = startListener(QStringLiteral("UTF-8"), 0.2);
        QVERIFY(port);
        ClientThread quiet(port, before.isEmpty() ? QList<QByteArray>{} : QList{before}, 0, true);
        QTRY_VERIFY(quiet.connected());
        ClientThread next(port, {QByteArray("H\tNext\t1")}, 0, false);
        QTRY_VERIFY_WITH_TIMEOUT(quiet.done() && next.done(), 30000);
        // Let go without a word, after the replies it had earned.
        QVERIFY(quiet.closedByPeer());
        QCOMPARE(quiet.received(), kReply.repeated(replies));
        QCOMPARE(next.received(), kReply);
        QTRY_COMPARE(messages.size(), replies + 1);
        QCOMPARE(messages.last(), QStringLiteral("H\tNext\t1"));
        QVERIFY(listener->isRunning());
    }

    // A client that keeps sending but never reads its replies fills the connection until the
    // next reply finds no room; it must not keep the clients behind it waiting for ever.
    void clientThatNeverReadsIsLetGoAndTheNextServed()
    {
        const quint16 port = startListener(QStringLiteral("UTF-8"), 0.3);
        QVERIFY(port);
        Client hog(port, 4096);
        QVERIFY(hog.connected());
        // One byte at a time, each sent once the one before has been applied, until a message
        // is no longer taken: the listener is then stuck on a reply that has no room.
        QTimer wake;
        wake.start(20);
        int sent = 0;
        for (; sent < 200000; ++sent) {
            const qsizetype applied = messages.size();
            QVERIFY(hog.send("m"));
            QDeadlineTimer stalled(1000);
            while (messages.size() == applied && !stalled.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (messages.size() == applied)
                break;
        }
        QVERIFY2(sent < 200000, "the replies never filled the connection");
        QVERIFY(sent > 0);

        Client next(port);
        QVERIFY(next.send("H\tNext\t1"));
        QCOMPARE(next.read(2), kReply);
        QTRY_COMPARE(messages.last(), QStringLiteral("H\tNext\t1"));
        // The stuck client was closed after the replies that had found room.
        const QByteArray replies = hog.readToEnd();
        QVERIFY(hog.closedByPeer());
        // The reply of the message that was not taken may have found room for a part.
        QVERIFY(replies.startsWith(kReply.repeated(sent)));
        QVERIFY(replies.size() <= (sent + 1) * kReply.size());
        QVERIFY(listener->isRunning());
    }

    void slowSenderIsNeverCutOff()
    {
        // Fifteen pieces a tenth of a second apart: together well past the idle time, each
        // well within it.
        const quint16 port = startListener(QStringLiteral("UTF-8"), 1.0);
        QVERIFY(port);
        QList<QByteArray> pieces;
        for (int i = 0; i < 15; ++i)
            pieces << QByteArray::number(i);
        ClientThread slow(port, pieces, 100, false);
        QTRY_VERIFY_WITH_TIMEOUT(slow.done(), 30000);
        QVERIFY(!slow.cutOff());
        QCOMPARE(slow.received(), kReply.repeated(15));
        QTRY_COMPARE(messages.size(), 15);
        QCOMPARE(messages.last(), QStringLiteral("14"));
    }

    void resetClientLeavesTheListenerServing_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("waitForReply");
        QTest::newRow("reset at once") << QByteArray() << false;
        QTest::newRow("reset before reading the reply") << QByteArray("H\tA\t1") << false;
        QTest::newRow("reset after the reply") << QByteArray("H\tA\t2") << true;
        QTest::newRow("reset in the middle of pieces") << QByteArray(3000, 'x') << true;
    }
    void resetClientLeavesTheListenerServing()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, waitForReply);
        const quint16 port = startListener();
        QVERIFY(port);
        {
            Client rude(port);
            QVERIFY(rude.connected());
            if (!before.isEmpty())
                QVERIFY(rude.send(before));
            if (waitForReply)
                QCOMPARE(rude.read(2), kReply);
            rude.reset();
        }
        const SendResult result = runSend({"--port", QString::number(port), "Next=1"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("OK\n"));
        QVERIFY(listener->isRunning());
        QTRY_COMPARE(messages.value(messages.size() - 1),
                     QStringLiteral("overprint-send\tNext\t1"));
    }

    void repliesToAClientThatHasGoneRaiseNoSignal()
    {
        // Without MSG_NOSIGNAL the third reply below goes to a connection the client has
        // reset, and SIGPIPE (ended the process by default) would be counted here.
        struct sigaction counting
        {
        };
        counting.sa_handler = countBrokenPipe;
        struct sigaction previous
        {
        };
        sigaction(SIGPIPE, &counting, &previous);
        brokenPipes = 0;

        const quint16 port = startListener();
        QVERIFY(port);
        for (int round = 0; round < 3; ++round) {
            Client gone(port);
            QVERIFY(gone.send(QByteArray(4000, 'p')));
            QCOMPARE(gone.readHoldingTheLoop(2), kReply);
            gone.closeNow();
            const SendResult result = runSend({"--port", QString::number(port), "A=1"});
            QCOMPARE(result.exitCode, 0);
        }
        sigaction(SIGPIPE, &previous, nullptr);
        QVERIFY(listener->isRunning());
        QCOMPARE(brokenPipes.load(), 0);
    }

    // While this thread is busy, clients connect one after another and are answered; what
    // they sent is then applied in one hand-over, in the order it was received.
    void messagesWhileBusyComeInOneHandOver_data()
    {
        QTest::addColumn<QList<QByteArrayList>>("connections");
        QTest::newRow("a message per connection")
            << QList<QByteArrayList>{{"H\tA\t1"}, {"H\tA\t2"}, {"H\tB\t3"}};
        QTest::newRow("several per connection")
            << QList<QByteArrayList>{{"H\tA\t1", "H\tA\t2", "H\tA\t3"}, {"H\tB\t4", "H\tC\t5"}};
        // With one more the queue would be full, and the last client would wait for this
        // thread before its end is read.
        QList<QByteArrayList> many;
        for (int i = 0; i < SocketListener::MaxWaitingMessages - 1; ++i)
            many.append({"H\tN\t" + QByteArray::number(i)});
        QTest::newRow("all but one of what may wait") << many;
    }
    void messagesWhileBusyComeInOneHandOver()
    {
        QFETCH(QList<QByteArrayList>, connections);
        const quint16 port = startListener();
        QVERIFY(port);
        QStringList expected;
        for (const QByteArrayList &pieces : connections) {
            ClientThread client(port, pieces, 0, true, true);
            client.waitHoldingTheLoop();
            QCOMPARE(client.received(), kReply.repeated(pieces.size()));
            QVERIFY(client.closedByPeer());
            for (const QByteArray &piece : pieces)
                expected << QString::fromUtf8(piece);
        }
        QVERIFY(messages.isEmpty());
        QTRY_COMPARE(messages, expected);
        QCOMPARE(batches, QList<qsizetype>{expected.size()});
    }

    // A client that sends faster than this thread applies is held back: the listener reads
    // nothing more while MaxWaitingMessages wait, and goes on once they have been taken.
    void floodStopsAtTheBoundAndLosesNothing()
    {
        const quint16 port = startListener();
        QVERIFY(port);
        const int bound = SocketListener::MaxWaitingMessages;
        QList<QByteArray> pieces;
        QStringList expected;
        for (int i = 0; i < 3 * bound + 5; ++i) {
            pieces << "H\tA\t" + QByteArray::number(i);
            expected << QString::fromUtf8(pieces.last());
        }
        ClientThread flood(port, pieces, 0, true, true);
        const qsizetype answeredWhileBusy = bound * kReply.size();
        QDeadlineTimer deadline(20000);
        while (flood.receivedSoFar() < answeredWhileBusy && !deadline.hasExpired())
            QThread::msleep(1);
        QCOMPARE(flood.receivedSoFar(), answeredWhileBusy);
        // The next message has been sent; it must stay unread.
        QThread::msleep(200);
        QCOMPARE(flood.receivedSoFar(), answeredWhileBusy);
        QVERIFY(messages.isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(flood.done(), 30000);
        QCOMPARE(flood.received(), kReply.repeated(pieces.size()));
        QTRY_COMPARE(messages, expected);
        QCOMPARE(batches.first(), qsizetype(bound));
        for (const qsizetype size : std::as_const(batches))
            QVERIFY(size <= bound);
    }

    void stopWithAClientConnectedReturns()
    {
        const quint16 port = startListener();
        QVERIFY(port);
        Client client(port);
        QVERIFY(client.send("H\tA\t1"));
        QCOMPARE(client.read(2), kReply);
        QTRY_COMPARE(messages.size(), 1);
        Client queued(port);
        QVERIFY(queued.connected());
        listener->stop();
        QVERIFY(!listener->isRunning());
        QCOMPARE(listener->port(), quint16(0));
        QCOMPARE(client.readToEnd(), QByteArray());
        QVERIFY(client.closedByPeer());
        listener->stop();
        // The port is free again.
        QCOMPARE(listener->start(QString::number(port), QString()), QString());
    }

    void stopWithAHandOverPendingDropsIt()
    {
        const quint16 port = startListener();
        QVERIFY(port);
        Client client(port);
        QVERIFY(client.send("H\tA\t1"));
        // The reply comes before the hand-over; without running the event loop the message is
        // left waiting for this thread, as when the window closes mid-message.
        QCOMPARE(client.readHoldingTheLoop(2), kReply);
        QThread::msleep(50);
        listener->stop();
        QVERIFY(!listener->isRunning());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QVERIFY(messages.isEmpty());
    }

    void stopFromInsideTheHandOverReturns()
    {
        const quint16 port = startListener();
        QVERIFY(port);
        onApply = [this](const QStringList &) { listener->stop(); };
        Client client(port);
        QVERIFY(client.send("H\tA\t1"));
        QCOMPARE(client.read(2), kReply);
        QTRY_VERIFY(!listener->isRunning());
        QCOMPARE(messages.size(), 1);
    }

    void destroyingTheReceiverStopsTheListener()
    {
        const quint16 port = startListener();
        QVERIFY(port);
        Client client(port);
        QVERIFY(client.send("H\tA\t1"));
        QCOMPARE(client.read(2), kReply);
        receiver.reset();
        QVERIFY(!listener->isRunning());
        QCOMPARE(client.readToEnd(), QByteArray());
        QVERIFY(client.closedByPeer());
    }

    void restartsOnAnotherPort()
    {
        const quint16 first = startListener();
        QVERIFY(first);
        const quint16 second = startListener();
        QVERIFY(second);
        QVERIFY(!Client(first).connected());
        const SendResult result = runSend({"--port", QString::number(second), "A=1"});
        QCOMPARE(result.exitCode, 0);
        QTRY_COMPARE(messages.size(), 1);
    }
};

OVERPRINT_TEST(ListenerMessageTest);
OVERPRINT_TEST(CodePageTest);
OVERPRINT_TEST(SocketListenerTest);

#include "tst_listener.moc"
