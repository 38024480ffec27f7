#include "SocketListener.h"

#include "CodePage.h"

#include <QMetaObject>
#include <QtDebug>
#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Loopback only: an open port on every interface would let any machine on the network write
// into the user's documents.
const char kBindAddress[] = "127.0.0.1";
const size_t kBufferSize = 1024;
const int kSendBufferBytes = 4096;
const char kWaitingTrace[] = "Waiting for a connection... ";
const char kReply[] = "OK";
const char kIdleTrace[] = "Closed a connection that sent nothing for a while.\n";
const char kStalledTrace[] = "Closed a connection that took no reply for a while.\n";

using Clock = std::chrono::steady_clock;

// The traces are written through stdio's buffer and flushed only before the listener thread
// blocks (see Run::waitFor): the same bytes in the same order, and whoever watches the output
// sees every line by the time the listener waits, but a burst of messages costs one write
// instead of two for each.
void writeStandardOutput(const QByteArray &text)
{
    fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

void closeQuietly(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

// What the user-interface thread and one run of the listener thread share. A posted hand-over
// keeps it alive, so a hand-over that runs after stop() finds `stopping` set and does nothing.
struct SocketListener::Run
{
    std::atomic<bool> stopping{false};
    std::atomic<bool> running{true};
    int listenFd = -1;
    int wakeFd = -1;
    std::unique_ptr<CodePage> codePage;
    QByteArray reply;
    Clock::duration idle = std::chrono::seconds(10);
    QObject *receiver = nullptr;
    std::function<void(const QStringList &)> apply;

    // Messages received and answered, not yet taken by the user-interface thread, oldest first.
    // `handOverPosted` says that a hand-over is on its way to take them, so that a burst costs
    // one wake-up of that thread rather than one per message.
    std::mutex queueLock;
    std::condition_variable room;
    QStringList waiting;
    bool handOverPosted = false;

    ~Run()
    {
        closeQuietly(listenFd);
        closeQuietly(wakeFd);
    }

    enum class Outcome { ClientDone, Stop };

    bool stopRequested() const { return stopping.load(std::memory_order_acquire); }

    enum class Wait { Ready, TimedOut, Ended };

    // Waits for `events` on `fd`, for stop() or for the deadline; Ended when stopping or on a
    // poll failure. Events already there count even when the deadline has passed.
    Wait waitFor(int fd, short events, short &revents, Clock::time_point deadline)
    {
        fflush(stdout);
        for (;;) {
            int timeout = -1;
            if (deadline != Clock::time_point::max()) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
                timeout = int(std::clamp<qint64>(left.count(), 0, INT_MAX));
            }
            pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
            const int ready = poll(fds, 2, timeout);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return Wait::Ended;
            }
            if (fds[1].revents || stopRequested())
                return Wait::Ended;
            if (ready == 0)
                return Wait::TimedOut;
            revents = fds[0].revents;
            return Wait::Ready;
        }
    }

    bool waitFor(int fd, short events, short &revents)
    {
        return waitFor(fd, events, revents, Clock::time_point::max()) == Wait::Ready;
    }

    // A client that stops reading must not keep stop() waiting, so the socket is never blocked
    // on: a full send buffer waits in poll() beside the wake-up. Nor may it keep the clients
    // behind it waiting: when the reply has found no room for `idle`, the client is let go.
    bool writeAll(int client, const QByteArray &bytes)
    {
        const Clock::time_point deadline = Clock::now() + idle;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(client, bytes.constData() + done, size_t(bytes.size() - done),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0) {
                done += n;
                continue;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            short revents = 0;
            switch (waitFor(client, POLLOUT, revents, deadline)) {
            case Wait::Ready:
                break;
            case Wait::TimedOut:
                writeStandardOutput(QByteArray(kStalledTrace));
                return false;
            case Wait::Ended:
                return false;
            }
        }
        return true;
    }

    // Blocks while MaxWaitingMessages wait, so that a client sending faster than the window
    // applies is held back by its own send buffer instead of growing the queue. True when
    // there is room; false when stopping. `waited` tells whether it had to wait.
    bool waitForRoom(bool &waited)
    {
        std::unique_lock lock(queueLock);
        waited = false;
        while (waiting.size() >= MaxWaitingMessages && !stopRequested()) {
            if (!waited)
                fflush(stdout);
            waited = true;
            room.wait(lock);
        }
        return !stopRequested();
    }

    // Queues one answered message and, unless one is already on its way, posts the hand-over
    // that takes everything waiting to the receiver's thread.
    void handOver(QString strData)
    {
        {
            std::lock_guard lock(queueLock);
            waiting.append(std::move(strData));
            if (handOverPosted)
                return;
            handOverPosted = true;
        }
        std::shared_ptr<Run> self = shared;
        QMetaObject::invokeMethod(
            receiver, [self] { self->applyWaiting(); }, Qt::QueuedConnection);
    }

    // On the receiver's thread: takes every message waiting and applies them at once. The
    // listener thread may go on reading meanwhile; what it queues from now on comes with the
    // next hand-over.
    void applyWaiting()
    {
        QStringList messages;
        {
            std::lock_guard lock(queueLock);
            messages.swap(waiting);
            handOverPosted = false;
        }
        room.notify_one();
        if (stopRequested() || messages.isEmpty())
            return;
        try {
            apply(messages);
        } catch (const std::exception &e) {
            qWarning("Listener messages could not be applied: %s", e.what());
        }
    }

    // Clients are served one at a time, so one that connects and then sends nothing would keep
    // every other client waiting: after `idle` without a byte from it, it is let go. The clock
    // starts again with every byte received and after every wait for room in the queue, so
    // neither a slow sender nor a slow user-interface thread costs a client its connection.
    Outcome serve(int client, std::array<char, kBufferSize> &buffer)
    {
        Clock::time_point deadline = Clock::now() + idle;
        for (;;) {
            bool waited = false;
            if (!waitForRoom(waited))
                return Outcome::Stop;
            if (waited)
                deadline = Clock::now() + idle;
            // What has already arrived is read at once; only an empty socket is waited for.
            const ssize_t n = ::recv(client, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    return Outcome::ClientDone; // a broken connection ends only this turn
                short revents = 0;
                switch (waitFor(client, POLLIN, revents, deadline)) {
                case Wait::Ready:
                    continue;
                case Wait::TimedOut:
                    writeStandardOutput(QByteArray(kIdleTrace));
                    return Outcome::ClientDone;
                case Wait::Ended:
                    return stopRequested() ? Outcome::Stop : Outcome::ClientDone;
                }
            }
            if (n == 0)
                return Outcome::ClientDone;
            QString strData = codePage->decode(buffer.data(), size_t(n));
            writeStandardOutput(ReceivedTrace(strData));
            if (!writeAll(client, reply))
                return stopRequested() ? Outcome::Stop : Outcome::ClientDone;
            handOver(std::move(strData));
            deadline = Clock::now() + idle;
        }
    }

    // Waits for the next client; -1 when stopping or when the listening socket has failed.
    int acceptNext()
    {
        for (;;) {
            if (stopRequested())
                return -1;
            // A client already in the accept queue is taken at once (the listening socket does
            // not block); only an empty queue is waited for.
            const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                return client;
            switch (errno) {
            case EAGAIN: {
                short revents = 0;
                if (!waitFor(listenFd, POLLIN, revents))
                    return -1;
                if (revents & (POLLERR | POLLHUP | POLLNVAL))
                    return -1;
                continue;
            }
            case EINTR:
            case ECONNABORTED:
            case EPROTO:
            case ENETDOWN:
            case ENOPROTOOPT:
            case EHOSTDOWN:
            case ENONET:
            case EHOSTUNREACH:
            case EOPNOTSUPP:
            case ENETUNREACH:
            case EPERM:
                // The waiting connection went away (or a firewall refused it): wait for the next.
                continue;
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM: {
                // Out of resources for now; the socket stays readable, so pause instead of
                // spinning.
                pollfd wake{wakeFd, POLLIN, 0};
                poll(&wake, 1, 100);
                if (stopRequested())
                    return -1;
                continue;
            }
            default:
                return -1;
            }
        }
    }

    void loop()
    {
        pthread_setname_np(pthread_self(), "overprint-listen");
        std::array<char, kBufferSize> buffer;
        while (!stopRequested()) {
            writeStandardOutput(QByteArray(kWaitingTrace));
            int client = acceptNext();
            if (client < 0)
                break;
            const Outcome outcome = serve(client, buffer);
            closeQuietly(client);
            if (outcome != Outcome::ClientDone)
                break;
        }
        closeQuietly(listenFd);
        running.store(false, std::memory_order_release);
        shared.reset();
    }

    // The thread's own reference, dropped as the thread ends.
    std::shared_ptr<Run> shared;
};

