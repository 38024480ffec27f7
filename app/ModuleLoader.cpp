#include "ModuleLoader.h"

#include "InstallPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPluginLoader>
#include <map>
#include <memory>

namespace ModuleLoader {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ModuleLoader", text);
}

struct Loaded
{
    std::unique_ptr<QPluginLoader> loader;
    QObject *root = nullptr;
    QString error;
};

// A module that failed once is not looked for again: a barcode drawn a thousand times reports
// the same missing file without a thousand searches of the disk.
Loaded load(const QString &name)
{
    Loaded loaded;
    const QString path = FilePath(name);
    if (!QFileInfo(path).isFile()) {
        loaded.error =
            tr("The file %1 is missing; installing Overprint again puts it back.").arg(path);
        return loaded;
    }
    loaded.loader = std::make_unique<QPluginLoader>(path);
    loaded.root = loaded.loader->instance();
    if (!loaded.root)
        loaded.error = tr("%1 could not be loaded: %2").arg(path, loaded.loader->errorString());
    return loaded;
}

} // namespace

QString ModulesDir()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(OVERPRINT_MODULES_FROM_BIN));
}

QString FilePath(const QString &name)
{
    return ModulesDir() + QLatin1Char('/') + name + QStringLiteral(".so");
}

QString OfAnotherVersion(const QString &name)
{
    return tr("%1 belongs to another version of Overprint.").arg(FilePath(name));
}

QObject *Instance(const QString &name, QString *error)
{
    static QMutex mutex;
    static std::map<QString, Loaded> modules;
    const QMutexLocker lock(&mutex);
    auto found = modules.find(name);
    if (found == modules.end())
        found = modules.emplace(name, load(name)).first;
    if (!found->second.root && error)
        *error = found->second.error;
    return found->second.root;
}

} // namespace ModuleLoader
