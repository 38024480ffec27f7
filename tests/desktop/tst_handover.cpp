#include "DocumentDataFile.h"
#include "FileCommands.h"
#include "FileOpener.h"
#include "SingleInstance.h"
#include "TemplatePackage.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucDocument.h"

#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

namespace {

QString program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/overprint");
}

// The program started as the file manager starts it, with the runtime folder of the running
// window, so that it finds that window instead of starting a second one.
struct LaterStart
{
    explicit LaterStart(const QString &runtimeDir, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Should it not find the window, it must not touch anybody's database either.
        env.insert(QStringLiteral("HOME"), runtimeDir + QStringLiteral("/home"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program(), arguments);
    }
    ~LaterStart()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool running() const { return process.state() != QProcess::NotRunning; }
    bool endedWell() const
    {
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    QProcess process;
};

// A package of the sample template under another name, as another installation exports it.
QString makePackage(const QString &folder, const QString &name)
{
    TestDatabase::exec(
        QStringLiteral("UPDATE Template SET DocumentName = '%1' WHERE DocumentID = 1").arg(name));
    const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".opkg");
    TemplatePackage::Export(1, path);
    TestDatabase::exec(
        QStringLiteral("UPDATE Template SET DocumentName = 'Delivery note (sample)' WHERE "
                       "DocumentID = 1"));
    return path;
}

QString makeValues(const QString &path, const QString &templateName, const QString &customer)
{
    DocumentDataFile::Write(path, templateName,
                            {{QStringLiteral("Customer"), customer},
                             {QStringLiteral("Quantity"), QStringLiteral("7")}});
    return path;
}

QStringList templateNames(WindowFixture &f)
{
    QStringList names;
    for (int row = 0; row < f.templates()->count(); ++row)
        names << f.templates()->item(row)->text();
    return names;
}

} // namespace

class HandoverTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A second start with files reaches the running window, which imports them with the
    // menus' own commands; the second process ends at once.
    void laterStartHandsFilesToTheRunningWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("template package") << "package";
        QTest::newRow("document values") << "values";
        QTest::newRow("package and values at once") << "both";
        QTest::newRow("values named .data, told by their content") << "values-other-name";
        QTest::newRow("a file that is not there") << "missing";
    }
    void laterStartHandsFilesToTheRunningWindow()
    {
        QFETCH(QString, kind);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        WindowFixture f;
        SingleInstance instance(runtime.path());
        QCOMPARE(instance.Start({}), SingleInstance::Role::First);
        FileOpener opener(*f.window);
        connect(&instance, &SingleInstance::filesReceived, &opener, &FileOpener::open);
        opener.start();

        const QString sample = f.templates()->item(0)->text();
        QStringList files;
        if (kind == QLatin1String("package") || kind == QLatin1String("both"))
            files << makePackage(runtime.path(), QStringLiteral("Imported form"));
        if (kind == QLatin1String("values") || kind == QLatin1String("both"))
            files << makeValues(runtime.path() + QStringLiteral("/values.xml"), sample,
                                QStringLiteral("Müller & Söhne"));
        if (kind == QLatin1String("values-other-name"))
            files << makeValues(runtime.path() + QStringLiteral("/values.data"), sample,
                                QStringLiteral("Müller & Söhne"));
        if (kind == QLatin1String("missing"))
            files << runtime.path() + QStringLiteral("/gone.xml");

        LaterStart later(runtime.path(), files);
        // With the event loop running: the window has to answer while the process waits.
        QTRY_VERIFY_WITH_TIMEOUT(!later.running(), 30000);
        QVERIFY2(later.endedWell(), later.process.readAll().constData());

        if (files.first().endsWith(QLatin1String(".opkg"))) {
            QTRY_COMPARE(templateNames(f), (QStringList{sample, QStringLiteral("Imported form")}));
        }
        if (kind.startsWith(QLatin1String("values")) || kind == QLatin1String("both")) {
            QTRY_VERIFY(f.window->documentPanel());
            ucDocument *document = f.window->documentPanel();
            QTRY_COMPARE(document->slotValue(3), QStringLiteral("Müller & Söhne"));
            QCOMPARE(f.window->currentTemplate(), 1);
            QVERIFY(previewTexts(*f.window).contains(QStringLiteral("Müller & Söhne")));
        }
        if (kind == QLatin1String("missing")) {
            QTRY_COMPARE(f.dialogs->count(QStringLiteral("warning")), 1);
            QVERIFY2(f.dialogs->last(QStringLiteral("warning"))->text.contains(files.first()),
                     qPrintable(f.dialogs->last(QStringLiteral("warning"))->text));
            QCOMPARE(templateNames(f), QStringList{sample});
        } else {
            QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
        }
        QTRY_COMPARE(opener.pending(), 0);
    }

    // Files waiting while the window is busy with a dialog are opened once it closes, not on
    // top of it; files given before start-up has finished wait for it.
    void filesWaitForTheWindow()
    {
        WindowFixture f;
        FileOpener opener(*f.window);
        QTemporaryDir folder;
        opener.open({makePackage(folder.path(), QStringLiteral("Waited"))});
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(f.templates()->count(), 1);
        QCOMPARE(opener.pending(), 1);

        QDialog modal(f.window.get());
        modal.setModal(true);
        modal.show();
        opener.start();
        QCoreApplication::processEvents();
        QCOMPARE(f.templates()->count(), 1);
        modal.close();
        QTRY_COMPARE(f.templates()->count(), 2);
        QCOMPARE(opener.pending(), 0);
    }

    // What the file manager hands over is told apart by content, not by name alone.
    void packagesAreToldByContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("package");
        QTest::newRow("package") << "a.opkg" << QByteArray("SQLite format 3\0rest", 21) << true;
        QTest::newRow("package under another name")
            << "a.db" << QByteArray("SQLite format 3\0rest", 21) << true;
        QTest::newRow("values") << "a.xml" << QByteArray("<?xml version=\"1.0\"?><x/>") << false;
        QTest::newRow("short file") << "a.bin" << QByteArray("SQLite") << false;
        QTest::newRow("empty file") << "a" << QByteArray() << false;
    }
    void packagesAreToldByContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, package);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QCOMPARE(FileCommands::IsTemplatePackage(path), package);
    }

    // A named pipe is never opened to look at: that would block the window for good.
    void aPipeIsNotOpened()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QCOMPARE(FileCommands::IsTemplatePackage(path), false);
    }

    // One instance per folder: a second one hands its files over; once the first has gone
    // (also after a crash, which leaves its socket file behind) the next one takes over.
    void oneInstancePerUser()
    {
        QTemporaryDir runtime;
        QStringList received;
        auto first = std::make_unique<SingleInstance>(runtime.path());
        QCOMPARE(first->Start({}), SingleInstance::Role::First);
        connect(first.get(), &SingleInstance::filesReceived, this,
                [&received](const QStringList &files) { received << files; });
        const QFileInfo socket(first->socketPath());
        QVERIFY(socket.exists());
        // Nothing else is left in the folder: the socket was made aside and moved there.
        QCOMPARE(
            QDir(runtime.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("overprint.lock"), QStringLiteral("overprint.socket")}));
        // Only this user may connect.
        QCOMPARE(QFile::permissions(socket.filePath()) &
                     (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());

        SingleInstance::Role secondRole = SingleInstance::Role::First;
        std::unique_ptr<QThread> second(QThread::create([&] {
            SingleInstance instance(runtime.path());
            secondRole =
                instance.Start({QStringLiteral("/tmp/a.opkg"), QStringLiteral("/b c.xml")});
        }));
        second->start();
        QTRY_VERIFY(second->isFinished());
        QCOMPARE(secondRole, SingleInstance::Role::HandedOver);
        QTRY_COMPARE(received,
                     (QStringList{QStringLiteral("/tmp/a.opkg"), QStringLiteral("/b c.xml")}));

        // The socket file stays behind as after a crash; the lock went with the instance.
        first.reset();
        QFile leftover(socket.filePath());
        if (!leftover.exists()) {
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.close();
        }
        SingleInstance next(runtime.path());
        QCOMPARE(next.Start({}), SingleInstance::Role::First);
        QLocalSocket probe;
        probe.connectToServer(next.socketPath());
        QVERIFY(probe.waitForConnected(5000));
    }

    // The running window has another working folder than the later start, and file managers
    // may pass URLs.
    void pathsAreMadeAbsolute_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("path");
        QTest::newRow("relative") << "forms/a.opkg" << QDir::current().filePath("forms/a.opkg");
        QTest::newRow("absolute") << "/srv/forms/a.opkg"
                                  << "/srv/forms/a.opkg";
        QTest::newRow("URL") << "file:///srv/forms/Lieferschein%20M%C3%BCller.xml"
                             << QStringLiteral("/srv/forms/Lieferschein Müller.xml");
        QTest::newRow("dots") << "/srv/forms/../b.xml"
                              << "/srv/b.xml";
    }
    void pathsAreMadeAbsolute()
    {
        QFETCH(QString, argument);
        QFETCH(QString, path);
        QCOMPARE(SingleInstance::AbsolutePaths({argument}), QStringList{path});
    }

    // Something else that connects and talks nonsense, or more than a hand-over can be, gets
    // nothing opened and is let go; the window still takes a later start's files after it.
    void strangersAreIgnored_data()
    {
        const auto header = [](quint32 magic) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            out << magic << quint32(1);
            return bytes;
        };
        const auto number = [](quint32 value) {
            QByteArray bytes;
            QDataStream(&bytes, QIODevice::WriteOnly) << value;
            return bytes;
        };
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("nonsense") << QByteArray(64, 'x');
        QTest::newRow("another program's greeting")
            << header(0x48545450) + number(1) + number(2) + QByteArray("a\0", 2);
        QTest::newRow("a list of four thousand million names")
            << header(0x4f565052) + number(0xfffffff0u);
        QTest::newRow("a name longer than any hand-over")
            << header(0x4f565052) + number(1) + number(4u << 20) + QByteArray(1100000, 'a');
    }
    void strangersAreIgnored()
    {
        QFETCH(QByteArray, message);
        QTemporaryDir runtime;
        SingleInstance instance(runtime.path());
        QCOMPARE(instance.Start({}), SingleInstance::Role::First);
        QStringList received;
        connect(&instance, &SingleInstance::filesReceived, this,
                [&received](const QStringList &files) { received << files; });
        QLocalSocket stranger;
        stranger.connectToServer(instance.socketPath());
        QVERIFY(stranger.waitForConnected(5000));
        stranger.write(message);
        QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QLocalSocket::UnconnectedState, 10000);
        QVERIFY(received.isEmpty());

        SingleInstance::Role laterRole = SingleInstance::Role::First;
        std::unique_ptr<QThread> later(QThread::create([&] {
            SingleInstance instance(runtime.path());
            laterRole = instance.Start({QStringLiteral("/srv/a.opkg")});
        }));
        later->start();
        QTRY_VERIFY(later->isFinished());
        QCOMPARE(laterRole, SingleInstance::Role::HandedOver);
        QCOMPARE(received, QStringList{QStringLiteral("/srv/a.opkg")});
    }
};

OVERPRINT_TEST(HandoverTest);
#include "tst_handover.moc"
