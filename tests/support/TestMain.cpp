#include "TestMain.h"

#include "Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace TestRegistry {
static std::map<std::string, Factory> &all()
{
    static std::map<std::string, Factory> tests;
    return tests;
}

bool add(const char *name, Factory factory)
{
    all().emplace(name, std::move(factory));
    return true;
}
} // namespace TestRegistry

int main(int argc, char *argv[])
{
    // Every run gets a home of its own, so that two test programs running at once never share
    // a database or settings file; caches stay where they were.
    const QByteArray realHome = qgetenv("HOME");
    if (qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") && !realHome.isEmpty())
        qputenv("XDG_CACHE_HOME", realHome + "/.cache");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/overprint-test-home-XXXXXX"));
    if (home.isValid())
        qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    // The program's own application object, so that tests meet failures as users do.
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("overprint-tests"));
    // "-class Name" runs one class; the other arguments go to Qt Test unchanged.
    QStringList args = app.arguments();
    QString only;
    const int at = int(args.indexOf(QStringLiteral("-class")));
    if (at >= 0 && at + 1 < args.size()) {
        only = args.at(at + 1);
        args.remove(at, 2);
    }
    int status = 0;
    for (auto &[name, factory] : TestRegistry::all()) {
        if (!only.isEmpty() && only != QString::fromStdString(name))
            continue;
        std::unique_ptr<QObject> test = factory();
        status |= QTest::qExec(test.get(), args);
    }
    return status;
}
