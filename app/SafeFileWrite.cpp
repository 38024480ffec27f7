#include "SafeFileWrite.h"

#include "RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SafeFileWrite", text);
}

// The permissions the user's file ends with: those of the file it replaces, or those any new
// file gets (a temporary file starts private to its owner).
mode_t finalMode(const QString &target)
{
    struct stat existing;
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0)
        return existing.st_mode & 07777;
    // umask can only be read by setting it; files are written on the user-interface thread only.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

QString SafeFileWrite::resolveTarget(const QString &targetPath)
{
    QFileInfo info(QFileInfo(targetPath).absoluteFilePath());
    // Through every link of a chain, also to a file that does not exist yet; a loop ends here.
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth == 40)
            throw FileWriteError(
                tr("\"%1\" is a symbolic link that leads round in circles.").arg(targetPath));
        info.setFile(info.symLinkTarget());
    }
    const QString target = info.absoluteFilePath();
    const RegularFile::Kind kind = RegularFile::kindOf(target);
    if (kind != RegularFile::Kind::Missing && kind != RegularFile::Kind::Regular)
        throw FileWriteError(tr("\"%1\" is %2, not a file; nothing was written to it.")
                                 .arg(targetPath, RegularFile::describe(kind)));
    return target;
}

SafeFileWrite::SafeFileWrite(const QString &targetPath) : target_(resolveTarget(targetPath))
{
    const QFileInfo target(target_);

    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        throw FileWriteError(tr("No file can be written in the folder \"%1\": %2")
                                 .arg(target.absolutePath(), temporary.errorString()));
    temporary_ = temporary.fileName();
    temporary.close();
    ::chmod(QFile::encodeName(temporary_).constData(), finalMode(target_));
}

SafeFileWrite::~SafeFileWrite()
{
    if (!committed_ && !temporary_.isEmpty())
        QFile::remove(temporary_);
}

void SafeFileWrite::commit()
{
    // rename() replaces the target in one step; QFile::rename would refuse an existing one.
    if (std::rename(QFile::encodeName(temporary_).constData(),
                    QFile::encodeName(target_).constData()) != 0) {
        const int error = errno;
        throw FileWriteError(tr("\"%1\" could not be replaced: %2")
                                 .arg(target_, QString::fromLocal8Bit(std::strerror(error))));
    }
    committed_ = true;
}
