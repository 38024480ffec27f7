/*
 * Drives the main window through its named actions and checks what reaches the document slots, the
 * template list, the status bar and the disk when values and templates are exported or imported,
 * and which theme a new window takes from the settings. A test queues paths in the fixture's
 * fileAnswers before it triggers an action, then reads the outcome from the recorded dialogs and
 * the window itself. The file tests each build their own WindowFixture, so lists and dialog counts
 * start afresh, and the helpers at the top give it a template with known fields. The theme tests
 * depend on the shared Settings instance and its ini file, so what is stored must be in place
 * before a window is constructed.
 */
#include "DocumentDataFile.h"
#include "FieldStore.h"
#include "PipesAndDevices.h"
#include "PreviewCanvas.h"
#include "SlotInput.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ThemeService.h"
#include "WindowFixture.h"
#include "ucDocument.h"
#include "ucTemplate.h"

#include <QAction>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// A second template "Three" with the fields A, B and C (or the names given), after the sample.
int addThreeFieldTemplate(WindowFixture &f,
                          const QStringList &names = {QStringLiteral("A"), QStringLiteral("B"),
                                                      QStringLiteral("C")})
{
    f.trigger("bTemplateNew");
    // New template opens the new one's design; the tests start from the first document.
    f.selectTemplate(0);
    // Takes the last item of the list to be the template just made; its tag is the DocumentID
    // under which the fields and the name are stored below. Called twice, the helper leaves two
    // templates named "Three" with different keys.
    const int key = NavGroup::tagOf(f.templates()->item(f.templates()->count() - 1));
    FieldDataList fields;
    for (const QString &name : names) {
        FieldData field;
        field.FieldName = name;
        field.FontName = QStringLiteral("Liberation Sans");
        field.FontSize = 12;
        field.ForeColor = QStringLiteral("#FF000000");
        // The default carries the field's name, so a test can tell an untouched slot from a filled
        // one: B starts as "default B".
        field.DefaultValue = QStringLiteral("default ") + field.FieldName;
        fields << field;
    }
    // Fields and name go straight into the database while the first template is the selected one.
    // The tests see them once the template is opened, by selectTemplate or by an import that names
    // it.
    FieldStore::ReplaceTemplateFields(App::Connection(), key, fields);
    TestDatabase::exec(
        QStringLiteral("UPDATE Template SET DocumentName = 'Three' WHERE DocumentID = %1")
            .arg(key));
    // The UPDATE goes past the window, so the label in the list is set separately; database and
    // list must agree on the name.
    f.templates()->item(f.templates()->count() - 1)->setText(QStringLiteral("Three"));
    return key;
}

