#include "TestMain.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// The shared libraries the dynamic loader maps when program starts, before any of its code
// runs: what `ldd` lists, asked of the loader itself.
QString librariesAtStart(const QString &program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationDirPath() + u'/' + program, {});
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace

// Every start pays for each library the program links: mapping it and binding its symbols.
// The PDF import (poppler with NSS, OpenJPEG, ...), the barcode encoder and the printing
// system's library (GnuTLS, Avahi, ...) are loaded when first used instead. Qt Network, with
// Kerberos and the proxy library, is not needed at all: the hand-over socket is a plain one.
class StartLibrariesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void largeLibrariesWaitUntilNeeded_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("library");
        for (const char *program : {"overprint", "overprint-print"}) {
            for (const char *library : {"libpoppler", "libZXing", "libcups", "libgnutls",
                                        "libQt6Network", "libproxy", "libkrb5"})
                QTest::addRow("%s, %s", program, library) << program << library;
        }
    }
    void largeLibrariesWaitUntilNeeded()
    {
        QFETCH(QString, program);
        QFETCH(QString, library);
        const QString libraries = librariesAtStart(program);
        // The list is the real one: the libraries the program does need are on it.
        QVERIFY2(libraries.contains(QStringLiteral("libQt6Gui.so")), qPrintable(libraries));
        QVERIFY2(!libraries.contains(library + QStringLiteral(".so")), qPrintable(libraries));
    }
};

OVERPRINT_TEST(StartLibrariesTest);
#include "tst_startlibraries.moc"
