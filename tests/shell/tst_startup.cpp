/*
 * Runs the main window's startup and shutdown against a database file laid down at
 * DatabasePath::FullPath(). A typical test installs that file, damages it or takes away its write
 * permission if a failure is wanted, builds a MainWindow and calls OnMainWindowLoaded() itself.
 * The outcome is then read from the recorded dialogs, App's connection, the window's visibility
 * and its timers. The file, the connection and the Settings instance are shared by the whole
 * process, so what a test changes there has to be undone before the next one.
 */
#include "App.h"
#include "DatabasePath.h"
#include "MainWindow.h"
#include "NavGroup.h"
#include "SampleData.h"
#include "Schema.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TipCheck.h"
#include "WindowFixture.h"

#include <QLabel>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTimer>

class StartupTest : public QObject
{
    Q_OBJECT
private:
    ScriptedDialogs *dialogs = nullptr;

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so the calls counted in a
    // test are its own.
    void init() { dialogs = ScriptedDialogs::installNew(); }

    // Runs after a failed check too, since QVERIFY and QCOMPARE only return from the test
    // function. In the "missing" row the file is already gone; the results of both file calls are
    // ignored, so that does no harm.
    void cleanup()
    {
        const QString path = DatabasePath::FullPath();
        // readOnlyFileIsRefused() leaves the file without write permission, and some platforms
        // refuse to delete such a file.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(path);
        App::CloseConnection();
    }

    void opensAndListsTheSample()
    {
        installDatabase(true);
        MainWindow window;
        window.OnMainWindowLoaded();
        QVERIFY(dialogs->calls.isEmpty());
        QVERIFY(App::HasConnection());
        QCOMPARE(window.templateGroup()->count(), 1);
        QCOMPARE(window.templateGroup()->item(0)->text(), QStringLiteral("Delivery note (sample)"));
        QCOMPARE(NavGroup::tagOf(window.templateGroup()->item(0)), 1);
        QCOMPARE(window.fuwGroup()->count(), 1);
        QCOMPARE(window.templateGroup()->groupTag(), 0);
    }

    // The first tip does not hold up the window's first frame: it comes right after it, whole
    // and linked to its section, long before the rotation would bring one.
    void firstTipFollowsTheFirstFrame()
    {
        WindowFixture f;
        ucAD *tips = f.window->tipsPanel();
        // Checked before the event loop gets a chance to run; -1 means no tip is shown yet.
        QCOMPARE(tips->currentEntry(), -1);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Half an interval is too short for the rotation to have brought the tip, so one that
        // appears in time came from the startup itself.
        QTRY_VERIFY_WITH_TIMEOUT(tips->currentEntry() >= 0, ucAD::IntervalMs / 2);
        // The counter has already moved past the tip on show, hence the step back: a counter of 1
        // stands for entry 0. The modulo wraps it round the list.
        QCOMPARE(tips->currentEntry(), (ucAD::adCounter() - 1) % ucAD::EntryCount);
        QCOMPARE(tips->adLink().fragment(), ucAD::anchorOf(tips->currentEntry()));
        QTRY_COMPARE(tipLayoutFault(*tips), QString());
        QVERIFY(f.window->tipsTimer()->isActive());
    }

    void readOnlyFileIsRefused()
    {
        const QString path = installDatabase(false);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        MainWindow window;
        window.show();
        window.OnMainWindowLoaded();
        QCOMPARE(dialogs->kinds(), QStringList({"warning"}));
        const QString text = dialogs->calls[0].text;
        // indexOf() gives -1 for a path that is absent and 0 for one that opens the text, so the
        // check for more than 0 turns down both.
        const int at = text.indexOf(path);
        QVERIFY2(at > 0, qPrintable(text));
        QVERIFY(at + path.size() < text.size()); // fixed texts on both sides
        QCOMPARE(dialogs->calls[0].caption, App::Title());
        QVERIFY(!App::HasConnection());
        // Here the window goes away after the warning, while the failures in
        // failuresKeepTheWindowOpen() leave it on screen.
        QVERIFY(!window.isVisible());
        QVERIFY(window.findChildren<QTimer *>(QStringLiteral("adTimer")).isEmpty());
    }