// Slots count from 1 in the order of the fields, so A, B and C of the added template are slots 1,
// 2 and 3.
void setSlot(MainWindow &w, int slot, const QString &value)
{
    w.documentPanel()->slotInput(slot)->setText(value);
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data supplies rows for the slot of the
// same name without that ending, which then runs once per row and reads its columns with QFETCH.
class WindowFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportAndImportRestoreTheValues()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        addThreeFieldTemplate(f);
        f.selectTemplate(1);
        // Markup characters, both kinds of quote, a CR LF pair, a tab and characters beyond
        // Latin-1, one of which takes two QChars. XML parsers turn a bare CR LF into LF, so the
        // exact comparison after the import holds only if the file keeps the carriage return in
        // escaped form.
        const QString awkward = QStringLiteral("<a> & \"b\" 'c'\r\nnext\tline 🧾 日本語");
        setSlot(w, 1, awkward);
        // An emptied slot is still a value: it has to be among the three entries read back, or the
        // import could not clear the text put into slot 2 later.
        setSlot(w, 2, QString());
        setSlot(w, 3, QStringLiteral("third"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("values.xml"));
        f.dialogs->fileAnswers << path;
        f.trigger("bDocumentExportData");
        // The recorded text of the save dialog ends with the proposed file name, built from the
        // template's name: "Three" gives "Three.xml".
        QVERIFY(
            f.dialogs->last(QStringLiteral("save"))->text.endsWith(QStringLiteral("|Three.xml")));
        const DocumentDataFile::Contents written = DocumentDataFile::Read(path);
        QCOMPARE(written.TemplateName, QStringLiteral("Three"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds 100 Field elements although the template has three fields; the other 97
        // do not show up in the Entries that Read returns.
        QCOMPARE(file.readAll().count("<Field>"), 100);
        QCOMPARE(written.Entries.size(), 3); // the free slots set nothing

        // Each slot gets a value that differs from the exported one, so a value the import failed
        // to restore cannot pass unnoticed.
        setSlot(w, 1, QStringLiteral("changed"));
        setSlot(w, 2, QStringLiteral("not empty"));
        setSlot(w, 3, QStringLiteral("changed too"));
        f.dialogs->fileAnswers << path;
        f.trigger("bDocumentImportData");
        QCOMPARE(w.documentPanel()->slotValue(1), awkward);
        QCOMPARE(w.documentPanel()->slotValue(2), QString());
        QCOMPARE(w.documentPanel()->slotValue(3), QStringLiteral("third"));
        QVERIFY(previewTexts(w).contains(QStringLiteral("third"))); // applied
        QVERIFY(f.dialogs->count(QStringLiteral("warning")) == 0);
    }

    void importOpensTheNamedTemplateAndFillsByName()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        const int key = addThreeFieldTemplate(f);
        f.selectTemplate(0);
        f.trigger("bTemplateEdit"); // the design panels are open
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("v.xml"));
        // Another order, a duplicate name and a name no field has.
        DocumentDataFile::Write(path, QStringLiteral("Three"),
                                {{QStringLiteral("C"), QStringLiteral("c value")},
                                 {QStringLiteral("A"), QStringLiteral("first A")},
                                 {QStringLiteral("Z"), QStringLiteral("nobody")},
                                 {QStringLiteral("A"), QStringLiteral("second A")}});
        // In the file just written C comes first and A twice, so filling by position would put "c
        // value" into slot 1; filling by name puts it into slot 3.
        f.dialogs->fileAnswers << path;
        f.trigger("bDocumentImportData");
        // The import has to leave the sample's design and open the document of another template,
        // so mode and key are checked as well as the values.
        QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
        QCOMPARE(w.currentTemplate(), key);
        QCOMPARE(w.documentPanel()->slotValue(1),
                 QStringLiteral("second A")); // the later entry wins
        // No entry names B, so the slot keeps the default it got when the template was opened.
        QCOMPARE(w.documentPanel()->slotValue(2), QStringLiteral("default B"));
        QCOMPARE(w.documentPanel()->slotValue(3), QStringLiteral("c value"));
    }

    // After a refused or partial import the status bar tells of this one, never of the earlier
    // import that went well.
    void importAfterAnotherSaysWhatBecameOfIt_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QString>("status"); // what the status bar starts with
        // Opens the root element without closing it; the rows that use it add the rest, and the
        // broken one stops inside Fields.
        const QByteArray head("<?xml version=\"1.0\"?><OverprintDocument>");
        QTest::newRow("not XML") << QByteArray("no markup at all") << 1 << "No values";
        QTest::newRow("broken XML")
            << head + "<Template>Three</Template><Fields>" << 1 << "No values";
        QTest::newRow("no template named")
            << head + "<Fields/></OverprintDocument>" << 1 << "No values";
        // Well-formed, but the list holds just the sample and "Three", so there is no template to
        // fill.
        QTest::newRow("a template not in the list")
            << head + "<Template>Invoice</Template><Fields/></OverprintDocument>" << 1
            << "No values";
        // B is complete and C has no Value element, which makes this import a partial one: a
        // warning, and a status that still names the template.
        QTest::newRow("an entry without its value")
            << head + "<Template>Three</Template><Fields><Field><Name>B</Name><Value>b</Value>"
                      "</Field><Field><Name>C</Name></Field></Fields></OverprintDocument>"
            << 1 << "Filled “Three” with only part";
        QTest::newRow("all well") << head + "<Template>Three</Template><Fields><Field><Name>B"
                                            "</Name><Value>b</Value></Field></Fields>"
                                            "</OverprintDocument>"
                                  << 0 << "Filled “Three” with the values";
    }
    void importAfterAnotherSaysWhatBecameOfIt()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, warnings);
        QFETCH(QString, status);
        WindowFixture f;
        MainWindow &w = *f.window;
        addThreeFieldTemplate(f);
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("earlier.xml"));
        // Sets only A. No row of the later file has an entry for A, which is what lets the last
        // check of this test hold for refused, partial and complete imports alike.
        DocumentDataFile::Write(good, QStringLiteral("Three"),
                                {{QStringLiteral("A"), QStringLiteral("from before")}});
        f.dialogs->fileAnswers << good;
        f.trigger("bDocumentImportData");
        // The status bar must name the earlier file at this point, or the check for "later.xml"
        // would not show that the old message was replaced.
        QVERIFY2(w.statusText().contains(QStringLiteral("earlier.xml")),
                 qPrintable(w.statusText()));

        const QString later = dir.filePath(QStringLiteral("later.xml"));
        QFile file(later);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();
        f.dialogs->fileAnswers << later;
        f.trigger("bDocumentImportData");
        // The count covers both imports, so the row that expects 0 also shows that the earlier one
        // raised no warning.
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), warnings);
        QVERIFY2(w.statusText().startsWith(status) &&
                     w.statusText().contains(QStringLiteral("later.xml")),
                 qPrintable(w.statusText()));
        // "Three" was already open when the later file was read, so its form is kept: opening it
        // afresh would bring back "default A".
        QCOMPARE(w.documentPanel()->slotValue(1), QStringLiteral("from before"));
    }

    // Two templates of one name (a package imported twice): the values go into the one that is
    // open, the document or the design, not into the first of that name.
    void importFillsTheOpenTemplateOfTwoWithItsName_data()
    {
        QTest::addColumn<bool>("designOpen");
        QTest::newRow("its document open") << false;
        QTest::newRow("its design open") << true;
    }
    void importFillsTheOpenTemplateOfTwoWithItsName()
    {
        QFETCH(bool, designOpen);
        WindowFixture f;
        MainWindow &w = *f.window;
        // The list now holds the sample at index 0 and the two templates named "Three" at 1 and 2.
        // A search by name from the top would find index 1, while the test opens index 2.
        const int first = addThreeFieldTemplate(f);
        const int second = addThreeFieldTemplate(f);
        QVERIFY(first != second);
        f.selectTemplate(2);
        QCOMPARE(w.currentTemplate(), second);
        // Typed but not part of the file. It survives only if the import fills the form that is
        // already open, which is why the check below is limited to the row without the design.
        setSlot(w, 2, QStringLiteral("typed into the second"));
        if (designOpen)
            f.trigger("bTemplateEdit");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("v.xml"));
        DocumentDataFile::Write(path, QStringLiteral("Three"),
                                {{QStringLiteral("A"), QStringLiteral("from the file")}});
        f.dialogs->fileAnswers << path;
        f.trigger("bDocumentImportData");
        QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
        QCOMPARE(w.currentTemplate(), second);
        // Both items carry the same text, so the selection is compared by key.
        QCOMPARE(NavGroup::tagOf(f.templates()->selectedItem()), second);
        QCOMPARE(w.documentPanel()->slotValue(1), QStringLiteral("from the file"));
        if (!designOpen) // the open form is filled, not opened afresh
            QCOMPARE(w.documentPanel()->slotValue(2), QStringLiteral("typed into the second"));
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
    }

    void unknownTemplateChangesNothing()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        // The typed value is the witness: had the refused import reopened or refilled the
        // document, it would be gone.
        setSlot(w, 3, QStringLiteral("typed"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("v.xml"));
        DocumentDataFile::Write(path, QStringLiteral("Renamed long ago"),
                                {{QStringLiteral("Customer"), QStringLiteral("x")}});
        f.dialogs->fileAnswers << path;
        f.trigger("bDocumentImportData");
        // Compares the whole sequence of dialogs: the file is asked for, then one warning follows,
        // with no question in between.
        QCOMPARE(f.dialogs->kinds(), QStringList({"open", "warning"}));
        QVERIFY(f.dialogs->last(QStringLiteral("warning"))
                    ->text.contains(QStringLiteral("Renamed long ago")));
        QCOMPARE(w.documentPanel()->slotValue(3), QStringLiteral("typed"));
    }

    // Entries are applied up to the faulty one rather than all or nothing: A becomes "1" and B
    // "2", while C, which has a name but no Value, stays at "default C". The single warning tells
    // of the gap.
    void incompleteEntryAppliesTheOnesBefore()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        addThreeFieldTemplate(f);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("v.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<OverprintDocument><Template>Three</Template><Fields>"
                   "<Field><Name>A</Name><Value>1</Value></Field>"
                   "<Field><Name>B</Name><Value>2</Value></Field>"
                   "<Field><Name>C</Name></Field>"
                   "</Fields></OverprintDocument>\n");
        file.close();
        f.dialogs->fileAnswers << path;
        f.trigger("bDocumentImportData");
        QCOMPARE(w.documentPanel()->slotValue(1), QStringLiteral("1"));
        QCOMPARE(w.documentPanel()->slotValue(2), QStringLiteral("2"));
        QCOMPARE(w.documentPanel()->slotValue(3), QStringLiteral("default C"));
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 1);
    }

    // A form's free slots are written as entries without name or value; read back, they must
    // not land on the first slot without a label, an unnamed field, and clear it.
    void unnamedFieldKeepsItsValueThroughExportAndImport()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        // The middle field has an empty name, so its entry in the file cannot be matched by name,
        // and the slots beyond the third have no name to offer either.
        addThreeFieldTemplate(f, {QStringLiteral("A"), QString(), QStringLiteral("C")});
        f.selectTemplate(1);
        setSlot(w, 1, QStringLiteral("first"));
        setSlot(w, 2, QStringLiteral("unnamed value"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("values.xml"));
        f.dialogs->fileAnswers << path;
        f.trigger("bDocumentExportData");

        // Both slots are changed after the export, so the old values can only come back from the
        // file.
        setSlot(w, 1, QStringLiteral("changed"));
        setSlot(w, 2, QStringLiteral("changed too"));
        f.dialogs->fileAnswers << path;
        f.trigger("bDocumentImportData");
        QCOMPARE(w.documentPanel()->slotValue(1), QStringLiteral("first"));
        QCOMPARE(w.documentPanel()->slotValue(2), QStringLiteral("unnamed value"));
        QVERIFY(previewTexts(w).contains(QStringLiteral("unnamed value")));
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
    }

    // Exporting to a pipe or a device says why it did not work and leaves the thing alone.
    void exportsRefuseWhatIsNotAFile_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<PipesAndDevices::Kind>("kind");
        QTest::addColumn<QString>("reason");
        // Two commands times two kinds of special file give four rows; addRow puts the command
        // into the row's name.
        for (const char *command : {"bDocumentExportData", "bTemplateExport"}) {
            QTest::addRow("%s to a named pipe", command)
                << QByteArray(command) << PipesAndDevices::Kind::Pipe
                << QStringLiteral("named pipe");
            QTest::addRow("%s to a device", command)
                << QByteArray(command) << PipesAndDevices::Kind::Device << QStringLiteral("device");
        }
    }

    void exportsRefuseWhatIsNotAFile()
    {
        QFETCH(QByteArray, command);
        QFETCH(PipesAndDevices::Kind, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString special = dir.filePath(QStringLiteral("special"));
        QString whyNot;
        // Where the special file cannot be made, the row is skipped with the reason that make()
        // reports instead of counting as a failure.
        if (!PipesAndDevices::make(special, kind, &whyNot))
            QSKIP(qPrintable(whyNot));
        WindowFixture f;
        f.selectTemplate(0);
        // Taken after the template is selected and before the export, so a difference later could
        // come only from the export.
        const QString statusBefore = f.window->statusText();
        f.dialogs->fileAnswers << special;
        f.trigger(command.constData());
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 1);
        const QString warning = f.dialogs->last(QStringLiteral("warning"))->text;
        // The warning has to name both the kind of thing and its path.
        QVERIFY2(warning.contains(reason) && warning.contains(special), qPrintable(warning));
        QVERIFY(PipesAndDevices::intact(special, kind));
        QCOMPARE(f.window->statusText(), statusBefore); // no word of success
    }

    // Importing from a pipe says why it did not work instead of waiting for a writer.
    void importsRefuseWhatIsNotAFile_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("values") << QByteArray("bDocumentImportData");
        QTest::newRow("template") << QByteArray("bTemplateImport");
    }

    void importsRefuseWhatIsNotAFile()
    {
        QFETCH(QByteArray, command);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QString whyNot;
        // Unlike in the export test, a pipe that cannot be made is a failure here and not a skip.
        QVERIFY2(PipesAndDevices::make(pipe, PipesAndDevices::Kind::Pipe, &whyNot),
                 qPrintable(whyNot));
        // Declared before the fixture, the writer is destroyed after it and so exists for as long
        // as the window does.
        PipesAndDevices::PipeWriter writer(pipe);
        WindowFixture f;
        f.selectTemplate(0);
        setSlot(*f.window, 1, QStringLiteral("typed"));
        f.dialogs->fileAnswers << pipe;
        f.trigger(command.constData());
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 1);
        const QString warning = f.dialogs->last(QStringLiteral("warning"))->text;
        QVERIFY2(warning.contains(QLatin1String("named pipe")), qPrintable(warning));
        // Both checks run for both commands: a refused template import must not add to the list,
        // and a refused values import must not touch the typed slot.
        QCOMPARE(f.templates()->count(), 1);
        QCOMPARE(f.window->documentPanel()->slotValue(1), QStringLiteral("typed"));
    }

    // The file is read off the window's thread: while a large file is parsed, the window goes
    // on with its events under the loading window (a timer keeps firing, the listener's
    // message is applied), and the file's values arrive when the reading is done.
    void windowKeepsRunningWhileALargeFileIsRead()
    {
        // Listening on port 0 lets the system pick a free port. The probe must be closed before
        // the fixture is built, since the window's listener needs that same port.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        WindowFixture f(true, QStringLiteral("Yes"), QString::number(port));
        MainWindow &w = *f.window;
        QVERIFY(w.listener());
        addThreeFieldTemplate(f);
        f.selectTemplate(1);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.xml"));
        {
            // Close to the size limit: many entries for no field, then the one for A.
            QByteArray fields;
            const QByteArray unknown = "<Field><Name>nobody</Name><Value>x</Value></Field>\n";
            // Stops before the entries reach 4096 bytes below the limit. That margin takes the
            // entry for A and the enclosing tags, so the file is as large as possible without
            // being refused for its size.
            while (fields.size() + unknown.size() < DocumentDataFile::MaxFileBytes - 4096)
                fields += unknown;
            // Placed last, so slot 1 can change only after the parser has gone through the whole
            // file.
            fields += "<Field><Name>A</Name><Value>from the large file</Value></Field>";
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<OverprintDocument><Template>Three</Template><Fields>\n" + fields +
                       "</Fields></OverprintDocument>\n");
        }

        // Another program sends a value while the file is being read; the listener's thread
        // must find the window's thread free to apply it.
        std::thread client;
        // Written by the client thread and read here only after join(), so it needs no lock. The
        // flag is polled while that thread still runs and is therefore atomic.
        QByteArray reply;
        std::atomic<bool> clientDone = false;
        const auto sendFromAnotherProgram = [&] {
            client = std::thread([&reply, &clientDone, port] {
                // Sets the flag on each way out, including the early return after a failed
                // connection, so the wait below does not run into its timeout.
                const auto done = qScopeGuard([&] { clientDone = true; });
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, port);
                if (!socket.waitForConnected(10000))
                    return;
                // Tab-separated: the word "values", the field's name and its value. It aims at B
                // because the large file has no entry for B, so the two sources do not overwrite
                // each other.
                socket.write("values\tB\tfrom the listener");
                socket.waitForBytesWritten(10000);
                if (socket.waitForReadyRead(10000))
                    reply = socket.readAll();
            });
        };

        int ticksUnderLoadingWindow = 0;
        bool listenerAppliedUnderLoadingWindow = false;
        QTimer ticker;
        // An interval of 0 makes the timer fire each time the event loop gets a turn, so the
        // number of ticks measures how freely the window's thread runs.
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, &w, [&] {
            const auto *loading = w.findChild<QWidget *>(QStringLiteral("frmLoadingIndicator"));
            const ucDocument *document = w.documentPanel();
            // Counts only the turns in which the loading window is showing and slot 1 still has
            // its default, that is, before the file's values have arrived.
            if (!loading || !loading->isVisible() ||
                document->slotValue(1) != QStringLiteral("default A"))
                return;
            // The first counted tick starts the client, and only that one, so the message is sent
            // while the reading is under way.
            if (++ticksUnderLoadingWindow == 1)
                sendFromAnotherProgram();
            if (document->slotValue(2) == QStringLiteral("from the listener"))
                listenerAppliedUnderLoadingWindow = true;
        });
        ticker.start();
        f.dialogs->fileAnswers << path;
        f.trigger("bDocumentImportData");
        ticker.stop();
        // The thread exists only if at least one tick was counted; joining a thread that was never
        // started would throw. The wait keeps handling events, so the listener can still answer
        // the client before join() blocks.
        if (client.joinable()) {
            QTRY_VERIFY_WITH_TIMEOUT(clientDone, 30000);
            client.join();
        }

        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
        QCOMPARE(w.documentPanel()->slotValue(1), QStringLiteral("from the large file"));
        // Reading on the window's thread gives the timer at most the one turn in which the
        // loading window paints itself, and the listener's message would wait for the end.
        QVERIFY2(ticksUnderLoadingWindow > 10,
                 qPrintable(QString::number(ticksUnderLoadingWindow)));
        QVERIFY(!reply.isEmpty());
        QVERIFY(listenerAppliedUnderLoadingWindow);
        // The file's values came in after the listener's message and must have left slot 2 alone.
        QCOMPARE(w.documentPanel()->slotValue(2), QStringLiteral("from the listener"));
    }

    // Exporting the template whose design holds unsaved edits: saving them first is offered, so
    // the package is not silently the older stored template; declined, the edits stay unsaved.
    void exportOffersToSaveTheOpenDesign_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved first") << true;
        QTest::newRow("stored one exported") << false;
    }
    void exportOffersToSaveTheOpenDesign()
    {
        QFETCH(bool, save);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        auto *name = w.templatePanel()->findChild<QLineEdit *>(QStringLiteral("txtTemplateName"));
        QVERIFY(name);
        // Selecting the old name first makes the typed text replace it. Key clicks are used so
        // that the change counts as an edit, which dirty() confirms before the export.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Renamed note"));
        QVERIFY(w.dirty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.opkg"));
        f.dialogs->questionAnswers << save;
        f.dialogs->fileAnswers << path;
        f.trigger("bTemplateExport");
        QCOMPARE(f.dialogs->count(QStringLiteral("question")), 1);
        QVERIFY(QFileInfo::exists(path));
        // Accepting the offer saves the design and clears the flag. Declining still exports, but
        // the edits stay pending, and the panel shows the typed name in both cases.
        QCOMPARE(w.dirty(), !save);
        QCOMPARE(w.templatePanel()->templateName(), QStringLiteral("Renamed note"));

        // Importing the package again shows which version it holds: the name of the new list item
        // is the edited one if the design was saved, otherwise the stored one.
        f.dialogs->fileAnswers << path;
        f.trigger("bTemplateImport");
        QCOMPARE(f.templates()->count(), 2);
        QCOMPARE(f.templates()->item(1)->text(),
                 save ? QStringLiteral("Renamed note") : QStringLiteral("Delivery note (sample)"));
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
    }

    void packageRoundTripThroughTheWindow()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.opkg"));
        f.selectTemplate(0);
        f.dialogs->fileAnswers << path;
        f.trigger("bTemplateExport");
        QVERIFY(QFileInfo::exists(path));
        // Two answers for the two triggers that follow; each import takes one.
        f.dialogs->fileAnswers << path << path;
        f.trigger("bTemplateImport");
        f.trigger("bTemplateImport");
        QCOMPARE(f.templates()->count(), 3);
        QCOMPARE(f.templates()->item(2)->text(), QStringLiteral("Delivery note (sample)"));
        // An import adds to the list without selecting what it added.
        QVERIFY(!f.templates()->item(2)->isSelected());
        // Three distinct ids among the fields mean that each import got a key and fields of its
        // own, rather than sharing those of the sample.
        QCOMPARE(
            TestDatabase::scalar(QStringLiteral("SELECT COUNT(DISTINCT DocumentID) FROM Field"))
                .toInt(),
            3);
        // A text file is refused and adds nothing.
        const QString text = dir.filePath(QStringLiteral("notes.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello");
        file.close();
        // Establishes that the message of the last successful import is showing, so the check
        // after the refused file can prove that it went away.
        QVERIFY(w.statusText().startsWith(QStringLiteral("Imported")));
        f.dialogs->fileAnswers << text;
        f.trigger("bTemplateImport");
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 1);
        // The status bar no longer tells of the import before.
        QVERIFY2(!w.statusText().startsWith(QStringLiteral("Imported")),
                 qPrintable(w.statusText()));
        QVERIFY(w.statusText().contains(QStringLiteral("notes.txt")));
        QVERIFY(
            f.dialogs->last(QStringLiteral("warning"))->text.contains(QStringLiteral("notes.txt")));
        QCOMPARE(f.templates()->count(), 3);
    }
};

