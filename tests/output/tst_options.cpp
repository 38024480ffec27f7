/*
 * Drives the offsets dialog as a user would and checks that its spin boxes, the Settings singleton
 * and the ini file agree. OK must carry the values from the boxes through Settings to the file,
 * while the ways of cancelling must leave both untouched. The tests share the singleton and the
 * file at Settings::FilePath(), so init() resets both to 10 and -5 before a test, and
 * cleanupTestCase() removes the file at the end.
 */
#include "Settings.h"
#include "TestMain.h"
#include "frmOptions.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace {

void storeOffsets(double x, double y)
{
    Settings::instance().setOffsetX(x);
    Settings::instance().setOffsetY(y);
    Settings::instance().Save();
}

// What the next run of the program would read.
QPair<double, double> offsetsOnDisk()
{
    // -999 marks a key that is not in the file, so a missing offset is not mistaken for a stored
    // 0.
    QSettings file(Settings::FilePath(), QSettings::IniFormat);
    return {file.value(QStringLiteral("OffsetX"), -999).toDouble(),
            file.value(QStringLiteral("OffsetY"), -999).toDouble()};
}

QStringList labelTexts(const QWidget &dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

} // namespace

class OptionsDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The tests type "33.5" and look for "2.65 mm", so the decimal separator has to be a point
        // whatever the system's locale.
        QLocale::setDefault(QLocale::c());
        // The file goes first, then Reload() drops what an earlier test left in memory. Only then
        // are the starting offsets stored.
        QFile::remove(Settings::FilePath());
        Settings::instance().Reload();
        storeOffsets(10, -5);
    }
    void cleanupTestCase()
    {
        QFile::remove(Settings::FilePath());
        Settings::instance().Reload();
    }

    void showsTheStoredOffsets_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("mmX");
        QTest::addColumn<QString>("mmY");
        QTest::newRow("defaults") << 0.0 << 0.0 << "0.00 mm"
                                  << "0.00 mm";
        // Offsets are page pixels, 96 to the inch: 10 * 25.4 / 96 = 2.646, shown as 2.65, and -5
        // gives -1.323, shown as -1.32.
        QTest::newRow("10 right, 5 up") << 10.0 << -5.0 << "2.65 mm"
                                        << "-1.32 mm";
        QTest::newRow("an inch") << 96.0 << 48.5 << "25.40 mm"
                                 << "12.83 mm";
    }
    void showsTheStoredOffsets()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, mmX);
        QFETCH(QString, mmY);
        storeOffsets(x, y);
        frmOptions dialog;
        QCOMPARE(dialog.sptX->value(), x);
        QCOMPARE(dialog.sptY->value(), y);
        QCOMPARE(dialog.sptX->objectName(), QStringLiteral("sptX"));
        QCOMPARE(dialog.cmdOK->objectName(), QStringLiteral("cmdOK"));
        const QStringList texts = labelTexts(dialog);
        // filter() matches substrings over all labels. Different texts must each be found, the X
        // text exactly once, but with equal offsets such as 0 and 0 both labels match and two hits
        // are right.
        QVERIFY2(texts.filter(mmX).size() == 1 || (mmX == mmY && texts.filter(mmX).size() == 2),
                 qPrintable(texts.join(u'|')));
        QVERIFY2(!texts.filter(mmY).isEmpty(), qPrintable(texts.join(u'|')));
    }

    void millimetresFollowTheValue()
    {
        frmOptions dialog;
        // Nothing is saved here: the label has to follow the spin box at once, not on OK.
        dialog.sptX->setValue(96);
        QVERIFY(labelTexts(dialog).contains(frmOptions::MillimetreText(96)));
        QVERIFY(frmOptions::MillimetreText(96).contains(QStringLiteral("25.40")));
        QVERIFY(frmOptions::MillimetreText(-10).contains(QStringLiteral("-2.65")));
    }

    void okSavesForTheNextRun()
    {
        frmOptions dialog;
        dialog.sptX->setValue(-7.5);
        dialog.sptY->setValue(12.25);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Settings::instance().OffsetX(), -7.5);
        QCOMPARE(Settings::instance().OffsetY(), 12.25);
        QCOMPARE(offsetsOnDisk(), qMakePair(-7.5, 12.25));
        // Reads the file back into memory. Had OK changed only the singleton, the 10 stored by
        // init() would return here.
        Settings::instance().Reload();
        QCOMPARE(Settings::instance().OffsetX(), -7.5);
    }

    void aValueStillBeingTypedCounts()
    {
        frmOptions dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.sptX->setFocus();
        // Selecting the old value makes the typed digits replace it instead of being inserted into
        // it. No Enter follows, so OK has to take the text as it stands in the editor.
        dialog.sptX->selectAll();
        QTest::keyClicks(dialog.sptX, QStringLiteral("33.5"));
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(Settings::instance().OffsetX(), 33.5);
        QCOMPARE(offsetsOnDisk().first, 33.5);
    }

    void cancelAndClosingChangeNothing_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("window closed") << 2;
    }
    void cancelAndClosingChangeNothing()
    {
        QFETCH(int, way);
        frmOptions dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Both values differ from the 10 and -5 stored by init(), so a way of closing that saved
        // them would show up in the checks below.
        dialog.sptX->setValue(200);
        dialog.sptY->setValue(-200);
        if (way == 0)
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(Settings::instance().OffsetX(), 10.0);
        QCOMPARE(Settings::instance().OffsetY(), -5.0);
        QCOMPARE(offsetsOnDisk(), qMakePair(10.0, -5.0));
    }

    void storedNonsenseShowsZero()
    {
        {
            // The inner block matters: QSettings writes pending changes when it is destroyed, so
            // the file is complete before Reload() reads it.
            QSettings file(Settings::FilePath(), QSettings::IniFormat);
            file.setValue(QStringLiteral("OffsetX"), QStringLiteral("nan"));
            file.setValue(QStringLiteral("OffsetY"), 1.0e9);
        }
        Settings::instance().Reload();
        frmOptions dialog;
        // The two bad values end differently. One that is not a number shows as 0, while a number
        // beyond the range is cut to the nearest limit.
        QCOMPARE(dialog.sptX->value(), 0.0);
        QCOMPARE(dialog.sptY->value(), frmOptions::OffsetLimit);
    }
};

OVERPRINT_TEST(OptionsDialogTest);
#include "tst_options.moc"
