#include "App.h"
#include "DatePlaceholders.h"
#include "Document.h"
#include "FieldStore.h"
#include "FieldTextRule.h"
#include "SlotInput.h"
#include "StoreError.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ucDocument.h"

namespace {

FieldData fieldNamed(const QString &name, double top, const QString &value = QString(),
                     bool hidden = false)
{
    FieldData f;
    f.FieldName = name;
    f.Left = 12.5;
    f.Top = top;
    f.Width = 60;
    f.Height = 7;
    f.DefaultValue = value;
    f.EditHidden = hidden;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 14;
    f.ForeColor = QStringLiteral("#FF000000");
    return f;
}

// Customer, Number (hidden from entry), Customer again, Date.
int sampleTemplate()
{
    const int key = TemplateStore::CreateBlank(QStringLiteral("Form"), 0);
    FieldStore::ReplaceTemplateFields(
        App::Connection(), key,
        {fieldNamed(QStringLiteral("Customer"), 10, QStringLiteral("Smith")),
         fieldNamed(QStringLiteral("Number"), 20, QStringLiteral("N-1"), true),
         fieldNamed(QStringLiteral("Customer"), 30, QStringLiteral("second")),
         fieldNamed(QStringLiteral("Date"), 40, QStringLiteral("{dd}.{mm}.{yyyy} {hh}:{nn}"))});
    return key;
}

QStringList textsOf(const Drawing &drawing)
{
    QStringList texts;
    for (const Drawing::Text &t : drawing.texts())
        texts << t.text;
    return texts;
}

} // namespace

