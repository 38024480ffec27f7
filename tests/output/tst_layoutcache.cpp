/*
 * Checks that fields with the same text and look share one cached layout, and that a change to
 * something that shapes the layout produces a new one. The tests render a field into a throwaway
 * Drawing through renderOne(), compare layout pointers to tell a cache hit from a new layout, and
 * compare describe() output to see whether lines and glyphs agree. The cache and the clock are
 * shared by the whole process, so init() empties the cache before a test and cleanup() unpins the
 * clock after it.
 */
#include "App.h"
#include "DatePlaceholders.h"
#include "Drawing.h"
#include "FieldTextRule.h"
#include "TestMain.h"

#include <QGlyphRun>

namespace {

// The 50 mm width is about 189 page pixels, too narrow for LongText on one line at size 14. The
// wrap and width changes below need that to have an effect.
FieldData baseField()
{
    FieldData f;
    f.FieldID = 1;
    f.FieldName = QStringLiteral("Name");
    f.Left = 10;
    f.Top = 20;
    f.Width = 50;
    f.Height = 7;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 14;
    f.ForeColor = QStringLiteral("#FF000000");
    return f;
}

const QString LongText = QStringLiteral("Please deliver to the rear entrance between nine and five "
                                        "and ring twice for the porter");

// Returns a copy of the text. Its layout is held by a shared pointer, so it outlives the local
// drawing. qFatal() ends the whole run, because first() must not be reached with an empty list.
Drawing::Text renderOne(const FieldData &f, const QString &text)
{
    Drawing drawing;
    FieldTextRule::Render(drawing, f, text);
    if (drawing.texts().size() != 1)
        qFatal("expected one text, got %d", int(drawing.texts().size()));
    return drawing.texts().first();
}

// Every line break and every glyph position of a layout, to compare two layouts exactly.
QStringList describe(const QTextLayout &layout)
{
    QStringList out;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // Seventeen significant digits tell any two different doubles apart, so equal strings mean
        // equal positions, not merely close ones.
        out << QStringLiteral("line %1+%2 at %3,%4 width %5 height %6")
                   .arg(line.textStart())
                   .arg(line.textLength())
                   .arg(line.position().x(), 0, 'g', 17)
                   .arg(line.position().y(), 0, 'g', 17)
                   .arg(line.naturalTextWidth(), 0, 'g', 17)
                   .arg(line.height(), 0, 'g', 17);
    }
    for (const QGlyphRun &run : layout.glyphRuns()) {
        // Glyph numbers mean something only within one face, so the family, weight and style are
        // written out before them.
        out << run.rawFont().familyName() + QLatin1Char(' ') +
                   QString::number(run.rawFont().weight()) + QLatin1Char(' ') +
                   QString::number(int(run.rawFont().style()));
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (int g = 0; g < glyphs.size(); ++g)
            out << QStringLiteral("%1 %2,%3")
                       .arg(glyphs.at(g))
                       .arg(positions.at(g).x(), 0, 'g', 17)
                       .arg(positions.at(g).y(), 0, 'g', 17);
    }
    return out;
}

} // namespace

class LayoutCacheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each data row too, so a layout from an earlier row cannot pass for
    // a hit, and theCacheIsBounded() starts counting at zero.
    void init() { FieldTextRule::ClearLayoutCache(); }
    void cleanup() { DatePlaceholders::PinClock({}); }

    void cachedLayoutIsTheFreshLayout_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Liberation Sans" << 14.0 << false << false << false
                               << "Value 12 / DN-1012";
        QTest::newRow("bold italic serif")
            << "DejaVu Serif" << 10.5 << true << true << false << "Müller & Söhne";
        QTest::newRow("wrapped") << "Liberation Sans" << 12.0 << false << false << true << LongText;
        QTest::newRow("line breaks")
            << "Liberation Serif" << 20.0 << true << false << false << "first\r\nsecond\nthird";
        QTest::newRow("large wrapped")
            << "DejaVu Sans" << 48.0 << false << true << true << LongText;
    }
    void cachedLayoutIsTheFreshLayout()
    {
        QFETCH(QString, family);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, wrap);
        QFETCH(QString, text);
        FieldData f = baseField();
        f.FontName = family;
        f.FontSize = size;
        f.FontBold = bold;
        f.FontItalic = italic;
        f.WordWrap = wrap;

        const Drawing::Text first = renderOne(f, text);
        const Drawing::Text again = renderOne(f, text);
        QCOMPARE(again.layout, first.layout); // taken from the cache, not laid out again
        // LayOut() gets the text as the drawing holds it, with placeholders already expanded,
        // because that is the text the cached layout was made from.
        const auto fresh = FieldTextRule::LayOut(f, again.text);
        QCOMPARE(describe(*again.layout), describe(*fresh));
        QCOMPARE(again.bounds(), first.bounds());
        // Layouts are made at the fixed size LayoutEm and scaled when painted. The scale at size
        // 48 is therefore a quarter of the scale at size 12.
        QCOMPARE(again.scale, FieldTextRule::LayoutEm / size);
    }

    void everythingTheLayoutDependsOnIsInTheKey_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("text") << "text";
        QTest::newRow("family") << "family";
        QTest::newRow("size") << "size";
        QTest::newRow("bold") << "bold";
        QTest::newRow("italic") << "italic";
        QTest::newRow("wrap") << "wrap";
        QTest::newRow("wrap width") << "width";
    }
    void everythingTheLayoutDependsOnIsInTheKey()
    {
        QFETCH(QString, change);
        FieldData f = baseField();
        f.WordWrap = true;
        QString text = LongText;
        // Holding the first layout here keeps its address in use, so a new layout cannot appear at
        // the same address and look like a hit.
        const Drawing::Text before = renderOne(f, text);
        if (change == QLatin1String("text"))
            text += QStringLiteral(" today");
        else if (change == QLatin1String("family"))
            f.FontName = QStringLiteral("DejaVu Serif");
        else if (change == QLatin1String("size"))
            f.FontSize = 15;
        else if (change == QLatin1String("bold"))
            f.FontBold = true;
        else if (change == QLatin1String("italic"))
            f.FontItalic = true;
        else if (change == QLatin1String("wrap"))
            f.WordWrap = false;
        else
            f.Width = 30;
        const Drawing::Text after = renderOne(f, text);
        QVERIFY(after.layout != before.layout);
        QCOMPARE(describe(*after.layout), describe(*FieldTextRule::LayOut(f, after.text)));
        // With a fixed layout size, a new font size changes just the wrap width in layout units:
        // 189 pixels are about 13.5 em at size 14 and 12.6 em at size 15. The lines may still
        // break at the same words, so equal descriptions are accepted for that row.
        QVERIFY(describe(*after.layout) != describe(*before.layout) ||
                change == QLatin1String("size"));
    }

    // Place and colour are applied when painting, so a field that only moved or changed colour
    // shares the layout and still draws at its own place in its own colour.
    void placeAndColourReuseTheLayout()
    {
        FieldData f = baseField();
        const Drawing::Text before = renderOne(f, QStringLiteral("Berlin"));
        f.Left = 40;
        f.Top = 60;
        // Height takes no part in the layout either, as text is not cut to its box.
        f.Height = 20;
        f.ForeColor = QStringLiteral("#FFCC0000");
        const Drawing::Text after = renderOne(f, QStringLiteral("Berlin"));
        QCOMPARE(after.layout, before.layout);
        QCOMPARE(after.topLeft, QPointF(40 / App::MMperPixel, 60 / App::MMperPixel));
        QCOMPARE(after.color, QColor(0xCC, 0, 0));
    }

    // A date placeholder is expanded before the cache is asked, so a new minute is a new text.
    void placeholdersFollowTheClock()
    {
        QDateTime moment(QDate(2024, 3, 5), QTime(9, 41));
        // The clock reads the local variable by reference, so assigning to moment moves the time.
        // It must be unpinned before something reads the clock after this function has ended,
        // which cleanup() sees to.
        DatePlaceholders::PinClock([&] { return moment; });
        FieldData f = baseField();
        const Drawing::Text first = renderOne(f, QStringLiteral("{hh}:{nn}"));
        moment = moment.addSecs(60);
        const Drawing::Text later = renderOne(f, QStringLiteral("{hh}:{nn}"));
        QCOMPARE(first.text, QStringLiteral("09:41"));
        QCOMPARE(later.text, QStringLiteral("09:42"));
        QCOMPARE(later.layout->text(), QStringLiteral("09:42"));
    }

    // The least recently used layout goes first; one used again stays.
    void theCacheIsBounded()
    {
        const FieldData f = baseField();
        const auto textOf = [](int i) { return QStringLiteral("Text %1").arg(i); };
        const int capacity = FieldTextRule::LayoutCacheCapacity;
        // Keeps evicted layouts alive as well, so a layout made later cannot reuse an old address
        // and spoil the pointer comparisons.
        QList<std::shared_ptr<const QTextLayout>> made;
        for (int i = 0; i < capacity; ++i)
            made << renderOne(f, textOf(i)).layout;
        QCOMPARE(FieldTextRule::LayoutCacheSize(), capacity);
        QCOMPARE(renderOne(f, textOf(0)).layout, made.at(0)); // used again: now the newest
        // Text 0 was just used, so text 1 is now the oldest. The two new texts push out texts 1
        // and 2, and the size stays at the capacity.
        for (int i = capacity; i < capacity + 2; ++i)
            renderOne(f, textOf(i));
        QCOMPARE(FieldTextRule::LayoutCacheSize(), capacity);
        QCOMPARE(renderOne(f, textOf(0)).layout, made.at(0));
        // Laying out text 1 again makes it the newest entry and pushes out text 3. The last text
        // of the first round is far from the old end and must still be a hit below.
        const Drawing::Text evicted = renderOne(f, textOf(1));
        QVERIFY(evicted.layout != made.at(1));
        QCOMPARE(describe(*evicted.layout), describe(*made.at(1)));
        QCOMPARE(renderOne(f, textOf(capacity - 1)).layout, made.at(capacity - 1));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
// Without it the class has no meta-object code and does not link.
OVERPRINT_TEST(LayoutCacheTest);
#include "tst_layoutcache.moc"
