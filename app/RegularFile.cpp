#include "RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RegularFile", text);
}

Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::Other;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

ReadError notRegular(Kind kind)
{
    if (kind == Kind::Missing)
        return ReadError(ReadError::Reason::Missing, tr("The file does not exist."));
    return ReadError(ReadError::Reason::NotRegular,
                     tr("It is %1, not a file, so it was not read.").arg(describe(kind)));
}

} // namespace

Kind kindOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return Kind::Missing;
    return kindOfMode(status.st_mode);
}

QString describe(Kind kind)
{
    switch (kind) {
    case Kind::Missing:
        return tr("missing");
    case Kind::Regular:
        return tr("a file");
    case Kind::Folder:
        return tr("a folder");
    case Kind::Pipe:
        return tr("a named pipe");
    case Kind::Device:
        return tr("a device");
    case Kind::Socket:
        return tr("a socket");
    case Kind::Other:
        break;
    }
    return tr("a special file");
}

QByteArray read(const QString &path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Opening a device can already do something (rewind a tape, grab a terminal), so nothing
    // but a regular file is opened at all.
    const Kind kind = kindOf(path);
    if (kind != Kind::Regular)
        throw notRegular(kind);

    // Should the path be swapped for a pipe after that look, the non-blocking open returns at
    // once and the check on the open file refuses it.
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            throw notRegular(Kind::Missing);
        throw ReadError(ReadError::Reason::Failed, systemError(error));
    }
    struct stat status;
    if (::fstat(fd.get(), &status) != 0)
        throw ReadError(ReadError::Reason::Failed, systemError(errno));
    if (kindOfMode(status.st_mode) != Kind::Regular)
        throw notRegular(kindOfMode(status.st_mode));

    const QString tooLarge = tr("The file is larger than %1 bytes.").arg(maxBytes);
    if (status.st_size > maxBytes)
        throw ReadError(ReadError::Reason::TooLarge, tooLarge);

    // Read one byte more than allowed: a file that grows meanwhile cannot slip past.
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(status.st_size, maxBytes) + 1));
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                throw ReadError(ReadError::Reason::TooLarge, tooLarge);
            bytes.resize(qsizetype(std::min<qint64>(qint64(bytes.size()) * 2, maxBytes + 1)));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw ReadError(ReadError::Reason::Failed, systemError(errno));
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes)
        throw ReadError(ReadError::Reason::TooLarge, tooLarge);
    bytes.resize(filled);
    return bytes;
}

} // namespace RegularFile