// Checks the theme from both ends: choosing one in a running window, and starting a window on a
// value already stored. The ini file is shared by these tests, so each has to bring it into a
// known state.
class WindowThemeTest : public QObject
{
    Q_OBJECT
private:
    // Reads the key through a QSettings of its own and not through Settings::instance(), so it
    // shows what was saved and not merely what the shared object holds. A missing key gives an
    // empty string.
    static QString storedTheme()
    {
        return QSettings(Settings::FilePath(), QSettings::IniFormat)
            .value(QStringLiteral("AppTheme"))
            .toString();
    }

private Q_SLOTS:
    void chosenThemeIsMarkedAndKeptForTheNextStart()
    {
        {
            WindowFixture f;
            QVERIFY(f.window->action(QStringLiteral("bToolsThemesBlack"))->isChecked());
            f.window->action(QStringLiteral("bToolsThemesBlue"))->trigger();
            QVERIFY(f.window->action(QStringLiteral("bToolsThemesBlue"))->isChecked());
            QVERIFY(!f.window->action(QStringLiteral("bToolsThemesBlack"))->isChecked());
            // Still inside the scope, so the choice must be stored when the action is triggered,
            // not when the window closes.
            QCOMPARE(storedTheme(), QStringLiteral("Office2007Blue"));
        }
        // Makes the shared settings read the file again, as a new start would; without it the next
        // window could take the theme from memory.
        Settings::instance().Reload();
        MainWindow next;
        QCOMPARE(ThemeService::Current(), QStringLiteral("Office2007Blue"));
        QVERIFY(next.action(QStringLiteral("bToolsThemesBlue"))->isChecked());
    }

