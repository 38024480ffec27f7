#pragma once

#include <QString>
#include <stdexcept>

// Why a file could not be written; message() is meant for the user and names the file.
class FileWriteError : public std::runtime_error
{
public:
    explicit FileWriteError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }

    const QString &message() const { return message_; }

private:
    QString message_;
};

// Writes a file the user chose without ever leaving half of it where the old one was: the
// content goes to a temporary file in the same folder (so the final move cannot cross file
// systems), and commit() moves it over the target in one step. Until then the previous file
// stays exactly as it was; a write that is abandoned removes its temporary file.
//
// A target that is a symbolic link is written through: the link stays and the file it points to
// is replaced. A target that exists and is not a regular file (a folder, a named pipe, a device
// such as /dev/full) is refused before anything is written, since moving a file over it would
// destroy it and report success.
//
// For writers that need a path of their own (SQLite); a writer that streams bytes can use
// QSaveFile on resolveTarget()'s answer, which does the same.
class SafeFileWrite
{
public:
    // Creates the empty temporary file beside the resolved target; throws FileWriteError when
    // the target is refused or the folder cannot take the file.
    explicit SafeFileWrite(const QString &targetPath);

    // The absolute path a write to targetPath replaces: symbolic links followed to the file
    // they name (which need not exist yet). Throws FileWriteError when something other than a
    // regular file is there.
    static QString resolveTarget(const QString &targetPath);
    ~SafeFileWrite();
    SafeFileWrite(const SafeFileWrite &) = delete;
    SafeFileWrite &operator=(const SafeFileWrite &) = delete;

    const QString &targetPath() const { return target_; }
    const QString &temporaryPath() const { return temporary_; }

    // Moves the finished temporary file into place, replacing any file at the target.
    // Throws FileWriteError (and keeps the old file) when the move fails.
    void commit();

private:
    QString target_;
    QString temporary_;
    bool committed_ = false;
};
