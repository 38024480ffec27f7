#include "DatabasePath.h"
#include "Settings.h"
#include "TestMain.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

class DatabasePathTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/home/u/.local/share"
                               << "/home/u/.local/share/Overprint/Overprint.db";
        QTest::newRow("trailing") << "/home/u/.local/share/"
                                  << "/home/u/.local/share/Overprint/Overprint.db";
        QTest::newRow("root") << "/"
                              << "/Overprint/Overprint.db";
    }
    void oneSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(DatabasePath::Join(folder, DatabasePath::RelativePath()), expected);
    }

    void fullPathIsInTheUserDataFolder()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(DatabasePath::FullPath().startsWith(data));
        QVERIFY(DatabasePath::FullPath().endsWith(QStringLiteral("/Overprint/Overprint.db")));
    }

    void readOnlyIsTheOwnersWriteBit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!DatabasePath::IsReadOnly(path));
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QVERIFY(DatabasePath::IsReadOnly(path));
        QVERIFY(!DatabasePath::IsReadOnly(dir.filePath(QStringLiteral("missing.db"))));
    }
};

class SettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QFile::remove(Settings::FilePath());
        Settings::instance().Reload();
    }

    void defaults()
    {
        Settings &s = Settings::instance();
        QCOMPARE(s.AppTheme(), QStringLiteral("Office2007Black"));
        QCOMPARE(s.OffsetX(), 0.0);
        QCOMPARE(s.OffsetY(), 0.0);
        QCOMPARE(s.Listen(), QStringLiteral("Yes"));
        QCOMPARE(s.ListenPort(), QStringLiteral("8086"));
        QCOMPARE(s.ListenCodePage(), QString());
    }

    void listenCodePageRoundTrips()
    {
        Settings &s = Settings::instance();
        s.setListenCodePage(QStringLiteral("GBK"));
        s.Save();
        {
            QSettings file(Settings::FilePath(), QSettings::IniFormat);
            QCOMPARE(file.value(QStringLiteral("ListenCodePage")).toString(),
                     QStringLiteral("GBK"));
            // The other five are still written under their own names.
            QCOMPARE(file.value(QStringLiteral("ListenPort")).toString(), QStringLiteral("8086"));
            QCOMPARE(file.value(QStringLiteral("Listen")).toString(), QStringLiteral("Yes"));
            file.setValue(QStringLiteral("ListenCodePage"), QStringLiteral("SHIFT_JIS"));
        }
        s.setListenCodePage(QString());
        s.Reload();
        QCOMPARE(s.ListenCodePage(), QStringLiteral("SHIFT_JIS"));
        s.setListenCodePage(QString());
        s.Save();
        s.Reload();
        QCOMPARE(s.ListenCodePage(), QString());
    }

    void saveWritesAllAndSurvivesReload()
    {
        Settings &s = Settings::instance();
        s.setOffsetX(12.5);
        s.setOffsetY(-3.25);
        s.setAppTheme(QStringLiteral("Office2007Blue"));
        s.Save();
        {
            QSettings file(Settings::FilePath(), QSettings::IniFormat);
            QCOMPARE(file.value(QStringLiteral("ListenPort")).toString(), QStringLiteral("8086"));
            QCOMPARE(file.value(QStringLiteral("Listen")).toString(), QStringLiteral("Yes"));
            // Listen values edited by hand outside the program survive a save.
            file.setValue(QStringLiteral("ListenPort"), QStringLiteral("9100"));
        }
        s.setOffsetX(0);
        s.Reload();
        QCOMPARE(s.OffsetX(), 12.5);
        QCOMPARE(s.OffsetY(), -3.25);
        QCOMPARE(s.AppTheme(), QStringLiteral("Office2007Blue"));
        QCOMPARE(s.ListenPort(), QStringLiteral("9100"));
        s.Save();
        s.Reload();
        QCOMPARE(s.ListenPort(), QStringLiteral("9100"));
    }

    void unreadableOffsetFallsBackToZero()
    {
        {
            QSettings file(Settings::FilePath(), QSettings::IniFormat);
            file.setValue(QStringLiteral("OffsetX"), QStringLiteral("lots"));
        }
        Settings::instance().Reload();
        QCOMPARE(Settings::instance().OffsetX(), 0.0);
    }

    // A stored number that is no finite number reads as the default and is named, so the
    // window can say so; a usable one reads as stored. Out-of-range ports stay for the
    // listener to refuse with its own reason.
    void numbersThatAreNotFiniteReadAsDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ignored");
        for (const char *key : {"OffsetX", "OffsetY"}) {
            const auto row = [key](const char *name) -> QTestData & {
                return QTest::newRow(
                    qPrintable(QLatin1String(key) + QLatin1String(", ") + QLatin1String(name)));
            };
            row("nan") << key << "nan"
                       << "0" << true;
            row("NaN") << key << "NaN"
                       << "0" << true;
            row("inf") << key << "inf"
                       << "0" << true;
            row("-inf") << key << "-inf"
                        << "0" << true;
            row("1e400") << key << "1e400"
                         << "0" << true;
            row("-1e400") << key << "-1e400"
                          << "0" << true;
            row("text") << key << "lots"
                        << "0" << true;
            row("empty") << key << ""
                         << "0" << true;
            row("valid") << key << "-12.5"
                         << "-12.5" << false;
            row("large but finite") << key << "1e300"
                                    << "1e+300" << false;
        }
        QTest::newRow("ListenPort, nan") << "ListenPort"
                                         << "nan"
                                         << "8086" << true;
        QTest::newRow("ListenPort, inf") << "ListenPort"
                                         << "inf"
                                         << "8086" << true;
        QTest::newRow("ListenPort, 1e400") << "ListenPort"
                                           << "1e400"
                                           << "8086" << true;
        QTest::newRow("ListenPort, text") << "ListenPort"
                                          << "http"
                                          << "8086" << true;
        QTest::newRow("ListenPort, valid") << "ListenPort"
                                           << "9100"
                                           << "9100" << false;
        QTest::newRow("ListenPort, out of range") << "ListenPort"
                                                  << "70000"
                                                  << "70000" << false;
    }
    void numbersThatAreNotFiniteReadAsDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QFETCH(bool, ignored);
        {
            QSettings file(Settings::FilePath(), QSettings::IniFormat);
            file.setValue(key, stored);
        }
        Settings &s = Settings::instance();
        s.Reload();
        const QString value = key == QLatin1String("OffsetX")   ? QString::number(s.OffsetX())
                              : key == QLatin1String("OffsetY") ? QString::number(s.OffsetY())
                                                                : s.ListenPort();
        QCOMPARE(value, expected);
        QCOMPARE(s.IgnoredSettings(), ignored ? QStringList{key} : QStringList());

        // A save keeps a hand-edited port as the user wrote it; the offsets are ours to write.
        s.Save();
        s.Reload();
        QCOMPARE(s.IgnoredSettings().contains(key), ignored && key == QLatin1String("ListenPort"));
    }

    void listenIdleSecondsFromTheFile_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: not in the file
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("absent") << QVariant() << 10.0 << false;
        QTest::newRow("whole") << QVariant(QStringLiteral("30")) << 30.0 << false;
        QTest::newRow("fraction") << QVariant(QStringLiteral("2.5")) << 2.5 << false;
        QTest::newRow("zero") << QVariant(QStringLiteral("0")) << 10.0 << true;
        QTest::newRow("negative") << QVariant(QStringLiteral("-3")) << 10.0 << true;
        QTest::newRow("text") << QVariant(QStringLiteral("soon")) << 10.0 << true;
        QTest::newRow("infinite") << QVariant(QStringLiteral("inf")) << 10.0 << true;
        QTest::newRow("not a number") << QVariant(QStringLiteral("nan")) << 10.0 << true;
    }
    void listenIdleSecondsFromTheFile()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, expected);
        QFETCH(bool, ignored);
        if (stored.isValid()) {
            QSettings file(Settings::FilePath(), QSettings::IniFormat);
            file.setValue(QStringLiteral("ListenIdleSeconds"), stored);
        }
        Settings &s = Settings::instance();
        s.Reload();
        QCOMPARE(s.ListenIdleSeconds(), expected);
        QCOMPARE(s.IgnoredSettings(),
                 ignored ? QStringList{QStringLiteral("ListenIdleSeconds")} : QStringList());
        // Saved as read, and read back the same.
        s.Save();
        s.Reload();
        QCOMPARE(s.ListenIdleSeconds(), expected);
    }

    void readableFromAnotherThread()
    {
        Settings::instance().setListenPort(QStringLiteral("8123"));
        QString seen;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            for (int i = 0; i < 1000; ++i)
                seen = Settings::instance().ListenPort();
        }));
        thread->start();
        for (int i = 0; i < 1000; ++i)
            Settings::instance().setOffsetX(i);
        QVERIFY(thread->wait(10000));
        QCOMPARE(seen, QStringLiteral("8123"));
    }
};

OVERPRINT_TEST(DatabasePathTest);
OVERPRINT_TEST(SettingsTest);

#include "tst_app.moc"
