#include "TestMain.h"

#include "Application.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace TestRegistry {
struct Entry
{
    Factory factory;
    bool bothBackends = false;
};

static std::map<std::string, Entry> &all()
{
    static std::map<std::string, Entry> tests;
    return tests;
}

bool add(const char *name, Factory factory)
{
    all().emplace(name, Entry{std::move(factory), false});
    return true;
}

bool addOnBothBackends(const char *name, Factory factory)
{
    all().emplace(name, Entry{std::move(factory), true});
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
    for (auto &[name, entry] : TestRegistry::all()) {
        if (!only.isEmpty() && only != QString::fromStdString(name))
            continue;
        QList<TestDatabase::Backend> backends = {TestDatabase::Backend::Sqlite};
        if (entry.bothBackends)
            backends << TestDatabase::Backend::Postgres;
        for (TestDatabase::Backend backend : backends) {
            TestDatabase::setBackend(backend);
            std::unique_ptr<QObject> test = entry.factory();
            status |= QTest::qExec(test.get(), args);
        }
        TestDatabase::setBackend(TestDatabase::Backend::Sqlite);
    }
    return status;
}
