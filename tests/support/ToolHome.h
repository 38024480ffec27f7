#pragma once

// overprint-print run as a user runs it: a real process with a home of its own, the database
// where the program looks for it and a settings file with the print offsets and profiles.

#include "App.h"
#include "DatabasePath.h"
#include "SampleData.h"
#include "Schema.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A user's home for overprint-print run as its own process: the sample database where the
// program looks for it, and the settings file with the print offsets.
struct ToolHome
{
    QTemporaryDir home;

    QString path(const QString &name) const { return home.filePath(name); }

    ToolHome()
    {
        QDir(home.path()).mkpath(QStringLiteral("data/Overprint"));
        QDir(home.path()).mkpath(QStringLiteral("config/Overprint"));
    }

    // Installs a database made as the installer makes it, or copies one.
    void installDatabase(const QString &copyOf = QString())
    {
        const QString target = path(QStringLiteral("data/") + DatabasePath::RelativePath());
        if (!copyOf.isEmpty()) {
            QVERIFY(QFile::copy(copyOf, target));
            return;
        }
        App::OpenConnection(target);
        Schema::Apply(App::Connection());
        SampleData::Add();
        App::CloseConnection();
    }

    void setOffsets(double x, double y)
    {
        QSettings settings(path(QStringLiteral("config/Overprint/Overprint.conf")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("OffsetX"), x);
        settings.setValue(QStringLiteral("OffsetY"), y);
    }

    // Keeps a printer profile in the settings file, as the calibration dialog keeps one.
    void addProfile(const QString &printer, double offsetX, double offsetY, double scaleX,
                    double scaleY)
    {
        QSettings settings(path(QStringLiteral("config/Overprint/Overprint.conf")),
                           QSettings::IniFormat);
        const int count = settings.beginReadArray(QStringLiteral("PrinterProfiles"));
        settings.endArray();
        settings.beginWriteArray(QStringLiteral("PrinterProfiles"), count + 1);
        settings.setArrayIndex(count);
        settings.setValue(QStringLiteral("Printer"), printer);
        settings.setValue(QStringLiteral("OffsetX"), offsetX);
        settings.setValue(QStringLiteral("OffsetY"), offsetY);
        settings.setValue(QStringLiteral("ScaleX"), scaleX);
        settings.setValue(QStringLiteral("ScaleY"), scaleY);
        settings.endArray();
    }

    struct Result
    {
        int code = -1;
        QString out, err;
    };

    // Runs overprint-print with its input; environment adds to or replaces the variables the
    // test runs with, and a null value removes one.
    Result run(const QStringList &arguments, const QByteArray &input = QByteArray(),
               const QMap<QString, QString> &environment = {}) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto it = environment.begin(); it != environment.end(); ++it) {
            if (it.value().isNull())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // it must manage without a display
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/overprint-print"),
                      arguments);
        if (!process.waitForStarted())
            return {};
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000))
            return {};
        Result result;
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
};

inline QString describe(const ToolHome::Result &r)
{
    return QStringLiteral("exit %1\nout: %2\nerr: %3").arg(r.code).arg(r.out, r.err);
}