SocketListener::SocketListener(QObject *receiver,
                               std::function<void(const QStringList &messages)> apply)
    : receiver_(receiver), apply_(std::move(apply))
{
    connect(receiver_, &QObject::destroyed, this, &SocketListener::stop);
}

SocketListener::~SocketListener()
{
    stop();
}

QString SocketListener::start(const QString &listenPort, const QString &codePage,
                              double idleSeconds)
{
    stop();
    bool ok = false;
    const int port = listenPort.trimmed().toInt(&ok, 10);
    if (!ok || port < 1 || port > 65535)
        return tr("No listener: the port \"%1\" is not a number from 1 to 65535.").arg(listenPort);

    auto run = std::make_shared<Run>();
    run->codePage = CodePage::open(codePage);
    if (!run->codePage)
        return tr("No listener on port %1: the code page \"%2\" is unknown.")
            .arg(port)
            .arg(codePage);
    run->reply = run->codePage->encode(QString::fromLatin1(kReply));
    // Not a positive number of seconds: the default. At most a day, which is as good as
    // waiting for ever and keeps the clock arithmetic far from overflow.
    if (!(idleSeconds > 0))
        idleSeconds = Settings::DefaultListenIdleSeconds;
    run->idle = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::min(idleSeconds, 86400.0)));
    run->receiver = receiver_;
    run->apply = apply_;

    run->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (run->listenFd < 0)
        return tr("No listener on port %1: %2")
            .arg(port)
            .arg(QString::fromLocal8Bit(strerror(errno)));
    // Lets the program start again at once after it has closed with connections still winding
    // down; a port another program listens on stays refused.
    const int one = 1;
    setsockopt(run->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The replies are a few bytes each: a client that does not read them should cost the
    // system little memory and meet the reply timeout soon, instead of letting the kernel grow
    // the buffer to megabytes for it. Every accepted connection takes this size from here.
    const int sendBuffer = kSendBufferBytes;
    setsockopt(run->listenFd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    if (inet_pton(AF_INET, kBindAddress, &address.sin_addr) != 1)
        return tr("No listener on port %1: the address %2 is not valid.")
            .arg(port)
            .arg(QLatin1String(kBindAddress));
    if (::bind(run->listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0) {
        if (errno == EADDRINUSE)
            return tr("No listener: port %1 is already in use.").arg(port);
        return tr("No listener on port %1: %2")
            .arg(port)
            .arg(QString::fromLocal8Bit(strerror(errno)));
    }
    if (::listen(run->listenFd, SOMAXCONN) < 0) {
        if (errno == EADDRINUSE)
            return tr("No listener: port %1 is already in use.").arg(port);
        return tr("No listener on port %1: %2")
            .arg(port)
            .arg(QString::fromLocal8Bit(strerror(errno)));
    }
    run->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (run->wakeFd < 0)
        return tr("No listener on port %1: %2")
            .arg(port)
            .arg(QString::fromLocal8Bit(strerror(errno)));

    run->shared = run;
    try {
        thread_ = std::thread([raw = run.get()] { raw->loop(); });
    } catch (const std::system_error &e) {
        run->shared.reset();
        return tr("No listener on port %1: %2").arg(port).arg(QString::fromLocal8Bit(e.what()));
    }
    run_ = std::move(run);
    port_ = quint16(port);
    return QString();
}

void SocketListener::stop()
{
    if (run_) {
        run_->stopping.store(true, std::memory_order_release);
        const eventfd_t one = 1;
        eventfd_write(run_->wakeFd, one);
        // Frees a listener thread that waits for room in the queue. Taking the lock first means
        // it is either not yet waiting, and then sees `stopping`, or already waiting.
        {
            std::lock_guard lock(run_->queueLock);
        }
        run_->room.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
    if (run_) {
        closeQuietly(run_->listenFd);
        closeQuietly(run_->wakeFd);
        run_.reset();
    }
    port_ = 0;
}

bool SocketListener::isRunning() const
{
    return run_ && run_->running.load(std::memory_order_acquire);
}

quint16 SocketListener::port() const
{
    return isRunning() ? port_ : 0;
}

QByteArray SocketListener::ReceivedTrace(const QString &strData)
{
    // A client must not be able to drive the user's terminal: control characters (C0, DEL,
    // C1, whose CSI some terminals obey even in UTF-8), format characters such as the
    // direction overrides, and line and paragraph separators are shown as escapes, and so is
    // the backslash that starts them, so that the trace reads back unambiguously.
    QString text;
    text.reserve(strData.size() + 11);
    text += QLatin1String("Received: ");
    const QChar *units = strData.constData();
    const qsizetype size = strData.size();
    for (qsizetype i = 0; i < size;) {
        const qsizetype from = i;
        const char16_t unit = units[i++].unicode();
        // Printable ASCII, nearly all of a message, needs no look-up.
        if (unit >= 0x20 && unit < 0x7f && unit != u'\\') {
            text += QChar(unit);
            continue;
        }
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i < size && units[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(unit, units[i++].unicode());
        else if (QChar::isSurrogate(unit))
            c = QChar::ReplacementCharacter; // half a pair shows as what it is: undecodable
        switch (c) {
        case U'\t':
            text += QLatin1String("\\t");
            continue;
        case U'\r':
            text += QLatin1String("\\r");
            continue;
        case U'\n':
            text += QLatin1String("\\n");
            continue;
        case U'\\':
            text += QLatin1String("\\\\");
            continue;
        default:
            break;
        }
        const QChar::Category category = QChar::category(c);
        const bool hidden = category == QChar::Other_Control || category == QChar::Other_Format ||
                            category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph;
        if (!hidden && i - from == 2)
            text += QStringView(units + from, 2);
        else if (!hidden)
            text += QChar(char16_t(c));
        else if (c < 0x100)
            text += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else if (c < 0x10000)
            text += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            text += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
    }
    text += QLatin1Char('\n');
    return text.toUtf8();
}
