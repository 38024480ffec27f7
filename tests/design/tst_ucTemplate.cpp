/*
 * Checks the panel that edits a template's name, order, paper size and background picture. A test
 * loads template 1 of the sample into a ucTemplate, changes the child editors by object name or
 * through a scripted file dialog, saves, and reads the row back by SQL or through TemplateStore.
 * The order matters: a dialog answer is queued before the browse that takes it, and a signal spy
 * is usually set up after the load, so that it counts the edit alone. The picture follows a path
 * of its own: a browse remembers a file and the save stores its contents, while typing a file name
 * changes the name alone. Database and dialogs are new for each test; the folder for picture files
 * is shared.
 */
#include "SampleData.h"
#include "ScriptedDialogs.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ucTemplate.h"

#include <QBuffer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

namespace {

// Made in RGB32 because QImage's comparison also compares the format; storedPicture() converts to
// the same one, so the two can be compared directly.
QImage picture(QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Reads through the store, as a user of the template would. The result is a null image when there
// is no such row, and also when the row holds no picture, since converting a null image gives a
// null image.
QImage storedPicture(int id)
{
    TemplateStore store;
    store.OpenByID(id);
    if (!store.Read())
        return QImage();
    const QImage image = store.TemplatePicture();
    store.Close();
    return image.convertToFormat(QImage::Format_RGB32);
}

// Reads one column of template 1. The name is pasted into the statement, as a column name can't be
// bound as a value, so pass a literal name of a column in Template.
QVariant column(const char *name)
{
    return TestDatabase::scalar(
        QStringLiteral("SELECT %1 FROM Template WHERE DocumentID = 1").arg(QLatin1String(name)));
}

// Ends the run when the child is missing, so the result needs no null check.
template <typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace

class TestTemplateEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> db_;
    // Set anew by init(); queue the answers on it before the call that opens the dialog.
    ScriptedDialogs *dialogs_ = nullptr;
    // Lives as long as the test object, so files stay from one test to the next. The tests keep
    // apart by writing to folders of their own.
    QTemporaryDir files_;

    // Returns the full path. The folder is a separate argument so that two files can share a name,
    // which sameFileNameReChosenReadsTheNewPath() needs. A file already there is overwritten.
    QString writePicture(const QString &folder, const QString &name, QColor color)
    {
        QDir(files_.path()).mkpath(folder);
        const QString path = files_.filePath(folder + QLatin1Char('/') + name);
        if (!picture(color).save(path, "PNG"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void init()
    {
        // The database comes first, since SampleData::Add() writes the sample into it.
        db_ = std::make_unique<TestDatabase>();
        dialogs_ = ScriptedDialogs::installNew();
        SampleData::Add(); // template 1 with picture "delivery-note.png"
    }
    void cleanup() { db_.reset(); }

    void loadFillsTheEditorsWithoutNotice()
    {
        ucTemplate editor;
        QSignalSpy changed(&editor, &ucTemplate::DataChanged);
        editor.DoGetTemplate(1);
        QCOMPARE(editor.templateName(), column("DocumentName").toString());
        QCOMPARE(child<QDoubleSpinBox>(editor, "sptOrder")->value(), 10.0);
        QCOMPARE(child<QDoubleSpinBox>(editor, "sptWidth")->value(), SampleData::PageWidthMM);
        QCOMPARE(child<QDoubleSpinBox>(editor, "sptHeight")->value(), SampleData::PageHeightMM);
        QCOMPARE(child<QLineEdit>(editor, "txtTemplateBackPicture")->text(),
                 QStringLiteral("delivery-note.png"));
        // A new panel differs from the sample in all five editors, so each reports at least once.
        QVERIFY(changed.count() >= 5); // each editor's change is reported, the shell just
                                       // subscribes after the load
        changed.clear();
        // Qt's editors emit no change when they are set to the value they already hold, so a
        // second load of the same row stays silent.
        editor.DoGetTemplate(1); // the same values again: nothing changes
        QCOMPARE(changed.count(), 0);
    }

    void everyEditorReportsItsChange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("name") << "txtTemplateName";
        QTest::newRow("order") << "sptOrder";
        QTest::newRow("width") << "sptWidth";
        QTest::newRow("height") << "sptHeight";
        QTest::newRow("picture") << "txtTemplateBackPicture";
    }
    void everyEditorReportsItsChange()
    {
        QFETCH(QString, name);
        ucTemplate editor;
        // Loaded before the spy exists, so the signals of the load aren't counted.
        editor.DoGetTemplate(1);
        QSignalSpy changed(&editor, &ucTemplate::DataChanged);
        QWidget *w = editor.findChild<QWidget *>(name);
        // The five editors are of two types, so the row's name decides how to change it: text for
        // a line edit, a number for a spin box. The new value has to differ from the loaded one,
        // or there would be no signal to count.
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setText(QStringLiteral("changed"));
        else
            qobject_cast<QDoubleSpinBox *>(w)->setValue(42.5);
        QCOMPARE(changed.count(), 1);
    }

    void orderIsTruncatedTowardZero_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("3.7") << 3.7 << 3;
        // This row tells truncation from rounding down, which would give -3. The row 3.7 does the
        // same for rounding to the nearest, which would give 4.
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("0.9") << 0.9 << 0;
        QTest::newRow("12") << 12.0 << 12;
    }
    void orderIsTruncatedTowardZero()
    {
        QFETCH(double, typed);
        QFETCH(int, stored);
        // A category other than 0, so that the 0 expected after the save must have been written by
        // it.
        TestDatabase::exec(QStringLiteral("UPDATE Template SET CategoryID = 7"));
        ucTemplate editor;
        editor.DoGetTemplate(1);
        child<QDoubleSpinBox>(editor, "sptOrder")->setValue(typed);
        child<QDoubleSpinBox>(editor, "sptWidth")->setValue(210.25);
        child<QLineEdit>(editor, "txtTemplateName")->setText(QStringLiteral("Renamed"));
        editor.DoSaveTemplate(1);
        // The editor holds decimals but the column is compared as an integer: 3.7 typed is 3
        // stored.
        QCOMPARE(column("DocumentOrder").toInt(), stored);
        QCOMPARE(column("CategoryID").toInt(), 0);
        QCOMPARE(column("Width").toDouble(), 210.25);
        QCOMPARE(column("DocumentName").toString(), QStringLiteral("Renamed"));
        QCOMPARE(editor.templateName(), QStringLiteral("Renamed"));
    }

    // The editors show hundredths of a millimetre, but a save that changed no size writes back
    // the sizes as stored, to the last bit.
    void storedSizesSurviveASave_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("touch");
        // A width of 1000 pixels at 96 to the inch, in millimetres. The editor shows 264.58, so a
        // save that took the shown number would lose about 0.0033 mm.
        const double fromPixels = 1000 * (25.4 / 96); // 264.58333333333337
        // The next double above 297, about 5.7e-14 larger; it shows as 297.00 and is lost by any
        // detour over rounded text.
        const double justAbove297 = std::nextafter(297.0, 1000.0);
        // Three ways to touch the panel times three pairs of sizes gives nine rows. "rename"
        // leaves the size editors alone, "focus" passes through them, and "return" also presses
        // Return in them.
        for (const QString &touch :
             {QStringLiteral("rename"), QStringLiteral("return"), QStringLiteral("focus")}) {
            QTest::addRow("thousandths, %s", qPrintable(touch)) << 210.125 << 148.0625 << touch;
            QTest::addRow("from pixels, %s", qPrintable(touch)) << fromPixels << 1.0 / 3 << touch;
            QTest::addRow("last bit, %s", qPrintable(touch)) << 215.9 << justAbove297 << touch;
        }
    }
    void storedSizesSurviveASave()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, touch);
        // 17 significant digits are enough to bring any double back exactly from its decimal text,
        // so the row starts with the very number under test.
        TestDatabase::exec(QStringLiteral("UPDATE Template SET Width = %1, Height = %2")
                               .arg(width, 0, 'g', 17)
                               .arg(height, 0, 'g', 17));
        QCOMPARE(column("Width").toDouble(), width);
        ucTemplate editor;
        // The panel must be shown, as a widget in a hidden window doesn't get the keyboard focus.
        editor.show();
        editor.DoGetTemplate(1);
        auto *sptWidth = child<QDoubleSpinBox>(editor, "sptWidth");
        auto *sptHeight = child<QDoubleSpinBox>(editor, "sptHeight");
        if (touch == QLatin1String("rename")) {
            child<QLineEdit>(editor, "txtTemplateName")->setText(QStringLiteral("Renamed"));
        } else {
            // The user passes through the size editors without changing them.
            for (QDoubleSpinBox *spin : {sptWidth, sptHeight}) {
                // Return and the loss of focus both make a spin box read its own text again. That
                // text has two decimals, so this is where a stored 264.58333333333337 could turn
                // into 264.58.
                spin->setFocus();
                if (touch == QLatin1String("return"))
                    QTest::keyClick(spin, Qt::Key_Return);
                // Moves the focus away, which ends the editing of this spin box before the next
                // one or the save.
                child<QLineEdit>(editor, "txtTemplateName")->setFocus();
            }
        }
        editor.DoSaveTemplate(1);
        const double storedWidth = column("Width").toDouble();
        const double storedHeight = column("Height").toDouble();
        // QCOMPARE forgives the last bits of a double; these must be the very same numbers.
        QVERIFY2(storedWidth == width, qPrintable(QString::number(storedWidth, 'g', 17)));
        QVERIFY2(storedHeight == height, qPrintable(QString::number(storedHeight, 'g', 17)));
    }

    void aTypedSizeReplacesTheStoredOne()
    {
        TestDatabase::exec(QStringLiteral("UPDATE Template SET Width = 210.125"));
        ucTemplate editor;
        editor.show();
        editor.DoGetTemplate(1);
        auto *sptWidth = child<QDoubleSpinBox>(editor, "sptWidth");
        // The stored 210.125 shows rounded to two decimals. The test compares the start of the
        // text because a unit may follow the number.
        QVERIFY2(sptWidth->text().startsWith(QStringLiteral("210.13")),
                 qPrintable(sptWidth->text()));
        sptWidth->setFocus();
        // Selected first, so that the typed digits replace the old number instead of being added
        // to it.
        sptWidth->selectAll();
        QTest::keyClicks(sptWidth, QStringLiteral("148.5"));
        // Return commits the typed text as the value before the save.
        QTest::keyClick(sptWidth, Qt::Key_Return);
        editor.DoSaveTemplate(1);
        QCOMPARE(column("Width").toDouble(), 148.5);
        // Stepping from a stored value moves it by the step.
        sptWidth->setValue(210.125);
        sptWidth->stepUp();
        editor.DoSaveTemplate(1);
        // The step is 0.1 and starts from the full value: 210.125 + 0.1 = 210.225. Starting from
        // the shown 210.13 would give 210.23.
        QCOMPARE(column("Width").toDouble(), 210.225);
    }

    void saveWithoutBrowsingKeepsThePicture()
    {
        const QImage before = storedPicture(1);
        QVERIFY(!before.isNull());
        // A file of the typed name exists, yet only a browse reads a picture.
        writePicture(QStringLiteral("elsewhere"), QStringLiteral("other.png"), Qt::red);
        ucTemplate editor;
        editor.DoGetTemplate(1);
        // Sets the name without a browse, so no file is chosen for the save to read.
        child<QLineEdit>(editor, "txtTemplateBackPicture")->setText(QStringLiteral("other.png"));
        editor.DoSaveTemplate(1);
        QCOMPARE(column("TemplatePictureFile").toString(), QStringLiteral("other.png"));
        // Name and picture are stored apart: the row now says "other.png" but still holds the
        // sample's picture.
        QCOMPARE(storedPicture(1), before);
    }

    // An empty name removes the picture whether it came from the database or was just chosen. In
    // the second case the remembered file must not bring it back.
    void clearedFileNameRemovesThePicture_data()
    {
        QTest::addColumn<bool>("browseFirst");
        QTest::newRow("loaded") << false;
        QTest::newRow("after a browse") << true;
    }
    void clearedFileNameRemovesThePicture()
    {
        QFETCH(bool, browseFirst);
        ucTemplate editor;
        editor.DoGetTemplate(1);
        if (browseFirst) {
            dialogs_->fileAnswers.enqueue(
                writePicture(QStringLiteral("a"), QStringLiteral("scan.png"), Qt::blue));
            editor.BrowsePicture();
            QCOMPARE(child<QLineEdit>(editor, "txtTemplateBackPicture")->text(),
                     QStringLiteral("scan.png"));
        }
        child<QLineEdit>(editor, "txtTemplateBackPicture")->clear();
        editor.DoSaveTemplate(1);
        // The column itself must be NULL; the next check shows that the store then returns no
        // picture either.
        QVERIFY(column("TemplatePicture").isNull());
        QVERIFY(storedPicture(1).isNull());
    }

    void browseReplacesThePictureOnSave()
    {
        const QString path = writePicture(QStringLiteral("b"), QStringLiteral("new.png"), Qt::red);
        ucTemplate editor;
        editor.DoGetTemplate(1);
        QSignalSpy changed(&editor, &ucTemplate::DataChanged);
        dialogs_->fileAnswers.enqueue(path);
        // Clicks the button by its slot rather than calling BrowsePicture(), so the connection
        // between the two is tested as well. invokeMethod returns false if the widget has no such
        // slot.
        QVERIFY(
            QMetaObject::invokeMethod(child<QWidget>(editor, "cmdBrowseTemplatePicture"), "click"));
        QCOMPARE(dialogs_->count(QStringLiteral("open")), 1);
        QCOMPARE(editor.chosenPicturePath(), path);
        // One browse is reported once, through the change of the file name.
        QCOMPARE(changed.count(), 1);
        editor.DoSaveTemplate(1);
        QCOMPARE(storedPicture(1), picture(Qt::red));
    }

    void sameFileNameReChosenReadsTheNewPath()
    {
        // The template already shows "delivery-note.png"; the user picks another file of
        // that name from another folder.
        const QString path =
            writePicture(QStringLiteral("c"), QStringLiteral("delivery-note.png"), Qt::green);
        ucTemplate editor;
        editor.DoGetTemplate(1);
        QSignalSpy changed(&editor, &ucTemplate::DataChanged);
        dialogs_->fileAnswers.enqueue(path);
        editor.BrowsePicture();
        // The name in the editor stays the same, so nothing is reported. The new path must be
        // remembered all the same, as the next check expects the green picture: the save can't
        // decide by the name whether there is a file to read.
        QCOMPARE(changed.count(), 0);
        editor.DoSaveTemplate(1);
        QCOMPARE(storedPicture(1), picture(Qt::green));
    }

    void cancelledBrowseChangesNothing()
    {
        const QImage before = storedPicture(1);
        ucTemplate editor;
        editor.DoGetTemplate(1);
        QSignalSpy changed(&editor, &ucTemplate::DataChanged);
        editor.BrowsePicture(); // no answer queued: cancelled
        QCOMPARE(changed.count(), 0);
        // An empty path means that no file has been chosen since the load, and the save then
        // leaves the stored picture alone.
        QCOMPARE(editor.chosenPicturePath(), QString());
        editor.DoSaveTemplate(1);
        QCOMPARE(storedPicture(1), before);
    }

    void brokenPictureIsRefusedWithAWarning_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray png;
        {
            // The inner block destroys the buffer, and so closes it, before the bytes in png are
            // cut below.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImage big(300, 300, QImage::Format_RGB32);
            // A pattern with little repetition keeps the PNG large, so that a third of it has the
            // header but not the whole picture. For example x = 40, y = 20 gives red 280 % 256 =
            // 24, green 260 % 256 = 4 and blue 40 ^ 20 = 60.
            for (int y = 0; y < big.height(); ++y)
                for (int x = 0; x < big.width(); ++x)
                    big.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
            big.save(&buffer, "PNG");
        }
        QTest::newRow("not a picture") << QByteArray("these are not the pixels you seek\n");
        // The hard case: the start is a valid PNG, so a check of the signature or the size alone
        // would accept it.
        QTest::newRow("truncated PNG") << png.left(png.size() / 3);
        QTest::newRow("empty file") << QByteArray();
    }
    void brokenPictureIsRefusedWithAWarning()
    {
        QFETCH(QByteArray, bytes);
        const QString good = writePicture(QStringLiteral("d"), QStringLiteral("good.png"), Qt::red);
        const QString path = files_.filePath(QStringLiteral("d/broken.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before the browse, so that the bytes are on disk when the panel reads the file.
        file.close();

        ucTemplate editor;
        editor.DoGetTemplate(1);
        // A good file is chosen first, so that the refusal has an earlier choice to keep. The spy
        // follows it and counts just the refused browse.
        dialogs_->fileAnswers.enqueue(good);
        editor.BrowsePicture();
        QSignalSpy changed(&editor, &ucTemplate::DataChanged);
        dialogs_->fileAnswers.enqueue(path);
        editor.BrowsePicture();
        QCOMPARE(dialogs_->count(QStringLiteral("warning")), 1);
        QVERIFY(dialogs_->last(QStringLiteral("warning"))->text.contains(path));
        QCOMPARE(editor.chosenPicturePath(), good); // the earlier choice stays
        QCOMPARE(child<QLineEdit>(editor, "txtTemplateBackPicture")->text(),
                 QStringLiteral("good.png"));
        QCOMPARE(changed.count(), 0);
        editor.DoSaveTemplate(1);
        // The save must still take the earlier file, not the broken one and not the sample's
        // picture.
        QCOMPARE(storedPicture(1), picture(Qt::red));
    }

    void pictureFilterOffersEveryReadableFormat()
    {
        const QString filter = ucTemplate::PictureFilter();
        for (const char *pattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif"})
            QVERIFY2(filter.contains(QLatin1String(pattern)), pattern);
        QVERIFY(filter.contains(QLatin1String("(*)")));
        ucTemplate editor;
        // No answer is queued, so the browse is cancelled, but the dialog call is recorded with
        // the filter it was given.
        editor.BrowsePicture();
        QCOMPARE(dialogs_->last(QStringLiteral("open"))->text, filter);
    }

    void nameValidation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind"); // 0 none, 1 required, 2 empty
        // A null QString and an empty one compare as equal but are told apart by the validation:
        // null means no value at all. The row "empty" is therefore built from a literal, which
        // gives an empty string that isn't null. Spaces count as text, as the name isn't trimmed.
        QTest::newRow("no value") << QString() << 1;
        QTest::newRow("empty") << QString(QLatin1String("")) << 2;
        QTest::newRow("spaces") << QStringLiteral("  ") << 0;
        QTest::newRow("text") << QStringLiteral("Invoice") << 0;
    }
    void nameValidation()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        const QString message = ucTemplate::NameMessage(name);
        QCOMPARE(message.isEmpty(), kind == 0);
        // Both kinds give a message, so the wording has to show which one it is; kind 1 must
        // differ from the message for an empty name.
        if (kind == 1)
            QVERIFY(message != ucTemplate::NameMessage(QStringLiteral("")));
    }

    void invalidNameMarksTheEditorButSaves()
    {
        ucTemplate editor;
        editor.DoGetTemplate(1);
        QSignalSpy changed(&editor, &ucTemplate::DataChanged);
        child<QLineEdit>(editor, "txtTemplateName")->clear();
        auto *message = child<QLabel>(editor, "msgTemplateName");
        // The panel isn't shown in this test, so isVisible() would be false in any case;
        // isVisibleTo() tells whether the label would appear with the panel.
        QVERIFY(message->isVisibleTo(&editor));
        QCOMPARE(message->text(), ucTemplate::NameMessage(QStringLiteral("")));
        QCOMPARE(changed.count(), 1);
        // The message is a mark and doesn't block the save here: the empty name is written.
        editor.DoSaveTemplate(1);
        // QString() equals an empty string as well, so this holds for NULL and for an empty text
        // in the column.
        QCOMPARE(column("DocumentName").toString(), QString());
        child<QLineEdit>(editor, "txtTemplateName")->setText(QStringLiteral("x"));
        QVERIFY(!message->isVisibleTo(&editor));
    }

    void unknownKeyChangesNothing()
    {
        ucTemplate editor;
        editor.DoGetTemplate(1);
        // A load of a missing template leaves the editors as they were, with the name of template
        // 1.
        editor.DoGetTemplate(99);
        QCOMPARE(editor.templateName(), column("DocumentName").toString());
        editor.DoSaveTemplate(99);
        // The save under key 99 must not add a row for it.
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM Template")).toInt(), 1);
    }

    // A paper size the printer cannot take is marked like an empty name, and is neither cut
    // to the largest the editor holds nor hidden.
    void paperSizeIsChecked_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("valid");
        // The rows lie on both sides of the limits: valid is above 0 and up to 2000 inclusive. As
        // the editor works in hundredths, 0.01 and 2000.01 are the nearest values it can hold to
        // either limit.
        QTest::newRow("width 0") << "sptWidth" << 0.0 << false;
        QTest::newRow("height 0") << "sptHeight" << 0.0 << false;
        QTest::newRow("width a hundredth") << "sptWidth" << 0.01 << true;
        QTest::newRow("width A4") << "sptWidth" << 210.0 << true;
        QTest::newRow("height 2000") << "sptHeight" << 2000.0 << true;
        QTest::newRow("height above 2000") << "sptHeight" << 2000.01 << false;
        QTest::newRow("width 99999") << "sptWidth" << 99999.0 << false;
    }
    void paperSizeIsChecked()
    {
        QFETCH(QString, editor);
        QFETCH(double, value);
        QFETCH(bool, valid);
        ucTemplate panel;
        panel.DoGetTemplate(1);
        // The sample itself must be without a problem, so that one found later comes from the
        // value set here.
        QVERIFY(panel.saveProblem().isEmpty());
        auto *spin = child<QDoubleSpinBox>(panel, qPrintable(editor));
        spin->setValue(value);
        // Qt clamps setValue() to the range of the spin box, so that range has to reach beyond the
        // paper limit, at least to 99999. Otherwise a bad size would quietly become a valid one.
        QCOMPARE(spin->value(), value); // kept as typed, not clamped
        auto *message =
            child<QLabel>(panel, editor == QLatin1String("sptWidth") ? "msgWidth" : "msgHeight");
        QCOMPARE(message->text().isEmpty(), valid);
        // isHidden() looks at the label's own state, so it works although the panel isn't shown.
        // Text, label and saveProblem() must agree on whether the size is valid.
        QCOMPARE(message->isHidden(), valid);
        QCOMPARE(panel.saveProblem().isEmpty(), valid);
        if (!valid)
            QVERIFY(message->text().contains(QStringLiteral("2")));
    }
};

OVERPRINT_TEST(TestTemplateEditor);
#include "tst_ucTemplate.moc"
