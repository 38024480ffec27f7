/*
 * Builds the path of the per-user database file from Qt's generic data folder and a fixed relative
 * path, and tests whether a file is read-only.
 */
#include "DatabasePath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DatabasePath {

QString RelativePath()
{
    return QStringLiteral("Overprint/Overprint.db");
}

QString Join(const QString &folder, const QString &relative)
{
    const QChar sep = QLatin1Char('/');
    if (folder.endsWith(sep))
        return folder + relative;
    return folder + sep + relative;
}

QString FullPath()
{
    return Join(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                RelativePath());
}

bool IsReadOnly(const QString &path)
{
    const QFileInfo info(path);
    // A missing file has no permissions to test and is not reported as read-only.
    if (!info.exists())
        return false;
    return !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();
}

} // namespace DatabasePath