// The document without its form: what the window, the listener and overprint-print share.
class DocumentModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { DatePlaceholders::PinClock({}); }

    void loadStartsAtTheDefaults()
    {
        TestDatabase db;
        Document doc;
        doc.Load(db.db(), sampleTemplate());
        QCOMPARE(doc.FieldCount(), 4);
        QCOMPARE(doc.Label(1), QStringLiteral("Customer"));
        QCOMPARE(doc.Value(1), QStringLiteral("Smith"));
        QVERIFY(doc.IsHidden(2));
        QVERIFY(!doc.IsHidden(1));
        QCOMPARE(doc.Value(2), QStringLiteral("N-1"));
        for (int free : {5, 100}) {
            QVERIFY(!doc.IsUsed(free));
            QVERIFY(doc.Label(free).isEmpty());
            QVERIFY(doc.Value(free).isEmpty());
        }
        for (int outside : {0, 101}) {
            QVERIFY(!doc.SetValue(outside, QStringLiteral("x")));
            QVERIFY(doc.Value(outside).isEmpty());
        }
        QCOMPARE(doc.Entries().size(), Document::SlotCount);
        QCOMPARE(doc.Entries().at(2),
                 (DocumentDataEntry{QStringLiteral("Customer"), QStringLiteral("second")}));
    }

    void aFailedLoadKeepsWhatWasThere()
    {
        TestDatabase db;
        Document doc;
        const int key = sampleTemplate();
        doc.Load(db.db(), key);
        doc.DoSetData(QStringLiteral("Customer"), QStringLiteral("kept"));
        TestDatabase::exec(QStringLiteral("DROP TABLE Field"));
        QVERIFY_THROWS_EXCEPTION(StoreError, doc.Load(db.db(), key));
        QCOMPARE(doc.FieldCount(), 4);
        QCOMPARE(doc.Value(1), QStringLiteral("kept"));
    }

    void setDataByLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("slot");
        QTest::newRow("a field's name") << "Date" << 4;
        QTest::newRow("a shared name sets only the first") << "Customer" << 1;
        QTest::newRow("hidden from entry, still set") << "Number" << 2;
        QTest::newRow("no such name") << "Customers" << 0;
        QTest::newRow("case matters") << "customer" << 0;
    }
    void setDataByLabel()
    {
        QFETCH(QString, name);
        QFETCH(int, slot);
        TestDatabase db;
        Document doc;
        doc.Load(db.db(), sampleTemplate());
        const QList<DocumentDataEntry> before = doc.Entries();
        QCOMPARE(doc.DoSetData(name, QStringLiteral("new value")), slot);
        for (int s = 1; s <= Document::SlotCount; ++s)
            QCOMPARE(doc.Value(s), s == slot ? QStringLiteral("new value") : before[s - 1].Value);
    }

    void applyReportsUnknownNamesOnce()
    {
        TestDatabase db;
        Document doc;
        doc.Load(db.db(), sampleTemplate());
        const QStringList unknown = doc.Apply({{QStringLiteral("Customer"), QStringLiteral("a")},
                                               {QStringLiteral("Colour"), QStringLiteral("red")},
                                               {QStringLiteral("Customer"), QStringLiteral("b")},
                                               {QStringLiteral("Size"), QStringLiteral("XL")},
                                               {QStringLiteral("Colour"), QStringLiteral("blue")}});
        QCOMPARE(unknown, QStringList({QStringLiteral("Colour"), QStringLiteral("Size")}));
        // Both entries went to the first Customer; the second keeps its default.
        QCOMPARE(doc.Value(1), QStringLiteral("b"));
        QCOMPARE(doc.Value(3), QStringLiteral("second"));
    }

    void composesAtTheGivenMomentWithOffsets()
    {
        TestDatabase db;
        Document doc;
        doc.Load(db.db(), sampleTemplate());
        doc.DoSetData(QStringLiteral("Customer"), QString()); // an empty value draws nothing
        const QDateTime moment(QDate(2026, 3, 3), QTime(0, 5, 9));
        // The real clock is pinned elsewhere, to show that the given moment is the one used.
        DatePlaceholders::PinClock([] { return QDateTime(QDate(1999, 12, 31), QTime(23, 59)); });
        const Drawing drawing = doc.Compose(moment, 10, -5);
        QCOMPARE(textsOf(drawing), QStringList({QStringLiteral("N-1"), QStringLiteral("second"),
                                                QStringLiteral("03.03.2026 00:05")}));
        const Drawing::Text &date = drawing.texts().at(2);
        QCOMPARE(date.topLeft, QPointF(12.5 / App::MMperPixel + 10, 40 / App::MMperPixel - 5));
        // The stored value keeps its placeholders.
        QCOMPARE(doc.Value(4), QStringLiteral("{dd}.{mm}.{yyyy} {hh}:{nn}"));
        // Without a moment, the clock's.
        QCOMPARE(textsOf(doc.Compose()).last(), QStringLiteral("31.12.1999 23:59"));
    }

    void theFormDrawsItsDocument()
    {
        TestDatabase db;
        const int key = sampleTemplate();
        ucDocument form;
        form.DoGetDocumentField(key);
        form.DoSetData(QStringLiteral("Number"), QStringLiteral("N-2"));
        form.slotInput(4)->setText(QStringLiteral("typed"));
        Document doc;
        doc.Load(db.db(), key);
        doc.DoSetData(QStringLiteral("Number"), QStringLiteral("N-2"));
        doc.SetValue(4, QStringLiteral("typed"));
        QCOMPARE(form.document().Entries(), doc.Entries());
        const Drawing shown = form.DoDrawField(3, 4), composed = doc.Compose(3, 4);
        QCOMPARE(shown.texts().size(), composed.texts().size());
        for (int i = 0; i < shown.texts().size(); ++i) {
            QCOMPARE(shown.texts().at(i).text, composed.texts().at(i).text);
            QCOMPARE(shown.texts().at(i).topLeft, composed.texts().at(i).topLeft);
        }
    }

    void moreFieldsThanSlotsAreLeftOut()
    {
        FieldDataList fields;
        for (int i = 1; i <= 105; ++i)
            fields << fieldNamed(QStringLiteral("F%1").arg(i), i, QStringLiteral("v%1").arg(i));
        Document doc;
        doc.SetFields(fields);
        QCOMPARE(doc.FieldCount(), Document::SlotCount);
        QCOMPARE(doc.SlotOf(QStringLiteral("F101")), 0);
        QCOMPARE(doc.Compose().texts().size(), Document::SlotCount);
    }
};

OVERPRINT_TEST(DocumentModelTest);
#include "tst_documentmodel.moc"
