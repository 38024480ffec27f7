#pragma once

#include "TestMain.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QTest>

// Some checks need a process of their own: the language is chosen once per process, from its
// environment, as the program chooses it. Such a check is a test class registered only in
// the process started for it (OVERPRINT_CHILD names it); the test of the parent process runs
// this same program with that class and the environment it needs.
#define OVERPRINT_CHILD_TEST(Class)                                                                \
    static const bool registered_##Class =                                                         \
        qEnvironmentVariable("OVERPRINT_CHILD") == QLatin1String(#Class) &&                        \
        TestRegistry::add(#Class, [] { return std::unique_ptr<QObject>(new Class); })

struct ChildRun
{
    int exitCode = -1;
    QString output;
};

inline ChildRun runChildTest(const char *className, const QMap<QString, QString> &set,
                             const QStringList &unset = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : unset)
        env.remove(name);
    // A prefix ending in '*' removes every variable that starts with it (LC_*).
    for (const QString &name : unset) {
        if (!name.endsWith(QLatin1Char('*')))
            continue;
        for (const QString &key : env.keys()) {
            if (key.startsWith(name.chopped(1)))
                env.remove(key);
        }
    }
    for (auto it = set.begin(); it != set.end(); ++it)
        env.insert(it.key(), it.value());
    env.insert(QStringLiteral("OVERPRINT_CHILD"), QString::fromLatin1(className));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("-class"), QString::fromLatin1(className)});
    ChildRun run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}
