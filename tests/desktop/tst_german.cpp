#include "AboutWindow.h"
#include "App.h"
#include "ChildProcess.h"
#include "DataPaths.h"
#include "Dialogs.h"
#include "Help.h"
#include "SampleData.h"
#include "Schema.h"
#include "TipCheck.h"
#include "Translations.h"
#include "WindowFixture.h"
#include "ucTemplate.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QStringList menuTitles(MainWindow &window)
{
    QStringList titles;
    for (QAction *action : window.menuBar()->actions())
        titles << action->text();
    return titles;
}

// The names and values of the sample in the database file at path: the template's name, the
// word list's, and each field's name and default value.
QStringList sampleTexts(const QString &path)
{
    QStringList texts;
    const QString name = QStringLiteral("sample-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return {db.lastError().text()};
        for (const char *sql :
             {"SELECT DocumentName FROM Template", "SELECT FUWName FROM FUW",
              "SELECT FieldName || ': ' || DefaultValue FROM Field ORDER BY DocumentID, FieldID",
              "SELECT WordText FROM Word ORDER BY FUWID, WordID"}) {
            QSqlQuery q(db);
            if (!q.exec(QString::fromLatin1(sql)))
                texts << q.lastError().text();
            while (q.next())
                texts << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return texts;
}

} // namespace

// Runs in a process started with LANG=de_DE.UTF-8 (GermanTest below), set up as main() sets
// the program up.
class GermanWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QLocale().language(), QLocale::German);
        QVERIFY2(Translations::Install(*QCoreApplication::instance()),
                 "the German translation was not found beside the program");
    }

    void menusAreGerman()
    {
        WindowFixture f;
        QCOMPARE(menuTitles(*f.window),
                 (QStringList{QStringLiteral("&Dokument"), QStringLiteral("&Bearbeiten"),
                              QStringLiteral("&Vorlage"), QStringLiteral("&Wortlisten"),
                              QStringLiteral("&Ansicht"), QStringLiteral("E&xtras"),
                              QStringLiteral("&Hilfe")}));
        QCOMPARE(f.window->action(QStringLiteral("bTemplateDelete"))->text(),
                 QStringLiteral("Vorlage &löschen…"));
    }

    // A real message box: our question in German, Qt's buttons in German.
    void messageBoxIsGerman()
    {
        WindowFixture f;
        Dialogs::install(std::make_unique<DesktopDialogs>());
        f.selectTemplate(0);
        QString text, title;
        QStringList buttons;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            text = box->text();
            title = box->windowTitle();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            box->button(QMessageBox::No)->click();
        });
        answer.start(0);
        f.window->action(QStringLiteral("bTemplateDelete"))->trigger();
        QVERIFY2(text.startsWith(QStringLiteral("Soll die Vorlage")), qPrintable(text));
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
        // No was the answer: the template is still there.
        QCOMPARE(f.templates()->count(), 1);
    }

    // Sizes show with a decimal comma, and the editors read what they show.
    void numbersInGermanFormat()
    {
        WindowFixture f;
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        auto *width =
            f.window->templatePanel()->findChild<QDoubleSpinBox *>(QStringLiteral("sptWidth"));
        QVERIFY(width);
        QVERIFY2(width->text().startsWith(QStringLiteral("148,00")), qPrintable(width->text()));
        QCOMPARE(width->valueFromText(QStringLiteral("12,5 mm")), 12.5);
    }

    // The German tip titles are longer than the English ones; each must fit the narrowest
    // panel and the panel of the document mode, word by word.
    void tipsFitInGerman()
    {
        for (const int width : {220, 240}) {
            const QString fault = firstTipLayoutFault(width);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // The hint in the status bar of each mode is whole in a window 1200 pixels wide, the
    // smallest the manual's pictures show; the German ones are a third longer than the English.
    void statusHintsFitTheStatusBar()
    {
        WindowFixture f;
        f.window->resize(1200, 800);
        auto *status = f.window->findChild<QLabel *>(QStringLiteral("bStatusGeneral"));
        QVERIFY(status);
        // Empty when the hint fits, else what is wrong.
        const auto cut = [&](const char *mode) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const int needed = status->fontMetrics().horizontalAdvance(status->text());
            if (needed <= status->contentsRect().width())
                return QString();
            return QStringLiteral("%1: %2 of %3 px: %4")
                .arg(QLatin1String(mode))
                .arg(needed)
                .arg(status->contentsRect().width())
                .arg(status->text());
        };
        f.selectTemplate(0);
        QVERIFY2(cut("document").isEmpty(), qPrintable(cut("document")));
        f.trigger("bTemplateEdit");
        QVERIFY2(cut("design").isEmpty(), qPrintable(cut("design")));
        f.selectList(0);
        QVERIFY2(cut("word list").isEmpty(), qPrintable(cut("word list")));
    }

    // The starter database's sample, as overprint-initdb installs it, reads as the one the
    // program makes in German.
    void starterSampleIsGerman()
    {
        QTemporaryDir dir;
        const QString made = dir.filePath(QStringLiteral("made.db"));
        App::OpenConnection(made);
        Schema::Apply(App::Connection());
        SampleData::Add();
        App::CloseConnection();
        const QStringList german = sampleTexts(made);
        QVERIFY2(german.contains(QStringLiteral("Lieferschein (Muster)")),
                 qPrintable(german.join(QLatin1Char('\n'))));

        const QString installed = dir.filePath(QStringLiteral("installed.db"));
        QProcess initdb;
        initdb.setProcessChannelMode(QProcess::MergedChannels);
        initdb.start(QCoreApplication::applicationDirPath() + QStringLiteral("/overprint-initdb"),
                     {QStringLiteral("--path"), installed});
        QVERIFY(initdb.waitForFinished(120000));
        QVERIFY2(initdb.exitCode() == 0, initdb.readAll().constData());
        QCOMPARE(sampleTexts(installed), german);
    }

    // The form on the about picture is filled in German, with German dates and numbers.
    void aboutPictureIsGerman()
    {
        QCOMPARE(AboutWindow::FormValues(),
                 (QStringList{QStringLiteral("ACME GmbH"), QStringLiteral("20.12.26"),
                              QStringLiteral("40 x Schrauben"), QStringLiteral("118,00 EUR")}));
    }

    void manualIsGerman()
    {
        QVERIFY2(Help::ManualPath().endsWith(QStringLiteral("/help/index.de.html")),
                 qPrintable(Help::ManualPath()));
        QVERIFY(QFileInfo::exists(Help::ManualPath()));
    }
};

