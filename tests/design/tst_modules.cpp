#include "BarcodeEncoder.h"
#include "ModuleLoader.h"
#include "PdfImport.h"
#include "TestMain.h"

#include <QFileInfo>

namespace {

enum class Offers { PdfImport, BarcodeEncoder };

// The module's root object as what offered says, or null with error set.
QObject *loadAs(Offers offered, const QString &name, QString *error)
{
    QObject *root = nullptr;
    if (offered == Offers::PdfImport) {
        if (PdfImport *import = ModuleLoader::Load<PdfImport>(name, error))
            root = dynamic_cast<QObject *>(import);
    } else if (BarcodeEncoder *encoder = ModuleLoader::Load<BarcodeEncoder>(name, error)) {
        root = dynamic_cast<QObject *>(encoder);
    }
    return root;
}

} // namespace

Q_DECLARE_METATYPE(Offers)

// The modules the program loads when a feature first needs them: built where the loader looks
// for them, offering what their callers ask of them, and a clear reason when one is not there.
class ModuleLoaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void moduleLoadsOnceAndOffersItsInterface_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Offers>("offered");
        QTest::newRow("PDF import") << "overprint_pdfimport" << Offers::PdfImport;
        QTest::newRow("barcodes") << "overprint_barcodes" << Offers::BarcodeEncoder;
    }
    void moduleLoadsOnceAndOffersItsInterface()
    {
        QFETCH(QString, name);
        QFETCH(Offers, offered);
        QVERIFY2(QFileInfo(ModuleLoader::FilePath(name)).isFile(),
                 qPrintable(ModuleLoader::FilePath(name)));
        QString error;
        QObject *root = loadAs(offered, name, &error);
        QVERIFY2(root, qPrintable(error));
        QVERIFY(error.isEmpty());
        QCOMPARE(ModuleLoader::Instance(name, &error), root);
    }

    void wrongModuleIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Offers>("askedFor");
        QTest::addColumn<QString>("reason");
        QTest::newRow("PDF import asked for barcodes")
            << "overprint_pdfimport" << Offers::BarcodeEncoder << "another version";
        QTest::newRow("barcodes asked for PDF import")
            << "overprint_barcodes" << Offers::PdfImport << "another version";
        QTest::newRow("no such file") << "overprint_nothing" << Offers::PdfImport << "missing";
    }
    void wrongModuleIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(Offers, askedFor);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!loadAs(askedFor, name, &error));
        QVERIFY2(error.contains(ModuleLoader::FilePath(name)), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
};

OVERPRINT_TEST(ModuleLoaderTest);
#include "tst_modules.moc"
