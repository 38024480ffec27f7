#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzSupport {

QString scratchDir()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        auto made =
            std::make_unique<QTemporaryDir>(base + QStringLiteral("/overprint-fuzz-XXXXXX"));
        if (!made->isValid())
            fail("cannot make a scratch folder", made->errorString());
        return made;
    }();
    return dir->path();
}

QString writeInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = scratchDir() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        fail("cannot write the input file", file.errorString());
    return path;
}

void fail(const char *what, const QString &detail)
{
    fprintf(stderr, "\n==== fuzz finding: %s\n", what);
    if (!detail.isEmpty())
        fprintf(stderr, "%s\n", detail.toUtf8().constData());
    fflush(stderr);
    abort();
}

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\')
            out.append(c);
        else
            out.append(QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0')));
    }
    return out + QLatin1Char('"');
}

void expectEqual(const char *what, const QString &expected, const QString &actual)
{
    if (expected != actual)
        fail(what,
             QStringLiteral("expected %1\nactual   %2").arg(quoted(expected), quoted(actual)));
}

} // namespace FuzzSupport
