#include "SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// What a hand-over starts with, so that a stray client is told apart from a later start.
constexpr quint32 Magic = 0x4f565052; // "OVPR"
constexpr quint32 ProtocolVersion = 1;
// The list of a few file names is small; anything larger is not a later start of ours.
constexpr qint64 MaxMessageBytes = 1 << 20;
constexpr char Accepted = 'A';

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
    if (server_)
        server_->close();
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
            server_ = new QLocalServer(this);
            server_->setSocketOptions(QLocalServer::UserAccessOption);
            server_->setMaxPendingConnections(8);
            // A socket file left by an instance that crashed would make listen() fail; the lock
            // says no one is behind it.
            QLocalServer::removeServer(socketPath());
            if (!server_->listen(socketPath())) {
                if (problem)
                    *problem = server_->errorString();
                return Role::First;
            }
            connect(server_, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket *socket = server_->nextPendingConnection())
                    serve(socket);
            });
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

bool SingleInstance::handOver(const QStringList &files)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << Magic << ProtocolVersion << files;
    socket.write(message);
    if (!socket.waitForBytesWritten(5000))
        return false;
    // The running window answers as soon as it has queued the files, before it imports them,
    // so a long import or one of its messages does not keep this process waiting.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(30000))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == Accepted;
}

void SingleInstance::serve(QLocalSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that says nothing is let go, so it cannot hold a connection for ever.
    QTimer::singleShot(30000, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() > MaxMessageBytes) {
            socket->abort();
            return;
        }
        QDataStream in(socket);
        in.setVersion(QDataStream::Qt_6_0);
        in.startTransaction();
        quint32 magic = 0, version = 0;
        QStringList files;
        in >> magic >> version;
        if (in.status() == QDataStream::Ok && (magic != Magic || version != ProtocolVersion)) {
            socket->abort();
            return;
        }
        in >> files;
        if (!in.commitTransaction())
            return; // the rest is still on its way
        socket->putChar(Accepted);
        socket->flush();
        socket->disconnectFromServer();
        emit filesReceived(files);
    });
}
