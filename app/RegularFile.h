#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

// Files the user picks to read or write may be anything the file system holds: a named pipe
// blocks whoever opens it, a device answers with endless or no bytes, and renaming a new file
// over either destroys it. These helpers tell what a path really is and read only regular files.
namespace RegularFile {

// What a path names once symbolic links are followed.
enum class Kind { Missing, Regular, Folder, Pipe, Device, Socket, Other };

Kind kindOf(const QString &path);

// "a folder", "a named pipe", "a device", ... for messages of the form "X is %1, not a file".
QString describe(Kind kind);

// Why a file could not be read; message() is meant for the user and does not name the file.
class ReadError : public std::runtime_error
{
public:
    enum class Reason { Missing, NotRegular, TooLarge, Failed };

    ReadError(Reason reason, const QString &message)
        : std::runtime_error(message.toStdString()), reason_(reason), message_(message)
    {
    }

    Reason reason() const { return reason_; }
    const QString &message() const { return message_; }

private:
    Reason reason_;
    QString message_;
};

// The whole content of the regular file at path. Anything else is refused without being opened
// for reading, so a pipe or a device can neither block nor feed the caller; a file larger than
// maxBytes (also one that grows while it is read) is refused as TooLarge. Throws ReadError.
QByteArray read(const QString &path, qint64 maxBytes);

} // namespace RegularFile