    void failuresKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << "missing"
                                      << "overprint-initdb";
        QTest::newRow("not a database") << "garbage"
                                        << "file is not a database";
        QTest::newRow("no FUW table") << "no-fuw"
                                      << "no such table: FUW";
        // A file made elsewhere, whose table lets a template's height be empty.
        QTest::newRow("empty column") << "null-height"
                                      << "empty (NULL) value";
    }
    void failuresKeepTheWindowOpen()
    {
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        // Each row starts from a complete database and breaks one thing in it, so the warning can
        // be put down to that alone.
        const QString path = installDatabase(true);
        if (setup == QLatin1String("missing")) {
            QFile::remove(path);
        } else if (setup == QLatin1String("garbage")) {
            QFile::remove(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // SQLite knows its files by a fixed header, which 4096 letters x do not have.
            file.write(QByteArray(4096, 'x'));
        } else if (setup == QLatin1String("null-height")) {
            App::OpenConnection(path);
            // SQLite cannot lift a NOT NULL from an existing column, so the table is set aside and
            // rebuilt with a Height that may be empty.
            TestDatabase::exec(QStringLiteral("ALTER TABLE Template RENAME TO Kept"));
            TestDatabase::exec(QStringLiteral(
                "CREATE TABLE Template (DocumentID INTEGER PRIMARY KEY, CategoryID INTEGER, "
                "DocumentName TEXT, DocumentOrder INTEGER, Width DOUBLE, Height DOUBLE, "
                "TemplatePictureFile TEXT, TemplatePicture BLOB)"));
            // SELECT * fills the columns by position, so the new table must list as many columns
            // as the old one, in the same order.
            TestDatabase::exec(QStringLiteral("INSERT INTO Template SELECT * FROM Kept"));
            TestDatabase::exec(QStringLiteral("UPDATE Template SET Height = NULL"));
            App::CloseConnection();
        } else {
            // Any setup not named above ends here, which among the present rows is "no-fuw". The
            // connection is closed again so that the window opens the file by itself.
            App::OpenConnection(path);
            TestDatabase::exec(QStringLiteral("DROP TABLE FUW"));
            App::CloseConnection();
        }
        MainWindow window;
        window.show();
        window.OnMainWindowLoaded();
        QCOMPARE(dialogs->kinds(), QStringList({"warning"}));
        QVERIFY2(dialogs->calls[0].text.contains(expected), qPrintable(dialogs->calls[0].text));
        QVERIFY(window.isVisible());
        QVERIFY(window.findChildren<QTimer *>(QStringLiteral("adTimer")).isEmpty());
        // SQLite by default creates a file that is not there. The check holds that a failed start
        // neither leaves a new file in the "missing" row nor removes the damaged one in the
        // others.
        QVERIFY(!QFileInfo::exists(path) == (setup == QLatin1String("missing")));
    }

    void exitRunsTheExitStatementAndCloses()
    {
        installDatabase(false);
        MainWindow window;
        window.show();
        window.OnMainWindowLoaded();
        // Without this, the last check would also pass if no connection had ever been opened.
        QVERIFY(App::HasConnection());
        window.ExitApplication();
        QVERIFY(!window.isVisible());
        QVERIFY(!App::HasConnection());
    }

    void closeButtonClosesTheConnection()
    {
        installDatabase(false);
        MainWindow window;
        window.show();
        window.OnMainWindowLoaded();
        window.close();
        // Has to be asked here, as cleanup() closes the connection in any case.
        QVERIFY(!App::HasConnection());
    }

    // Settings that are not numbers are named in the status bar; usable ones say nothing.
    void settingThatIsNotANumberIsNamed_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("usable") << QStringList{"OffsetX=12.5", "ListenPort=9100"} << QStringList();
        QTest::newRow("nan offset") << QStringList{"OffsetX=nan"} << QStringList{"OffsetX"};
        QTest::newRow("two at once") << QStringList{"OffsetY=-inf", "ListenPort=eighty"}
                                     << QStringList{"OffsetY", "ListenPort"};
    }
    void settingThatIsNotANumberIsNamed()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, named);
        QDir().mkpath(QFileInfo(Settings::FilePath()).absolutePath());
        QFile file(Settings::FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[General]\nListen=No\n" + lines.join(QLatin1Char('\n')) + "\n").toUtf8());
        file.close();
        // Settings is one instance for the process, so the new file counts only once it is
        // reloaded, and that must come before the window is built.
        Settings::instance().Reload();

        installDatabase(true);
        MainWindow window;
        window.show();
        auto *notice = window.findChild<QLabel *>(QStringLiteral("bStatusSettingsNotice"));
        QVERIFY(notice);
        QCOMPARE(notice->isVisibleTo(&window), !named.isEmpty());
        // Compared both ways: in the "nan offset" row the text must hold OffsetX and must not hold
        // OffsetY or ListenPort.
        for (const QString &name :
             {QStringLiteral("OffsetX"), QStringLiteral("OffsetY"), QStringLiteral("ListenPort")})
            QCOMPARE(notice->text().contains(name), named.contains(name));
        QVERIFY(notice->toolTip().contains(Settings::FilePath()));
        if (named.contains(QLatin1String("OffsetX")))
            QCOMPARE(Settings::instance().OffsetX(), 0.0);

        // cleanup() does not touch the settings; removing the file and reloading keeps these
        // values out of later tests.
        QFile::remove(Settings::FilePath());
        Settings::instance().Reload();
    }
};

OVERPRINT_TEST(StartupTest);

#include "tst_startup.moc"
