/*
 * Installs the finished build into a temporary folder with CMake and checks the result from
 * outside, as a package's user would meet it. One test compares the tree with a list of files,
 * reads the modules' metadata and runs the installed program in German; the others hand installed
 * files to the desktop's own tools. The layout test makes a new installation for each prefix,
 * while the other two share one, made by whichever needs it first. Where a desktop tool is absent,
 * the rows that need it are skipped.
 */
#include "BarcodeEncoder.h"
#include "InstallPaths.h"
#include "PdfImport.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Base name of the menu entry, the metainfo, the MIME package and the icons; the expected paths
// below are built from it.
const char *const AppId = "org.example.overprint";

// One installation and its outcome. The temporary folder goes when this object does, so it has to
// outlive every use of the paths in it.
struct Installed
{
    QTemporaryDir root;
    QString prefix;
    QString log;
    // Stays false unless CMake ended in time with exit code 0; callers check it before they look
    // at the tree.
    bool ok = false;
};

// Installs the build into root/prefix, as `cmake --install` does for a package.
std::unique_ptr<Installed> install(const QString &prefix)
{
    auto installed = std::make_unique<Installed>();
    installed->prefix = installed->root.filePath(prefix);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The prefix given here takes the place of the configured one, so a single build tree serves
    // all the layouts.
    process.start(QString::fromUtf8(OVERPRINT_CMAKE),
                  {QStringLiteral("--install"), QString::fromUtf8(OVERPRINT_BINARY_DIR),
                   QStringLiteral("--prefix"), installed->prefix, QStringLiteral("--strip")});
    // The exit code is read only once the process has ended; a failed start or four minutes
    // without an end count as failure. The output is kept in either case, for the test's message.
    installed->ok = process.waitForFinished(240000) && process.exitCode() == 0;
    installed->log = QString::fromLocal8Bit(process.readAll());
    return installed;
}

// The installed program's --help in German: it found its translations beside itself.
QString germanHelp(const QString &program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG, so the tester's own settings
    // would otherwise win over the German set below. keys() returns a list of its own, so removing
    // entries does not disturb the loop.
    for (const QString &key : env.keys()) {
        if (key.startsWith(QLatin1String("LC_")) || key == QLatin1String("LANGUAGE"))
            env.remove(key);
    }
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("--help")});
    // The empty text returned here fails the caller's search for the German sentence, so a program
    // that hangs or does not start is noticed.
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

class InstallTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data()
    {
        QTest::addColumn<QString>("prefix");
        // The prefixes are relative, without the leading slash of the row names, because
        // QTemporaryDir::filePath() gives an empty string for an absolute path.
        QTest::newRow("/usr") << "usr";
        QTest::newRow("/usr/local") << "usr/local";
        QTest::newRow("/opt/overprint") << "opt/overprint";
    }
    void layout()
    {
        QFETCH(QString, prefix);
        const auto installed = install(prefix);
        QVERIFY2(installed->ok, qPrintable(installed->log));
        const QDir root(installed->prefix);
        QStringList expected{
            QStringLiteral("bin/overprint"),
            QStringLiteral("bin/overprint-initdb"),
            QStringLiteral("bin/overprint-send"),
            QStringLiteral("bin/overprint-print"),
            QStringLiteral("share/overprint/help/index.html"),
            QStringLiteral("share/overprint/help/index.de.html"),
            QStringLiteral("share/overprint/translations/overprint_de.qm"),
            QStringLiteral("share/applications/%1.desktop").arg(QLatin1String(AppId)),
            QStringLiteral("share/metainfo/%1.metainfo.xml").arg(QLatin1String(AppId)),
            QStringLiteral("share/mime/packages/%1.xml").arg(QLatin1String(AppId)),
            QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(QLatin1String(AppId)),
        };
        // The first arg() fills both places of %1 and the second fills %2: size 16 gives
        // share/icons/hicolor/16x16/apps/ and the name from AppId with .png.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png")
                            .arg(size)
                            .arg(QLatin1String(AppId));
        // Gathered first and checked once, so that a failure names all the missing files together.
        QStringList missing;
        for (const QString &file : expected) {
            if (!QFileInfo(root.filePath(file)).isFile())
                missing << file;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        // The modules loaded when first needed lie where the installed program looks for them,
        // and are the modules it asks for.
        const QString modules = QDir::cleanPath(root.filePath(QStringLiteral("bin/")) +
                                                QStringLiteral(OVERPRINT_MODULES_FROM_BIN));
        const std::pair<const char *, const char *> offered[] = {
            {"overprint_pdfimport", OVERPRINT_PDF_IMPORT_IID},
            {"overprint_barcodes", OVERPRINT_BARCODE_ENCODER_IID}};
        for (const auto &[name, iid] : offered) {
            const QString file = modules + u'/' + QLatin1String(name) + QStringLiteral(".so");
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
            // QPluginLoader reads the metadata without loading the module, so none of the module's
            // code runs here.
            const QPluginLoader module(file);
            QCOMPARE(module.metaData().value(QStringLiteral("IID")).toString(), QLatin1String(iid));
        }
        const QString help = germanHelp(root.filePath(QStringLiteral("bin/overprint")));
        QVERIFY2(help.contains(QStringLiteral("Druckt Daten auf vorgedruckte Formulare.")),
                 qPrintable(help));
        // Qt's own texts in German as well.
        QVERIFY2(!help.contains(QStringLiteral("Displays help")), qPrintable(help));
    }

    // The desktop's own checkers accept the menu entry and the software-centre entry.
    void validators_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::newRow("desktop entry")
            << "desktop-file-validate" << QStringList()
            << QStringLiteral("share/applications/%1.desktop").arg(QLatin1String(AppId));
        // With --no-net the outcome does not depend on a network connection.
        QTest::newRow("AppStream metainfo")
            << "appstreamcli" << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net")}
            << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(QLatin1String(AppId));
    }
    void validators()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        const QString program = QStandardPaths::findExecutable(tool);
        // Looked up before installing, so a machine without the tool does not pay for an
        // installation.
        if (program.isEmpty())
            QSKIP(qPrintable(tool + QStringLiteral(" is not installed")));
        // A failed installation is kept too: later rows then fail at once with the same log
        // instead of trying again.
        if (!installedUsr_)
            installedUsr_ = install(QStringLiteral("usr"));
        QVERIFY2(installedUsr_->ok, qPrintable(installedUsr_->log));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Appends the file to this row's own copy of the arguments, so the checker gets it last,
        // after its options.
        process.start(program, arguments << QDir(installedUsr_->prefix).filePath(file));
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAll());
        QVERIFY2(process.exitCode() == 0, qPrintable(output));
        // desktop-file-validate prints hints with exit code 0; nothing is to be printed.
        if (tool == QLatin1String("desktop-file-validate"))
            QVERIFY2(output.trimmed().isEmpty(), qPrintable(output));
    }

    // With the installed file types, the desktop (GIO, as GNOME's and Xfce's file managers
    // use it) tells our files by their content: a data file by its root element, whatever it
    // is called, while other XML stays XML.
    void fileTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("type");
        // The name has no extension to go by, and a declaration and a comment stand before the
        // root element.
        QTest::newRow("document values")
            << "delivery-values"
            << QByteArray("<?xml version=\"1.0\" standalone=\"no\"?>\r\n<!-- values -->\r\n"
                          "<OverprintDocument>\r\n  <Template>A</Template>\r\n"
                          "</OverprintDocument>\r\n")
            << "application/x-overprint-values";
        QTest::newRow("other XML")
            << "catalogue" << QByteArray("<?xml version=\"1.0\"?>\n<catalog/>\n")
            << "application/xml";
        // The explicit length 16 keeps the zero byte after the 15 characters of the text; without
        // it the array would end before that byte. With the padding the file has 116 bytes.
        QTest::newRow("template package")
            << "form.opkg" << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\0')
            << "application/x-overprint-package";
    }
    void fileTypes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        const QString update =
            QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (gio.isEmpty() || update.isEmpty())
            QSKIP("gio or update-mime-database is not installed");
        if (!installedUsr_)
            installedUsr_ = install(QStringLiteral("usr"));
        QVERIFY2(installedUsr_->ok, qPrintable(installedUsr_->log));
        // The rows share this tree, so the first one here builds the MIME cache and later ones
        // find mime.cache in place.
        const QString share = QDir(installedUsr_->prefix).filePath(QStringLiteral("share"));
        // What the package's trigger does on installation.
        if (!QFileInfo::exists(share + QStringLiteral("/mime/mime.cache")))
            QCOMPARE(QProcess::execute(update, {share + QStringLiteral("/mime")}), 0);

        QTemporaryDir folder;
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out what is still buffered, before another process reads the file.
        file.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The installed types come first; /usr/share adds the system's own, such as plain XML.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), share + QStringLiteral(":/usr/share"));
        // An unused folder as data home keeps the tester's own file types and associations out of
        // the result.
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("home")));
        process.setProcessEnvironment(env);
        process.start(gio, {QStringLiteral("info"), QStringLiteral("-a"),
                            QStringLiteral("standard::content-type"), file.fileName()});
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
        // The line end belongs to the match: without it, application/xml would also be found in a
        // longer type such as application/xml-dtd.
        QVERIFY2(
            output.contains(QStringLiteral("standard::content-type: ") + type + QLatin1Char('\n')),
            qPrintable(output));
    }

private:
    // Empty until validators() or fileTypes() first needs it, then kept for their remaining rows;
    // its folder is removed along with the test object.
    std::unique_ptr<Installed> installedUsr_;
};

OVERPRINT_TEST(InstallTest);
#include "tst_install.moc"
