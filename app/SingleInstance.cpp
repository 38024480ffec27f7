#include "SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a hand-over starts with, so that a stray client is told apart from a later start.
constexpr quint32 Magic = 0x4f565052; // "OVPR"
constexpr quint32 ProtocolVersion = 1;
// The list of a few file names is small; anything larger is not a later start of ours.
constexpr qint64 MaxMessageBytes = 1 << 20;
constexpr char Accepted = 'A';

// The address of a socket file, false when the path is too long for one.
bool addressOf(const QString &path, sockaddr_un *address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Waits until fd is ready for events, at most until the deadline.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready > 0)
            return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// What a message holds once it is complete: the files, or why it is no hand-over of ours.
enum class Parsed { Complete, Incomplete, Foreign };

Parsed parse(const QByteArray &bytes, QStringList *files)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, count = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok)
        return Parsed::Incomplete;
    if (magic != Magic || version != ProtocolVersion)
        return Parsed::Foreign;
    // The list is read name by name: a count that no message of ours can hold is turned
    // away before anything is made room for.
    in >> count;
    if (in.status() != QDataStream::Ok)
        return Parsed::Incomplete;
    if (count > MaxMessageBytes / sizeof(quint32))
        return Parsed::Foreign;
    files->clear();
    for (quint32 i = 0; i < count; ++i) {
        QString file;
        in >> file;
        if (in.status() == QDataStream::ReadPastEnd)
            return Parsed::Incomplete;
        if (in.status() != QDataStream::Ok)
            return Parsed::Foreign;
        *files << file;
    }
    return Parsed::Complete;
}

// One connection taken: what it has sent so far, read whenever more arrives.
struct Client : QObject
{
    Client(int socket, QObject *parent)
        : QObject(parent), fd(socket), notifier(socket, QSocketNotifier::Read)
    {
        // A client that says nothing is let go, so it cannot hold a connection for ever.
        patience.setSingleShot(true);
        patience.start(30000);
    }
    ~Client() override { ::close(fd); }

    const int fd;
    QSocketNotifier notifier;
    QTimer patience;
    QByteArray received;
};

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent), folder_(folder)
{
    if (folder_.isEmpty()) {
        // Qt makes sure the runtime folder belongs to this user alone (mode 0700), and makes
        // one under the temporary folder when the session has none.
        folder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
}

SingleInstance::~SingleInstance()
{
    if (listenFd_ >= 0) {
        delete listening_;
        ::close(listenFd_);
        // The socket file goes while the lock is still held, so that it is never a later
        // instance's that is taken away.
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

QStringList SingleInstance::AbsolutePaths(const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        paths << QFileInfo(path).absoluteFilePath();
    }
    return paths;
}

bool SingleInstance::tryLock()
{
    // flock() goes with the process: a crashed instance leaves no lock behind that a later
    // start would have to guess about.
    const QByteArray path = QFile::encodeName(lockPath());
    lockFd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0)
        return false;
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(lockFd_);
    lockFd_ = -1;
    return false;
}

SingleInstance::Role SingleInstance::Start(const QStringList &files, QString *problem)
{
    QDir().mkpath(folder_);
    // The running instance may be starting up and not listen yet, or ending and about to let
    // go of the lock: try both for a while.
    const QDeadlineTimer deadline(10000);
    do {
        if (tryLock()) {
            QString failure;
            if (!listen(&failure) && problem)
                *problem = failure;
            return Role::First;
        }
        if (lockFd_ < 0 && !QFileInfo(lockPath()).exists()) {
            // The lock cannot even be made (a read-only folder): work as before, alone.
            if (problem)
                *problem = tr("The folder %1 cannot hold the lock that keeps Overprint from "
                              "running twice.")
                               .arg(QDir::toNativeSeparators(folder_));
            return Role::First;
        }
        if (handOver(files))
            return Role::HandedOver;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    if (problem)
        *problem = tr("Overprint is already running, but it did not answer. Close it and "
                      "try again.");
    return Role::Failed;
}

bool SingleInstance::listen(QString *problem)
{
    // The socket is made in a new folder that only this user may enter, made so that only
    // this user may connect to it, and only then moved into place: there is no moment at
    // which another user could reach it. The move takes the place of a socket file left by
    // an instance that crashed; the lock says no one is behind that one.
    const QString cannot = tr("Files cannot be handed to this window from a later start.");
    QByteArray folder = QFile::encodeName(folder_ + QStringLiteral("/overprint.XXXXXX"));
    if (!::mkdtemp(folder.data())) {
        *problem = cannot;
        return false;
    }
    const QString staging = QFile::decodeName(folder) + QStringLiteral("/socket");
    const QByteArray stagingName = QFile::encodeName(staging);
    sockaddr_un address{};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Both names must fit an address: the one bound and the one the later starts connect to.
    const bool ready =
        fd >= 0 && addressOf(socketPath(), &address) && addressOf(staging, &address) &&
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 &&
        ::chmod(stagingName.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, 8) == 0 &&
        ::rename(stagingName.constData(), QFile::encodeName(socketPath()).constData()) == 0;
    const int error = errno;
    ::unlink(stagingName.constData());
    ::rmdir(folder.constData());
    if (!ready) {
        *problem = cannot;
        if (fd >= 0) {
            *problem += QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(error));
            ::close(fd);
        }
        return false;
    }
    listenFd_ = fd;
    listening_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::acceptWaiting);
    return true;
}

bool SingleInstance::handOver(const QStringList &files)
{
    sockaddr_un address{};
    if (!addressOf(socketPath(), &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto closed = [fd](bool result) {
        ::close(fd);
        return result;
    };
    // A refusal, or a full queue of waiting connections: the caller tries again.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
        return closed(false);
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << Magic << ProtocolVersion << files;
    const QDeadlineTimer writing(5000);
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t n =
            ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return closed(false);
        else if (!waitFor(fd, POLLOUT, writing))
            return closed(false);
    }
    // The running window answers as soon as it has queued the files, before it imports them,
    // so a long import or one of its messages does not keep this process waiting.
    const QDeadlineTimer answering(30000);
    for (;;) {
        char answer = 0;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n == 1)
            return closed(answer == Accepted);
        if (n == 0 || (errno != EAGAIN && errno != EINTR) || !waitFor(fd, POLLIN, answering))
            return closed(false);
    }
}

void SingleInstance::acceptWaiting()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0)
            serve(fd);
        else if (errno != EINTR)
            return; // none left waiting, or the client gave up before it was taken
    }
}

void SingleInstance::serve(int fd)
{
    auto *client = new Client(fd, this);
    const auto finish = [client] {
        client->notifier.setEnabled(false);
        client->patience.stop();
        client->deleteLater();
    };
    connect(&client->patience, &QTimer::timeout, client, finish);
    connect(&client->notifier, &QSocketNotifier::activated, client, [this, client, finish] {
        char chunk[16384];
        bool ended = false;
        for (;;) {
            const ssize_t n = ::recv(client->fd, chunk, sizeof(chunk), 0);
            if (n > 0 && client->received.size() + n <= MaxMessageBytes) {
                client->received.append(chunk, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // Too much, the end, or a failure; otherwise nothing more for now.
            ended = n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        QStringList files;
        const Parsed parsed = parse(client->received, &files);
        if (parsed == Parsed::Incomplete && !ended)
            return; // the rest is still on its way
        if (parsed == Parsed::Complete)
            ::send(client->fd, &Accepted, 1, MSG_NOSIGNAL);
        finish();
        if (parsed == Parsed::Complete)
            emit filesReceived(files);
    });
}
