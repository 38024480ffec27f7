// The window on a server database that another workstation uses at the same time; the other
// workstation is a connection of its own.

#include "App.h"
#include "MainWindow.h"
#include "NavGroup.h"
#include "PgServer.h"
#include "PictureFormat.h"
#include "PreviewCanvas.h"
#include "RowVersion.h"
#include "SampleData.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "StatementLog.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "Transaction.h"
#include "ZoomControl.h"
#include "ucTemplate.h"

#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>
#include <memory>

namespace {

// The window started as main() starts it, with the setting Database naming a fresh server
// database that holds the sample; other() is a second workstation on it.
struct ServerWindow
{
    ServerWindow()
    {
        QFile::remove(Settings::FilePath());
        Settings::instance().Reload();
        Settings::instance().setListen(QStringLiteral("No"));
        SampleData::Add();
        Settings::instance().setDatabase(database.address());
        App::CloseConnection();
        dialogs = ScriptedDialogs::installNew();
        window = std::make_unique<MainWindow>();
        window->show();
        window->OnMainWindowLoaded();
        otherDb = database.connectAgain(QStringLiteral("other-workstation"));
    }
    ~ServerWindow()
    {
        window.reset();
        otherDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-workstation"));
        Settings::instance().setDatabase(QString());
    }

    QStringList templateNames() const
    {
        QStringList names;
        for (int i = 0; i < window->templateGroup()->count(); ++i)
            names << window->templateGroup()->item(i)->text();
        return names;
    }

    // Adds a template called name from the other workstation; returns its key.
    int addElsewhere(const QString &name)
    {
        TemplateStore added;
        added.StoreConnection = otherDb;
        const int key = added.NewKey();
        added.IsNew = true;
        added.DocumentID = key;
        added.DocumentName = name;
        added.DocumentOrder = 50;
        added.Save();
        return key;
    }

    // Saves a new name for template key from the other workstation, as its window would.
    void renameElsewhere(int key, const QString &name)
    {
        Transaction transaction(otherDb);
        RowVersion::Claim(otherDb, RowVersion::Kind::Template, key,
                          RowVersion::Current(otherDb, RowVersion::Kind::Template, key));
        TemplateStore store;
        store.StoreConnection = otherDb;
        store.OpenByID(key);
        QVERIFY(store.Read());
        store.Close();
        store.DocumentName = name;
        store.Save();
        transaction.commit();
    }

    TestDatabase database;
    QSqlDatabase otherDb;
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<MainWindow> window;
};

// Starts the test server again should a test end while it is stopped, so that the tests after
// it still have one.
struct ServerBackAtEnd
{
    ~ServerBackAtEnd() { PgServer::instance()->resume(); }
};

// Ends every session on the test's database but db's own, as its administrator would.
void endOtherSessions(const QSqlDatabase &db)
{
    QSqlQuery end(db);
    QVERIFY(end.exec(
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                       "current_database() AND pid <> pg_backend_pid()")));
}

} // namespace

class ServerWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestDatabase::setBackend(TestDatabase::Backend::Postgres); }
    void cleanupTestCase() { TestDatabase::setBackend(TestDatabase::Backend::Sqlite); }
    void init() { OVERPRINT_REQUIRE_SERVER(); }

    void navigationFollowsTheOtherWorkstation()
    {
        ServerWindow f;
        QCOMPARE(f.templateNames().size(), 1);
        const int sample = NavGroup::tagOf(f.window->templateGroup()->item(0));

        const int key = f.addElsewhere(QStringLiteral("Customs declaration"));
        QTRY_COMPARE(f.templateNames().size(), 2);
        QVERIFY(f.templateNames().contains(QStringLiteral("Customs declaration")));

        f.renameElsewhere(key, QStringLiteral("Customs form CN23"));
        QTRY_VERIFY(f.templateNames().contains(QStringLiteral("Customs form CN23")));

        TemplateStore remover;
        remover.StoreConnection = f.otherDb;
        remover.Delete(key);
        QTRY_COMPARE(f.templateNames().size(), 1);
        QCOMPARE(NavGroup::tagOf(f.window->templateGroup()->item(0)), sample);
    }

    // The open reads on the window's connection, which listens: a change announced meanwhile
    // arrives with the open's answers and still refreshes the navigation, once.
    void changeThatArrivesDuringAnOpenRefreshesOnce()
    {
        ServerWindow f;
        NavGroup *group = f.window->templateGroup();
        const int sample = NavGroup::tagOf(group->item(0));
        QSignalSpy heard(App::Connection().driver(), &QSqlDriver::notification);
        StatementLog log;
        QCoreApplication::processEvents();
        f.renameElsewhere(sample, QStringLiteral("Renamed elsewhere"));
        group->selectItem(group->item(0));
        QVERIFY(f.window->documentPanel());
        QTRY_COMPARE(f.templateNames(), QStringList{QStringLiteral("Renamed elsewhere")});
        QCoreApplication::processEvents();
        QCOMPARE(heard.count(), 1);
        QCOMPARE(log.count(QStringLiteral("FROM Template ORDER BY")), 1);
        QCOMPARE(log.count(QStringLiteral("PREPARE")), 0);
    }

    void refreshReadsTheListsAgain()
    {
        ServerWindow f;
        // Without the notification (as when the server drops it), View > Refresh still does.
        QSqlDatabase db = App::Connection();
        db.driver()->unsubscribeFromNotification(QStringLiteral("overprint_navigation"));
        f.renameElsewhere(NavGroup::tagOf(f.window->templateGroup()->item(0)),
                          QStringLiteral("Renamed elsewhere"));
        QTest::qWait(200);
        QVERIFY(!f.templateNames().contains(QStringLiteral("Renamed elsewhere")));
        f.window->action(QStringLiteral("bViewRefresh"))->trigger();
        QCOMPARE(f.templateNames(), QStringList{QStringLiteral("Renamed elsewhere")});
    }

    void documentOpensWithTheStoredPicture()
    {
        ServerWindow f;
        NavGroup *group = f.window->templateGroup();
        const int key = NavGroup::tagOf(group->item(0));
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        const QImage stored = store.TemplatePicture();
        store.Close();
        QVERIFY(!stored.isNull());

        group->selectItem(group->item(0));
        QVERIFY(f.window->documentPanel());
        // At this zoom the preview keeps the copy it paints; zoomed in, it has the scan read
        // from the server again.
        PreviewCanvas *preview = f.window->preview();
        const QImage copy = preview->shownPicture();
        QVERIFY(!copy.isNull());
        QCOMPARE(copy, PictureFormat::ShownCopy(stored, copy.size(), copy.devicePixelRatio()));
        f.window->zoomControl()->setValue(4.0);
        preview->view()->viewport()->grab();
        QTRY_VERIFY(!preview->picture().isNull());
        const QImage shown = preview->picture();
        QCOMPARE(shown.size(), stored.size());
        QVERIFY(shown.convertToFormat(QImage::Format_RGB32) ==
                stored.convertToFormat(QImage::Format_RGB32));
    }

    void saveOverAnotherWorkstationsIsRefusedAndOffersTheirs()
    {
        ServerWindow f;
        NavGroup *group = f.window->templateGroup();
        group->selectItem(group->item(0));
        const int key = NavGroup::tagOf(group->item(0));
        f.window->action(QStringLiteral("bTemplateEdit"))->trigger();
        ucTemplate *editor = f.window->templatePanel();
        QVERIFY(editor);
        auto *name = editor->findChild<QLineEdit *>(QStringLiteral("txtTemplateName"));
        QVERIFY(name);
        name->setText(QStringLiteral("Mine"));

        f.renameElsewhere(key, QStringLiteral("Theirs"));
        f.dialogs->questionAnswers.enqueue(true);
        f.window->SaveCurrent();

        QCOMPARE(f.dialogs->calls.size(), 1);
        QCOMPARE(f.dialogs->calls.at(0).kind, QStringLiteral("question"));
        QVERIFY2(f.dialogs->calls.at(0).text.contains(QLatin1String("another workstation")),
                 qPrintable(f.dialogs->calls.at(0).text));
        // Yes drops the edits here, so Enter does not.
        QCOMPARE(f.dialogs->calls.at(0).onEnter, Dialogs::Answer::No);
        // Theirs is kept and now shown; nothing of "Mine" reached the database.
        QVERIFY(f.window->templatePanel());
        QCOMPARE(f.window->templatePanel()->templateName(), QStringLiteral("Theirs"));
        QVERIFY(!f.window->dirty());
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        QCOMPARE(store.DocumentName, QStringLiteral("Theirs"));
        store.Close();

        // Edited again on the version now loaded, the save goes through.
        f.window->templatePanel()
            ->findChild<QLineEdit *>(QStringLiteral("txtTemplateName"))
            ->setText(QStringLiteral("Mine after all"));
        f.window->SaveCurrent();
        QCOMPARE(f.dialogs->calls.size(), 1);
        QTRY_VERIFY(f.templateNames().contains(QStringLiteral("Mine after all")));
    }

    // The server refuses a save, at one of its statements or at the commit (a check it defers
    // to the end): the user is told in the server's words, nothing of the save is stored, and
    // the edits are still in the window to be saved again.
    void refusedSaveKeepsTheEdits_data()
    {
        QTest::addColumn<bool>("atCommit");
        QTest::newRow("a statement refused") << false;
        QTest::newRow("the commit refused") << true;
    }
    void refusedSaveKeepsTheEdits()
    {
        QFETCH(bool, atCommit);
        ServerWindow f;
        NavGroup *group = f.window->templateGroup();
        group->selectItem(group->item(0));
        const int key = NavGroup::tagOf(group->item(0));
        const QString storedName =
            QStringLiteral("SELECT DocumentName FROM Template WHERE DocumentID = %1").arg(key);
        const QString before = TestDatabase::scalar(storedName).toString();
        f.window->action(QStringLiteral("bTemplateEdit"))->trigger();
        QVERIFY(f.window->templatePanel());
        auto *name =
            f.window->templatePanel()->findChild<QLineEdit *>(QStringLiteral("txtTemplateName"));
        QVERIFY(name);
        name->setText(QStringLiteral("Mine"));
        const QString refusal = QStringLiteral("no forms of that name here");
        if (atCommit) {
            TestDatabase::exec(QStringLiteral("CREATE FUNCTION refuse_mine() RETURNS trigger "
                                              "LANGUAGE plpgsql AS $$ BEGIN IF NEW.DocumentName "
                                              "= 'Mine' THEN RAISE EXCEPTION '%1'; END IF; "
                                              "RETURN NULL; END $$")
                                   .arg(refusal));
            TestDatabase::exec(QStringLiteral(
                "CREATE CONSTRAINT TRIGGER refuse_mine AFTER UPDATE ON Template DEFERRABLE "
                "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse_mine()"));
        } else {
            TestDatabase::refuse(QStringLiteral("Template"), QStringLiteral("UPDATE"),
                                 QStringLiteral("NEW.DocumentName = 'Mine'"), refusal);
        }

        f.window->action(QStringLiteral("bDocumentSave"))->trigger();
        QCOMPARE(f.dialogs->kinds(), QStringList{QStringLiteral("warning")});
        const QString warning = f.dialogs->last(QStringLiteral("warning"))->text;
        QVERIFY2(warning.contains(refusal), qPrintable(warning));
        QCOMPARE(TestDatabase::scalar(storedName).toString(), before);
        QVERIFY(f.window->templatePanel());
        QCOMPARE(f.window->templatePanel()->templateName(), QStringLiteral("Mine"));
        QVERIFY(f.window->dirty());

        // A name the server takes saves over the same connection.
        name->setText(QStringLiteral("Mine after all"));
        f.window->action(QStringLiteral("bDocumentSave"))->trigger();
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 1);
        QCOMPARE(TestDatabase::scalar(storedName).toString(), QStringLiteral("Mine after all"));
        QVERIFY(!f.window->dirty());
    }

    // The server ends the window's session while a design is open: its administrator ends it,
    // or the server restarts. The edits stay, the Save that meets the ended session says that
    // Overprint has connected again, and the next one stores them; then the navigation follows
    // the other workstation again and the document opens with its scan, which the picture
    // worker reads on a connection that ended as well.
    void workAfterTheSessionEndedGoesOn_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("session ended") << false;
        QTest::newRow("server restarted") << true;
    }

    void workAfterTheSessionEndedGoesOn()
    {
        QFETCH(bool, restart);
        ServerWindow f;
        const ServerBackAtEnd back;
        NavGroup *group = f.window->templateGroup();
        const int sample = NavGroup::tagOf(group->item(0));
        group->selectItem(group->item(0));
        QVERIFY(f.window->documentPanel());
        f.window->zoomControl()->setValue(4.0);
        f.window->preview()->view()->viewport()->grab();
        QTRY_VERIFY(!f.window->preview()->picture().isNull());
        f.window->zoomControl()->setValue(1.0);
        f.window->action(QStringLiteral("bTemplateEdit"))->trigger();
        auto *name =
            f.window->templatePanel()->findChild<QLineEdit *>(QStringLiteral("txtTemplateName"));
        name->setText(QStringLiteral("Mine"));
        if (restart) {
            QVERIFY(PgServer::instance()->pause());
            QVERIFY(PgServer::instance()->resume());
            f.otherDb.close();
            QVERIFY(f.otherDb.open());
        } else {
            endOtherSessions(f.otherDb);
        }
        // Announced while the window has no session to hear it.
        f.addElsewhere(QStringLiteral("Added while away"));

        f.window->action(QStringLiteral("bDocumentSave"))->trigger();
        QVERIFY(f.dialogs->count(QStringLiteral("warning")) <= 1);
        if (f.dialogs->count(QStringLiteral("warning")) == 1) {
            const QString warning = f.dialogs->last(QStringLiteral("warning"))->text;
            QVERIFY2(warning.contains(QStringLiteral("connected to the server again")),
                     qPrintable(warning));
            QVERIFY(f.window->dirty());
            f.window->action(QStringLiteral("bDocumentSave"))->trigger();
        }
        QVERIFY(f.dialogs->count(QStringLiteral("warning")) <= 1);
        QVERIFY(!f.window->dirty());
        const QString storedName =
            QStringLiteral("SELECT DocumentName FROM Template WHERE DocumentID = %1").arg(sample);
        QCOMPARE(TestDatabase::scalar(storedName, f.otherDb).toString(), QStringLiteral("Mine"));
        QTRY_VERIFY(f.templateNames().contains(QStringLiteral("Added while away")));

        // Now it listens again.
        const int key = f.addElsewhere(QStringLiteral("Customs declaration"));
        QTRY_VERIFY(f.templateNames().contains(QStringLiteral("Customs declaration")));

        group->selectItem(group->itemWithTag(key));
        QVERIFY(f.window->documentPanel());
        group->selectItem(group->itemWithTag(sample));
        QVERIFY(f.window->documentPanel());
        f.window->zoomControl()->setValue(4.0);
        f.window->preview()->view()->viewport()->grab();
        QTRY_VERIFY(!f.window->preview()->picture().isNull());
        QVERIFY(f.dialogs->count(QStringLiteral("warning")) <= 1);
    }

    // A server that stays down: every Save says that connecting again did not work and why,
    // keeps the edits, and once the server is back the next one stores them.
    void serverThatStaysDownIsSaidEachTime()
    {
        ServerWindow f;
        const ServerBackAtEnd back;
        NavGroup *group = f.window->templateGroup();
        const int sample = NavGroup::tagOf(group->item(0));
        group->selectItem(group->item(0));
        f.window->action(QStringLiteral("bTemplateEdit"))->trigger();
        auto *name =
            f.window->templatePanel()->findChild<QLineEdit *>(QStringLiteral("txtTemplateName"));
        name->setText(QStringLiteral("Mine"));
        QVERIFY(PgServer::instance()->pause());

        for (int attempt = 1; attempt <= 3; ++attempt) {
            f.window->action(QStringLiteral("bDocumentSave"))->trigger();
            QCOMPARE(f.dialogs->count(QStringLiteral("warning")), attempt);
            const QString warning = f.dialogs->last(QStringLiteral("warning"))->text;
            // The first one meets the ended session; from then on each one tries to connect.
            if (attempt > 1)
                QVERIFY2(warning.contains(QStringLiteral("connecting to it again did not work")),
                         qPrintable(warning));
            QVERIFY2(warning.contains(QStringLiteral("Connection refused")), qPrintable(warning));
            QCOMPARE(f.window->templatePanel()->templateName(), QStringLiteral("Mine"));
            QVERIFY(f.window->dirty());
        }

        QVERIFY(PgServer::instance()->resume());
        f.window->action(QStringLiteral("bDocumentSave"))->trigger();
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 3);
        QVERIFY(!f.window->dirty());
        f.otherDb.close();
        QVERIFY(f.otherDb.open());
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT DocumentName FROM Template WHERE "
                                                     "DocumentID = %1")
                                          .arg(sample),
                                      f.otherDb)
                     .toString(),
                 QStringLiteral("Mine"));
    }
};

OVERPRINT_TEST(ServerWindowTest);

#include "tst_window_server.moc"