    void storedThemeAtStart_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("inForce");
        QTest::addColumn<QString>("marked");
        QTest::newRow("ours") << "Office2007Silver"
                              << "Office2007Silver"
                              << "bToolsThemesSilver";
        // A style name that Qt knows stays in force as it is, although it is none of the three
        // themes in the menu.
        QTest::newRow("a Qt style") << "Fusion"
                                    << "Fusion"
                                    << "";
        QTest::newRow("nonsense") << "Purple rain"
                                  << "Office2007Black"
                                  << "bToolsThemesBlack";
        // Theme names are compared with regard to case: "office2007blue" is not taken for
        // "Office2007Blue" and falls back to Office2007Black, like a name nobody knows.
        QTest::newRow("wrong case") << "office2007blue"
                                    << "Office2007Black"
                                    << "bToolsThemesBlack";
    }
    void storedThemeAtStart()
    {
        QFETCH(QString, stored);
        QFETCH(QString, inForce);
        QFETCH(QString, marked);
        // Removing the file and reloading drops what an earlier row left. The value must then be
        // saved before the window is constructed, because the window picks up its theme at that
        // point.
        QFile::remove(Settings::FilePath());
        Settings::instance().Reload();
        Settings::instance().setAppTheme(stored);
        Settings::instance().Save();
        MainWindow window;
        QCOMPARE(ThemeService::Current(), inForce);
        // The fallback is also written back: after a start with "Purple rain" the file says
        // Office2007Black.
        QCOMPARE(storedTheme(), inForce);
        // Each of the three actions is compared with the expected name, so a second one left
        // checked fails as well.
        for (const char *name : {"bToolsThemesBlack", "bToolsThemesBlue", "bToolsThemesSilver"})
            QCOMPARE(window.action(QString::fromLatin1(name))->isChecked(),
                     marked == QLatin1String(name));
    }
};

OVERPRINT_TEST(WindowFilesTest);
OVERPRINT_TEST(WindowThemeTest);

#include "tst_window_files.moc"