OVERPRINT_CHILD_TEST(GermanWindow);

class GermanTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The language follows the user's locale as a minimal system sets it: LANG alone, with no
    // LC_* or LANGUAGE variable, and no locale generated for the C library.
    void windowFollowsTheLocale()
    {
        const ChildRun run =
            runChildTest("GermanWindow", {{QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8")}},
                         {QStringLiteral("LC_*"), QStringLiteral("LANGUAGE")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("Totals: 10 passed, 0 failed")),
                 qPrintable(run.output));
    }
};

OVERPRINT_TEST(GermanTest);

// The manual in the user's language where there is one, the English one otherwise.
class ManualLanguageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void manualFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("file");
        QTest::newRow("German") << "de_DE"
                                << "index.de.html";
        QTest::newRow("German in Austria") << "de_AT"
                                           << "index.de.html";
        QTest::newRow("English") << "en_GB"
                                 << "index.html";
        QTest::newRow("French, which has none") << "fr_FR"
                                                << "index.html";
        QTest::newRow("C") << "C"
                           << "index.html";
    }
    void manualFollowsTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, file);
        const QString path = DataPaths::ManualFile(QLocale(locale));
        QCOMPARE(QFileInfo(path).fileName(), file);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }
};

OVERPRINT_TEST(ManualLanguageTest);
#include "tst_german.moc"
