#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// File-system objects that are not regular files, made by the test in a folder of its own
// (never the system's devices), for the commands that must refuse them.
namespace PipesAndDevices {

enum class Kind {
    Pipe,       // a named pipe (mkfifo)
    Device,     // a character device node with the numbers of /dev/full (mknod, root only)
    LinkToPipe, // a symbolic link to a named pipe beside it
};

inline QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Makes the object at path; false with the reason when this process cannot (mknod needs root).
inline bool make(const QString &path, Kind kind, QString *whyNot)
{
    const QByteArray name = encoded(path);
    switch (kind) {
    case Kind::Pipe:
        if (::mkfifo(name.constData(), 0600) == 0)
            return true;
        break;
    case Kind::Device:
        if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 7)) == 0)
            return true;
        *whyNot = QStringLiteral("making a device node needs root (mknod: %1)")
                      .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    case Kind::LinkToPipe: {
        const QByteArray pipe = name + ".pipe";
        if (::mkfifo(pipe.constData(), 0600) == 0 && ::symlink(pipe.constData(), name) == 0)
            return true;
        break;
    }
    }
    *whyNot = QString::fromLocal8Bit(strerror(errno));
    return false;
}

// True while path (the link itself for LinkToPipe) is still the object make() made.
inline bool intact(const QString &path, Kind kind)
{
    struct stat status;
    if (::lstat(encoded(path).constData(), &status) != 0)
        return false;
    switch (kind) {
    case Kind::Pipe:
        return S_ISFIFO(status.st_mode);
    case Kind::Device:
        return S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 7);
    case Kind::LinkToPipe:
        return S_ISLNK(status.st_mode) && ::stat(encoded(path).constData(), &status) == 0 &&
               S_ISFIFO(status.st_mode);
    }
    return false;
}

// Keeps a writer waiting at a named pipe so that code which wrongly opens the pipe for reading
// gets an empty stream and returns, and the test fails instead of hanging. When it goes, it
// releases its writer by opening the pipe for reading itself.
class PipeWriter
{
public:
    explicit PipeWriter(const QString &pipe)
        : pipe_(encoded(pipe)), writer_([name = pipe_] {
              const int fd = ::open(name.constData(), O_WRONLY);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~PipeWriter()
    {
        const int fd = ::open(pipe_.constData(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (fd >= 0)
            ::close(fd);
    }
    PipeWriter(const PipeWriter &) = delete;
    PipeWriter &operator=(const PipeWriter &) = delete;

private:
    QByteArray pipe_;
    std::thread writer_;
};

// The rows of a test that hands each kind of object to a command that must refuse it, with the
// word the refusal names it by: columns "kind" and "reason".
inline void addRefusalRows()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << Kind::Pipe << QStringLiteral("named pipe");
    QTest::newRow("device") << Kind::Device << QStringLiteral("device");
    QTest::newRow("link to a named pipe") << Kind::LinkToPipe << QStringLiteral("named pipe");
}

enum class Use { Read, Write };

// Makes an object of kind as fileName in a folder of its own and hands its path to attempt,
// which reads it or writes to it as use says, and must throw Error: an error whose message
// names reason and that isExpected (when given) accepts. Afterwards the object and its folder
// must be as they were. A reader gets a writer waiting at a pipe, so that opening it wrongly
// gives an empty file and a failure rather than a test that hangs. Returns true when every
// check passed; false after a failure, or a skip when this process cannot make the object.
template <class Error>
bool checkRefused(Kind kind, Use use, const QString &fileName, const QString &reason,
                  const std::function<void(const QString &path)> &attempt,
                  const std::function<bool(const Error &)> &isExpected = {})
{
    QTemporaryDir dir;
    const QString special = dir.filePath(fileName);
    QString whyNot;
    if (!make(special, kind, &whyNot)) {
        QTest::qSkip(qPrintable(whyNot), __FILE__, __LINE__);
        return false;
    }
    const auto entries = [&] {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();
    {
        std::optional<PipeWriter> writer;
        if (use == Use::Read && kind != Kind::Device)
            writer.emplace(special);
        try {
            attempt(special);
            QTest::qFail("it was not refused", __FILE__, __LINE__);
            return false;
        } catch (const Error &error) {
            if (!QTest::qVerify(error.message().contains(reason), "the message names it",
                                qPrintable(error.message()), __FILE__, __LINE__))
                return false;
            if (isExpected && !QTest::qVerify(isExpected(error), "isExpected(error)",
                                              qPrintable(error.message()), __FILE__, __LINE__))
                return false;
        }
    }
    return QTest::qVerify(intact(special, kind), "intact(special, kind)", "", __FILE__, __LINE__) &&
           QTest::qCompare(entries(), before, "entries()", "before", __FILE__, __LINE__);
}

} // namespace PipesAndDevices
