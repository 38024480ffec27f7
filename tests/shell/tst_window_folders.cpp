#include "Dialogs.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucDocument.h"
#include "ucTemplate.h"

#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The user's documents folder, made inside the test's own home; empty when the environment
// puts it elsewhere (the test must not make folders in a real home).
QString makeDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !documents.startsWith(QDir::homePath() + QLatin1Char('/')) ||
        !QDir().mkpath(documents))
        return QString();
    return documents;
}

// Runs one of the window's file commands as the user would, answering its dialog with answer
// (empty: cancel), and returns what that dialog was shown with. "browse" is the template
// editor's picture button; every other name is an action of the menus.
ScriptedDialogs::Call runFileCommand(WindowFixture &f, const QByteArray &command,
                                     const QString &answer)
{
    const qsizetype before = f.dialogs->calls.size();
    if (!answer.isEmpty()) {
        f.dialogs->fileAnswers << answer;
        f.dialogs->printAnswers << true;
    }
    f.dialogs->onPrint = [answer](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer);
    };
    if (command == "browse") {
        if (!f.window->templatePanel())
            f.trigger("bTemplateEdit");
        auto *browse = f.window->templatePanel()->findChild<QToolButton *>(
            QStringLiteral("cmdBrowseTemplatePicture"));
        browse->click();
    } else {
        f.trigger(command.constData());
    }
    f.dialogs->fileAnswers.clear();
    f.dialogs->printAnswers.clear();
    for (qsizetype i = before; i < f.dialogs->calls.size(); ++i) {
        const ScriptedDialogs::Call &call = f.dialogs->calls.at(i);
        if (call.kind == QLatin1String("open") || call.kind == QLatin1String("save") ||
            call.kind == QLatin1String("print"))
            return call;
    }
    return {QStringLiteral("no dialog shown"), {}, {}, {}, {}};
}

void renameSelectedTemplate(WindowFixture &f, const QString &name)
{
    QListWidgetItem *item = f.templates()->selectedItem();
    TestDatabase::exec(
        QStringLiteral("UPDATE Template SET DocumentName = '%1' WHERE DocumentID = %2")
            .arg(name)
            .arg(NavGroup::tagOf(item)));
    item->setText(name);
}

} // namespace

class WindowFoldersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { documents_ = makeDocumentsFolder(); }

    // command chooses a file in a folder of the user's; the next dialog of its kind (also
    // partner, which shares the kind) starts there, and a dialog of another kind does not.
    void eachKindStartsInItsLastFolder_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("partner");
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("setting"); // in the settings file
        QTest::newRow("data files: import")
            << QByteArray("bDocumentImportData") << QByteArray("bDocumentExportData")
            << QByteArray("bTemplateImport") << "values.xml"
            << "Folders/DataFiles";
        QTest::newRow("data files: export")
            << QByteArray("bDocumentExportData") << QByteArray("bDocumentImportData")
            << QByteArray("bPrintDocument") << "values.xml"
            << "Folders/DataFiles";
        QTest::newRow("packages: import")
            << QByteArray("bTemplateImport") << QByteArray("bTemplateExport")
            << QByteArray("bDocumentImportData") << "form.opkg"
            << "Folders/Packages";
        QTest::newRow("packages: export")
            << QByteArray("bTemplateExport") << QByteArray("bTemplateImport")
            << QByteArray("bDocumentExportData") << "form.opkg"
            << "Folders/Packages";
        QTest::newRow("PDF output")
            << QByteArray("bPrintDocument") << QByteArray("bDocumentTestPrint")
            << QByteArray("bTemplateExport") << "printed.pdf"
            << "Folders/Pdf";
        QTest::newRow("scan pictures")
            << QByteArray("browse") << QByteArray() << QByteArray("bTemplateImport") << "scan.png"
            << "Folders/Pictures";
    }

    void eachKindStartsInItsLastFolder()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, partner);
        QFETCH(QByteArray, other);
        QFETCH(QString, fileName);
        QFETCH(QString, setting);
        if (documents_.isEmpty())
            QSKIP("the documents folder is outside the test's home");
        WindowFixture f;
        f.selectTemplate(0);
        QTemporaryDir chosen;

        const ScriptedDialogs::Call first = runFileCommand(f, command, chosen.filePath(fileName));
        QCOMPARE(first.folder, documents_);

        QCOMPARE(runFileCommand(f, command, QString()).folder, chosen.path());
        if (!partner.isEmpty())
            QCOMPARE(runFileCommand(f, partner, QString()).folder, chosen.path());
        QCOMPARE(runFileCommand(f, other, QString()).folder, documents_);
        // Kept in the settings file, for the next start.
        QCOMPARE(QSettings(Settings::FilePath(), QSettings::IniFormat).value(setting).toString(),
                 chosen.path());
    }

    // A cancelled dialog is no choice of folder.
    void cancellingKeepsTheFolder()
    {
        if (documents_.isEmpty())
            QSKIP("the documents folder is outside the test's home");
        WindowFixture f;
        f.selectTemplate(0);
        QTemporaryDir chosen;
        runFileCommand(f, "bTemplateImport", chosen.filePath(QStringLiteral("a.opkg")));
        runFileCommand(f, "bTemplateImport", QString());
        QCOMPARE(runFileCommand(f, "bTemplateImport", QString()).folder, chosen.path());
    }

    // A folder that has gone since (a stick taken out) gives the documents folder, and without
    // a documents folder the dialogs start at home, never in the program's working folder.
    void aFolderThatHasGoneFallsBack()
    {
        if (documents_.isEmpty())
            QSKIP("the documents folder is outside the test's home");
        WindowFixture f;
        f.selectTemplate(0);
        QString gone;
        {
            QTemporaryDir chosen;
            gone = chosen.path();
            runFileCommand(f, "bDocumentExportData", chosen.filePath(QStringLiteral("v.xml")));
            QCOMPARE(runFileCommand(f, "bDocumentExportData", QString()).folder, gone);
        }
        QCOMPARE(runFileCommand(f, "bDocumentExportData", QString()).folder, documents_);

        QVERIFY(QDir(documents_).removeRecursively());
        QCOMPARE(runFileCommand(f, "bDocumentExportData", QString()).folder, QDir::homePath());
        QCOMPARE(runFileCommand(f, "bPrintDocument", QString()).folder, QDir::homePath());
        QVERIFY(QDir::currentPath() != QDir::homePath());
    }

    // The file name offered is the template's name, fit for a file name and with the kind's
    // extension.
    void theOfferedNameIsTheTemplatesNameMadeSafe_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("offered");
        QTest::newRow("data file") << QByteArray("bDocumentExportData") << "A-B- C.xml";
        QTest::newRow("package") << QByteArray("bTemplateExport") << "A-B- C.opkg";
        QTest::newRow("PDF") << QByteArray("bPrintDocument") << "A-B- C.pdf";
        QTest::newRow("test print as PDF") << QByteArray("bDocumentTestPrint") << "A-B- C.pdf";
    }

    void theOfferedNameIsTheTemplatesNameMadeSafe()
    {
        QFETCH(QByteArray, command);
        QFETCH(QString, offered);
        WindowFixture f;
        f.selectTemplate(0);
        renameSelectedTemplate(f, QStringLiteral("A/B: C"));
        const ScriptedDialogs::Call call = runFileCommand(f, command, QString());
        QCOMPARE(call.offeredName, offered);
        QVERIFY(!call.offeredName.contains(QLatin1Char('/')));
    }

    // Another workstation deletes the template while its document is open here: the values
    // typed here can still be printed and kept in a file, both under the template's name.
    void aDocumentWhoseTemplateWentElsewhereKeepsItsName_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("offered");
        QTest::newRow("PDF") << QByteArray("bPrintDocument") << "Delivery note (sample).pdf";
        QTest::newRow("data file")
            << QByteArray("bDocumentExportData") << "Delivery note (sample).xml";
    }
    void aDocumentWhoseTemplateWentElsewhereKeepsItsName()
    {
        QFETCH(QByteArray, command);
        QFETCH(QString, offered);
        WindowFixture f;
        f.selectTemplate(0);
        f.window->documentPanel()->DoSetData(QStringLiteral("Remarks"),
                                             QStringLiteral("Typed here"));
        TestDatabase::exec(QStringLiteral("DELETE FROM Template"));
        f.trigger("bViewRefresh");
        QCOMPARE(f.templates()->count(), 0);
        QVERIFY(f.window->documentPanel());

        QTemporaryDir dir;
        const QString file = dir.filePath(offered);
        const ScriptedDialogs::Call call = runFileCommand(f, command, file);
        QCOMPARE(call.offeredName, offered);
        QFile written(file);
        QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(file));
        const QByteArray bytes = written.readAll();
        if (command == "bDocumentExportData") {
            QVERIFY(bytes.contains("Delivery note (sample)"));
            QVERIFY(bytes.contains("Typed here"));
        } else {
            QVERIFY(bytes.startsWith("%PDF-"));
        }
    }

    // The same, and the user then runs Apply: the values typed are kept and drawn, and the
    // status bar says why the template is missing.
    void applyAfterTheTemplateWentElsewhereKeepsTheValues()
    {
        WindowFixture f;
        f.selectTemplate(0);
        const QString name = f.templates()->item(0)->text();
        TestDatabase::exec(QStringLiteral("DELETE FROM Template"));
        f.trigger("bViewRefresh");
        QCOMPARE(f.templates()->count(), 0);
        QVERIFY(f.window->documentPanel());
        f.window->documentPanel()->DoSetData(QStringLiteral("Remarks"),
                                             QStringLiteral("Typed here"));
        f.trigger("bDocumentApply");
        QVERIFY2(previewTexts(*f.window).contains(QStringLiteral("Typed here")),
                 qPrintable(previewTexts(*f.window).join(QLatin1Char('|'))));
        QCOMPARE(f.window->documentPanel()->document().Value(
                     f.window->documentPanel()->document().SlotOf(QStringLiteral("Remarks"))),
                 QStringLiteral("Typed here"));
        const QString status = f.window->statusText();
        QVERIFY2(status.contains(QStringLiteral("“%1”").arg(name)) &&
                     status.contains(QStringLiteral("was deleted elsewhere")),
                 qPrintable(status));
    }

private:
    QString documents_;
};

OVERPRINT_TEST(WindowFoldersTest);
#include "tst_window_folders.moc"
