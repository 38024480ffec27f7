/*
 * Checks how a field becomes text on a page, from its millimetres, font and colour to the painted
 * pixels. FieldTextRule::Render() adds a Drawing::Text to a Drawing; the tests then either examine
 * that text's layout, scale and bounds, or paint the drawing with paintAt() and look at the image.
 * Layout coordinates are units of their own and become page pixels, 96 to the inch, when divided
 * by the text's scale. Many expected values depend on the fonts installed, among them Liberation
 * Sans and DejaVu Sans.
 */
#include "App.h"
#include "DatePlaceholders.h"
#include "Drawing.h"
#include "FieldTextRule.h"
#include "TestMain.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

namespace {

// Left, Top, Width and Height are millimetres, while the font size is in page pixels. Tests that
// leave the position alone get a text starting at about (37.8, 75.6) on the page.
FieldData field(const QString &font = QStringLiteral("Liberation Sans"), double size = 14)
{
    FieldData f;
    f.FieldID = 1;
    f.FieldName = QStringLiteral("Name");
    f.Left = 10;
    f.Top = 20;
    f.Width = 50;
    f.Height = 7;
    f.FontName = font;
    f.FontSize = size;
    f.ForeColor = QStringLiteral("#FF000000");
    return f;
}

// dx and dy are page pixels, not millimetres, and are added after the position has been converted.
// The text must not be empty, since an empty one adds nothing to the drawing and ends the run
// here.
Drawing::Text renderOne(const FieldData &f, const QString &text, double dx = 0, double dy = 0)
{
    Drawing drawing;
    FieldTextRule::Render(drawing, f, text, dx, dy);
    if (drawing.texts().size() != 1)
        qFatal("expected one text, got %d", int(drawing.texts().size()));
    return drawing.texts().first();
}

// The line texts of a layout, as the layout broke them.
QStringList linesOf(const Drawing::Text &t)
{
    // Line starts and lengths count characters of the laid-out text. A space at which a line
    // breaks belongs to the line before it, which wrapsAtWordBoundaries() relies on.
    QStringList lines;
    for (int i = 0; i < t.layout->lineCount(); ++i) {
        const QTextLine line = t.layout->lineAt(i);
        lines << t.text.mid(line.textStart(), line.textLength());
    }
    return lines;
}

// Returns page pixels: the widths of the lines are in layout units until they are divided by the
// scale.
double widestLine(const Drawing::Text &t)
{
    double widest = 0;
    for (int i = 0; i < t.layout->lineCount(); ++i)
        widest = std::max(widest, t.layout->lineAt(i).naturalTextWidth() / t.scale);
    return widest;
}

// The face the layout really uses for its first glyphs (after fontconfig's fallback).
QRawFont firstFace(const Drawing::Text &t)
{
    const QList<QGlyphRun> runs = t.layout->glyphRuns();
    // A layout without glyphs gives a default QRawFont, which is invalid. Callers that need a face
    // check isValid() first.
    return runs.isEmpty() ? QRawFont() : runs.first().rawFont();
}

// The scale is the number of image pixels per page pixel, so at scale 4 an image 800 pixels wide
// shows 200 page pixels.
QImage paintAt(const Drawing &drawing, QSize size, double scale)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. White is also the background that the pixel checks
    // compare with.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    drawing.paint(painter);
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

// Has no line break of its own and does not end in a space, so breaks in its layout come from
// wrapping alone.
const QString kLong = QStringLiteral("Deliver to the rear entrance between nine and five, "
                                     "ring twice and wait for the porter");

} // namespace

class FieldTextRuleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { DatePlaceholders::PinClock({}); }

    void position_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // 10 mm * 96 / 25.4 = 37.795 page pixels, and 20 mm is twice that.
        QTest::newRow("10 mm, 20 mm")
            << 10.0 << 20.0 << 0.0 << 0.0 << 37.79527559055118 << 75.59055118110236;
        // The offsets are added in pixels: 37.795 + 10 = 47.795 and 75.591 - 5 = 70.591.
        QTest::newRow("with print offsets")
            << 10.0 << 20.0 << 10.0 << -5.0 << 47.79527559055118 << 70.59055118110236;
        QTest::newRow("page corner") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("fractional mm")
            << 12.5 << 152.5 << 0.5 << 0.25 << 47.74409448818898 << 576.6279527559055;
        // Positions are not forced onto the page: -3 mm stays negative, at -11.339 pixels.
        QTest::newRow("off the page")
            << -3.0 << 400.0 << 0.0 << 0.0 << -11.338582677165354 << 1511.8110236220473;
    }
    void position()
    {
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, x);
        QFETCH(double, y);
        FieldData f = field();
        f.Left = left;
        f.Top = top;
        const Drawing::Text t = renderOne(f, QStringLiteral("Harbour View"), dx, dy);
        QCOMPARE(t.topLeft.x(), x);
        QCOMPARE(t.topLeft.y(), y);
        // The point is the top of the first line, not its baseline.
        const QTextLine first = t.layout->lineAt(0);
        QCOMPARE(first.y(), 0.0);
        QCOMPARE(first.x(), 0.0);
        // A positive ascent puts the baseline below y = 0 of the layout, so topLeft cannot be the
        // baseline.
        QVERIFY(first.ascent() > 0);
        QVERIFY(std::abs(t.bounds().top() - y) < 1e-9);
        QVERIFY(std::abs(t.bounds().left() - x) < 1e-9);
    }

    void wrap_data()
    {
        QTest::addColumn<bool>("wordWrap");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        // -1 asks for more than one line without fixing the number, which depends on the font's
        // widths.
        QTest::newRow("wraps at 50 mm") << true << 50.0 << kLong << -1;
        QTest::newRow("no wrap: one long line") << false << 50.0 << kLong << 1;
        QTest::newRow("no wrap ignores width") << false << 1.0 << kLong << 1;
        QTest::newRow("short text stays on one line") << true << 50.0 << "DN-1187" << 1;
        QTest::newRow("line break, wrapping") << true << 50.0 << "22 Esplanade\nSouthsea" << 2;
        QTest::newRow("line break, not wrapping") << false << 50.0 << "22 Esplanade\nSouthsea" << 2;
        QTest::newRow("CR LF is one break") << false << 50.0 << "a\r\nb" << 2;
        QTest::newRow("lone CR") << false << 50.0 << "a\rb" << 2;
        QTest::newRow("empty lines kept") << false << 50.0 << "a\n\nb" << 3;
        // There is no space to break at, so the word itself has to be split to stay within the
        // box.
        QTest::newRow("word wider than the box") << true << 10.0 << QString(60, u'W') << -1;
        QTest::newRow("CJK wraps between characters")
            << true << 30.0
            << QString::fromUtf8("配送先の住所と電話番号を"
                                 "必ずご記入ください")
            << -1;
    }
    void wrap()
    {
        QFETCH(bool, wordWrap);
        QFETCH(double, width);
        QFETCH(QString, text);
        QFETCH(int, lines);
        FieldData f = field();
        f.WordWrap = wordWrap;
        f.Width = width;
        const Drawing::Text t = renderOne(f, text);
        // The box width in page pixels, the unit widestLine() returns: 50 mm is about 189.
        const double limit = width / App::MMperPixel;
        if (lines > 0)
            QCOMPARE(t.layout->lineCount(), lines);
        else
            QVERIFY2(t.layout->lineCount() > 1, qPrintable(linesOf(t).join(u'|')));
        if (wordWrap) {
            // The small margin absorbs rounding from converting between layout units and pixels.
            QVERIFY2(widestLine(t) <= limit + 1e-6, qPrintable(linesOf(t).join(u'|')));
        } else if (lines == 1) {
            // Holds because the unwrapped rows with one line use the long text. A short text in
            // such a row would fit its box and fail here.
            QVERIFY(widestLine(t) > limit); // runs past its box
        }
        // Lines follow each other without gaps or overlaps.
        for (int i = 1; i < t.layout->lineCount(); ++i) {
            const QTextLine above = t.layout->lineAt(i - 1), line = t.layout->lineAt(i);
            QCOMPARE(line.y(), above.y() + above.height());
        }
    }

    void wrapsAtWordBoundaries()
    {
        FieldData f = field();
        f.WordWrap = true;
        const QStringList lines = linesOf(renderOne(f, kLong));
        QVERIFY(lines.size() >= 2);
        // Every line but the last ends at a space: no word is cut while words still fit.
        for (int i = 0; i + 1 < lines.size(); ++i)
            QVERIFY2(lines.at(i).endsWith(u' '), qPrintable(lines.join(u'|')));
        // Joined without a separator, the lines must give back the whole text, so wrapping neither
        // drops nor repeats a character.
        QCOMPARE(lines.join(QString()), kLong);
    }

    void tallTextIsNotClipped()
    {
        FieldData f = field();
        f.WordWrap = true;
        f.Width = 20;
        f.Height = 5;
        const Drawing::Text t = renderOne(f, kLong);
        QVERIFY(t.layout->lineCount() > 3);
        // Three times the 5 mm height is 15 mm, about 56.7 page pixels. The text has to grow past
        // its box rather than be cut or shrunk.
        QVERIFY(t.bounds().height() > 3 * f.Height / App::MMperPixel);
    }

    void emSize_data()
    {
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("em");
        // Sizes are pixels at 96 to the inch, so 12 px is 12 * 72 / 96 = 9 pt.
        QTest::newRow("12 px is 9 pt") << 12.0 << 12.0;
        QTest::newRow("fraction kept") << 10.5 << 10.5;
        QTest::newRow("odd fraction") << 3.3 << 3.3;
        QTest::newRow("large") << 72.0 << 72.0;
        QTest::newRow("smallest allowed") << 1.0 << 1.0;
        QTest::newRow("stored 0 draws at 1") << 0.0 << 1.0;
        QTest::newRow("stored negative draws at 1") << -12.0 << 1.0;
        QTest::newRow("below 1 draws at 1") << 0.25 << 1.0;
        // Comparisons with NaN are false, so a plain clamp can pass it on. It has to end at 1,
        // like the other sizes that are too small.
        QTest::newRow("not a number draws at 1") << std::nan("") << 1.0;
        // The upper limit is 4000, which awkwardValuesRender() uses as its largest size.
        QTest::newRow("absurdly large is capped") << 1.0e9 << 4000.0;
    }
    void emSize()
    {
        QFETCH(double, fontSize);
        QFETCH(double, em);
        const FieldData f = field(QStringLiteral("Liberation Sans"), fontSize);
        QCOMPARE(FieldTextRule::EmSizeOf(f), em);
        // A hundred equal letters make an error in the width of one letter add up until it can be
        // measured.
        const Drawing::Text t = renderOne(f, QString(100, u'e'));
        const QRawFont face = firstFace(t);
        QVERIFY(face.isValid());
        // The face's em in layout units is the em size in page pixels.
        QVERIFY(std::abs(face.pixelSize() / t.scale - em) < 1e-9);
        // And so are the widths on the page: "e" of Liberation Sans is 1139/2048 em wide.
        const double width = t.layout->lineAt(0).naturalTextWidth() / t.scale;
        // At size 12 this is 100 * 12 * 1139 / 2048, about 667.4 pixels, and the tolerance of a
        // thousandth allows about 0.67 pixels either way.
        const double expected = 100 * em * 1139.0 / 2048.0;
        QVERIFY2(std::abs(width - expected) < 0.001 * expected,
                 qPrintable(QStringLiteral("%1 px, expected %2").arg(width).arg(expected)));
    }

    void boldAndItalic_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("regular") << false << false;
        QTest::newRow("bold") << true << false;
        QTest::newRow("italic") << false << true;
        QTest::newRow("bold italic") << true << true;
    }
    void boldAndItalic()
    {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        FieldData f = field();
        f.FontBold = bold;
        f.FontItalic = italic;
        // Asks the layout which face it used, because the font system may supply another one than
        // the field requested.
        const QRawFont face = firstFace(renderOne(f, QStringLiteral("Harbour View Hotel")));
        QCOMPARE(face.familyName(), QStringLiteral("Liberation Sans"));
        QCOMPARE(face.weight() >= QFont::Bold, bold);
        QCOMPARE(face.style() != QFont::StyleNormal, italic);
        QVERIFY(face.styleName().contains(QStringLiteral("Bold")) == bold);
        QVERIFY(face.styleName().contains(QStringLiteral("Italic")) == italic);
    }

    // Only a face the font engine makes up is painted from outlines; a real face, upright,
    // italic or oblique, stays text, so a PDF of it can still be searched.
    void madeUpFacesArePaintedFromOutlines_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("madeUp");
        QTest::addColumn<bool>("wrapped"); // over several lines
        QTest::newRow("real bold italic") << "Liberation Sans" << true << true << false << false;
        // An oblique face that the family really has counts as real, though its style is not
        // called italic.
        QTest::newRow("real oblique") << "DejaVu Sans" << false << true << false << false;
        QTest::newRow("real bold oblique") << "DejaVu Sans Mono" << true << true << false << false;
        QTest::newRow("real regular") << "Liberation Serif" << false << false << false << false;
        QTest::newRow("italic-only family, italic") << "Z003" << false << true << false << false;
        // The family has an italic face but no bold one, so asking for bold makes the engine
        // thicken what is there.
        QTest::newRow("italic-only family, bold") << "Z003" << true << false << true << false;
        // The heaviest face of the family is lighter than bold, so a request for bold still ends
        // in a made-up face.
        QTest::newRow("demibold as bold") << "URW Gothic" << true << false << true << false;
        QTest::newRow("regular-only family, italic")
            << "DejaVu Math TeX Gyre" << false << true << true << false;
        QTest::newRow("regular-only family, bold")
            << "DejaVu Math TeX Gyre" << true << false << true << false;
        QTest::newRow("regular-only family, bold, wrapped")
            << "DejaVu Math TeX Gyre" << true << false << true << true;
        QTest::newRow("real regular, wrapped")
            << "Liberation Serif" << false << false << false << true;
    }
    void madeUpFacesArePaintedFromOutlines()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, madeUp);
        QFETCH(bool, wrapped);
        FieldData f = field(family, 22);
        f.FontBold = bold;
        f.FontItalic = italic;
        f.WordWrap = wrapped;
        // Matters only for the wrapped rows: 30 mm is about 113 page pixels, so the long text at
        // size 22 needs more than two lines.
        f.Width = 30;
        const Drawing::Text text =
            renderOne(f, wrapped ? QStringLiteral("Charlie 40 Delta 50 Echo 60 Foxtrot 70 Golf 80")
                                 : QStringLiteral("Charlie 40"));
        QCOMPARE(text.layout->lineCount() > 2, wrapped);
        QCOMPARE(FieldTextRule::IsMadeUpFace(firstFace(text)), madeUp);
        // A text carries an outline exactly when its face is made up. Real faces leave the pointer
        // empty and are painted from the layout.
        QCOMPARE(bool(text.outline), madeUp);
        if (!madeUp)
            return;
        // The outlines are the laid-out glyphs: the same ink as the layout painted as text.
        Drawing fromOutline, fromLayout;
        fromOutline.addText(text);
        // Without its outline the copy is painted from the layout. The original keeps its own, so
        // the same text can be painted both ways.
        Drawing::Text asText = text;
        asText.outline.reset();
        fromLayout.addText(asText);
        // Returns the smallest rectangle around the dark pixels, or an empty one for a blank
        // image. The field is black on white, so the limit of 128 leaves out faint pixels at the
        // edges of glyphs.
        const auto inkOf = [](const QImage &image) {
            QRect ink;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qGray(image.pixel(x, y)) < 128)
                        ink |= QRect(x, y, 1, 1);
                }
            }
            return ink;
        };
        // Tall enough for every line of the wrapped text.
        const QRect outlined = inkOf(paintAt(fromOutline, QSize(800, 1600), 4));
        // Two blank images would have equal ink rectangles, so the comparison below means
        // something only if there is ink.
        QVERIFY(!outlined.isEmpty());
        QCOMPARE(outlined, inkOf(paintAt(fromLayout, QSize(800, 1600), 4)));
    }

    void color_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("#AARRGGBB") << "#FF1A3F9A" << QColor(0x1a, 0x3f, 0x9a);
        // Alpha comes first: 80 is the alpha, and 1A, 3F and 9A are red, green and blue.
        QTest::newRow("#AARRGGBB with alpha") << "#801A3F9A" << QColor(0x1a, 0x3f, 0x9a, 0x80);
        QTest::newRow("#RRGGBB") << "#1A3F9A" << QColor(0x1a, 0x3f, 0x9a);
        QTest::newRow("#RGB") << "#13A" << QColor(0x11, 0x33, 0xaa);
        // Short forms double each digit, again with alpha first: #813A becomes 88, 11, 33 and AA.
        QTest::newRow("#ARGB") << "#813A" << QColor(0x11, 0x33, 0xaa, 0x88);
        QTest::newRow("lower case hex") << "#ff1a3f9a" << QColor(0x1a, 0x3f, 0x9a);
        QTest::newRow("name") << "red" << QColor(255, 0, 0);
        QTest::newRow("name, capitalised") << "DarkGreen" << QColor(0, 100, 0);
        QTest::newRow("name, spaces around") << " navy " << QColor(0, 0, 128);
        // Text that is not a colour gives opaque black, so a field with a bad colour still prints.
        QTest::newRow("unknown name is black") << "reddish" << QColor(Qt::black);
        QTest::newRow("five digits is black") << "#12345" << QColor(Qt::black);
        QTest::newRow("not hex is black") << "#GGHHII" << QColor(Qt::black);
        QTest::newRow("empty is black") << "" << QColor(Qt::black);
    }
    void color()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        // rgba() reduces both colours to eight bits per channel, so the way a QColor stores its
        // value inside does not affect the comparison.
        QCOMPARE(FieldTextRule::ParseColor(text).rgba(), color.rgba());
        FieldData f = field();
        f.ForeColor = text;
        QCOMPARE(renderOne(f, QStringLiteral("x")).color.rgba(), color.rgba());
    }

    void paintsInItsColourAtItsPlace()
    {
        // A full block fills its cell, so the painted pixels show where and in what colour.
        FieldData f = field(QStringLiteral("DejaVu Sans"), 40);
        f.Left = 10;
        f.Top = 10;
        f.ForeColor = QStringLiteral("#FF1A3F9A");
        Drawing drawing;
        FieldTextRule::Render(drawing, f, QString(u'\u2588'));
        const QRectF box = drawing.texts().first().bounds();
        // At scale 1 an image pixel is a page pixel, so the box can be used for image coordinates
        // as it is. Its corner lies near (37.8, 37.8), which leaves white space to test on the
        // left and above.
        const QImage image = paintAt(drawing, QSize(200, 200), 1.0);
        const QPoint centre = box.center().toPoint();
        QCOMPARE(image.pixelColor(centre), QColor(0x1a, 0x3f, 0x9a));
        // Nothing is painted left of or above the box.
        QCOMPARE(image.pixelColor(int(box.left()) - 2, centre.y()), QColor(Qt::white));
        QCOMPARE(image.pixelColor(centre.x(), int(box.top()) - 2), QColor(Qt::white));
    }

    void emptyTextDrawsNothingASpaceDrawsAText()
    {
        Drawing drawing;
        FieldTextRule::Render(drawing, field(), QString());
        QVERIFY(drawing.isEmpty());
        // Goes into the same drawing as the empty text, so the count of 1 below also shows that
        // the empty one added nothing.
        FieldTextRule::Render(drawing, field(), QStringLiteral(" "));
        QCOMPARE(drawing.texts().size(), 1);
        QCOMPARE(drawing.texts().first().text, QStringLiteral(" "));
        // Invisible: painting it leaves the page white.
        const QImage image = paintAt(drawing, QSize(200, 200), 1.0);
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        QCOMPARE(image, white);
    }

    void placeholdersAreExpandedAtEveryCall()
    {
        QDateTime now(QDate(2026, 3, 3), QTime(0, 5, 9));
        DatePlaceholders::PinClock([&now] { return now; });
        const QString value = QStringLiteral("{dd}.{mm}.{yyyy} {hh}:{nn}");
        QCOMPARE(renderOne(field(), value).text, QStringLiteral("03.03.2026 00:05"));
        now = now.addSecs(60);
        // The same string is passed again one minute later. A result kept from the first call
        // would still end in 00:05.
        QCOMPARE(renderOne(field(), value).text, QStringLiteral("03.03.2026 00:06"));
        // An unknown placeholder stays as typed.
        QCOMPARE(renderOne(field(), QStringLiteral("{x}")).text, QStringLiteral("{x}"));
    }

    void missingFamilyFallsBack()
    {
        const Drawing::Text t =
            renderOne(field(QStringLiteral("No Such Family 4711")), QStringLiteral("Hello"));
        const QRawFont face = firstFace(t);
        QVERIFY(face.isValid());
        QVERIFY(!face.familyName().isEmpty());
        // Real glyphs, not the empty boxes of a missing font.
        const QList<QGlyphRun> runs = t.layout->glyphRuns();
        // Glyph 0 is the one a font uses for characters it lacks. The list has a first run here,
        // because firstFace() returned a valid face above.
        for (quint32 glyph : runs.first().glyphIndexes())
            QVERIFY(glyph != 0);
        QVERIFY(t.bounds().width() > 0);
    }

    void tabsMoveToTheNextStop()
    {
        const FieldData f = field(QStringLiteral("Liberation Sans"), 20);
        // The argument of cursorToX() is the position of "b" in the text: 1 after one tab, 2 in
        // the two cases below. The results are layout units and can be compared directly, as the
        // font and size are the same.
        const double afterTab = renderOne(f, QStringLiteral("\tb")).layout->lineAt(0).cursorToX(1);
        const double afterATab =
            renderOne(f, QStringLiteral("a\tb")).layout->lineAt(0).cursorToX(2);
        const double afterTwo =
            renderOne(f, QStringLiteral("\t\tb")).layout->lineAt(0).cursorToX(2);
        QVERIFY(afterTab > 0);
        QCOMPARE(afterATab, afterTab); // "a" is shorter than a stop
        // Stops lie at multiples of one distance, so a second tab moves just as far as the first.
        QCOMPARE(afterTwo, 2 * afterTab);
    }

    void spacingsChangeNothing()
    {
        FieldData plain = field();
        plain.WordWrap = true;
        FieldData spaced = plain;
        spaced.RowSpacing = 9;
        spaced.WordSpacing = -4;
        // RowSpacing and WordSpacing are part of a field but have no influence on its text, so
        // both fields must give the same lines and the same box.
        const Drawing::Text a = renderOne(plain, kLong), b = renderOne(spaced, kLong);
        QCOMPARE(linesOf(a), linesOf(b));
        QCOMPARE(a.bounds(), b.bounds());
    }

    void awkwardValuesRender_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wordWrap");
        const QString rtl = QString::fromUtf8("משלוח לרחוב הרצל 12, תל אביב");
        const QString cjk = QString::fromUtf8("東京都千代田区丸の内一丁目");
        const QString huge = QString(10000, u'x');
        QString words;
        for (int i = 0; i < 1000; ++i)
            words += QStringLiteral("word%1 ").arg(i);
        // Adds each text twice, once per wrap mode, with the mode in the row's name to keep the
        // names distinct.
        for (bool wrap : {false, true}) {
            const char *mode = wrap ? "wrapped" : "unwrapped";
            QTest::addRow("line breaks, %s", mode) << "one\ntwo\r\nthree\rfour" << wrap;
            QTest::addRow("tabs, %s", mode) << "\tQty\t40\t\t" << wrap;
            QTest::addRow("right to left, %s", mode) << rtl << wrap;
            QTest::addRow("mixed directions, %s", mode) << "Ref. " + rtl + " 42" << wrap;
            QTest::addRow("CJK, %s", mode) << cjk << wrap;
            QTest::addRow("10000 characters, %s", mode) << huge << wrap;
            QTest::addRow("1000 words, %s", mode) << words << wrap;
            QTest::addRow("only spaces, %s", mode) << QString(40, u' ') << wrap;
            QTest::addRow("emoji and combining marks, %s", mode)
                << "🧾 e\u0301\u0301 \u200d" << wrap;
            QTest::addRow("control characters, %s", mode)
                << QString::fromUtf16(u"a\u0000b\u0007c") << wrap;
            // The word "largest" in this name is what makes awkwardValuesRender() switch to size
            // 4000. With another name the row would run at size 14.
            QTest::addRow("10000 characters at the largest size, %s", mode)
                << QString(10000, u'W') << wrap;
        }
    }
    void awkwardValuesRender()
    {
        QFETCH(QString, text);
        QFETCH(bool, wordWrap);
        FieldData f = field();
        f.WordWrap = wordWrap;
        if (QByteArray(QTest::currentDataTag()).contains("largest"))
            f.FontSize = 4000;
        const Drawing::Text t = renderOne(f, text);
        QVERIFY(t.layout->lineCount() >= 1);
        // Holds for the row of spaces as well, so bounds() has to count blanks even though they
        // leave no ink.
        QVERIFY(t.bounds().width() > 0);
        // 10000 wide letters at size 4000 run to many millions of page pixels. The far edges must
        // still be finite numbers.
        QVERIFY(std::isfinite(t.bounds().right()) && std::isfinite(t.bounds().bottom()));
        // The box starts where the field does, whatever the script.
        QVERIFY(std::abs(t.bounds().left() - t.topLeft.x()) < 1e-6);
        Drawing drawing;
        drawing.addText(t);
        paintAt(drawing, QSize(600, 800), 1.0); // must not crash
    }
};

// Tests the Drawing itself, with a full block as its text because the block's pixels are easy to
// predict.
class DrawingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rectangleIsPaintedOverTheTexts()
    {
        FieldData f = field(QStringLiteral("DejaVu Sans"), 40);
        Drawing drawing;
        FieldTextRule::Render(drawing, f, QString(u'\u2588'));
        const QRectF box = drawing.texts().first().bounds();
        // The rectangle covers exactly the box of the black block, so green at the centre means it
        // was painted after the text. Without a pen it adds no border, and the bounding rectangle
        // stays equal to the box.
        drawing.setRectangle({box, QBrush(QColor(0, 200, 0)), QPen(Qt::NoPen)});
        const QImage image = paintAt(drawing, QSize(200, 200), 1.0);
        QCOMPARE(image.pixelColor(box.center().toPoint()), QColor(0, 200, 0));
        QCOMPARE(drawing.boundingRect(), box);
    }

    void paintedScaledItKeepsItsPlace()
    {
        // Painted at twice the size, the same drawing lands at twice the coordinates: nothing in
        // it depends on the device it is painted on.
        FieldData f = field(QStringLiteral("DejaVu Sans"), 20);
        Drawing drawing;
        FieldTextRule::Render(drawing, f, QString(u'\u2588'));
        const QRectF box = drawing.texts().first().bounds();
        // Twice the image size at twice the scale shows the same 200 by 200 page pixels as at
        // scale 1.
        const QImage image = paintAt(drawing, QSize(400, 400), 2.0);
        QCOMPARE(image.pixelColor((box.center() * 2).toPoint()), QColor(Qt::black));
        // Three image pixels outside the corner are 1.5 page pixels, enough to stay clear of a
        // softened edge.
        QCOMPARE(image.pixelColor((box.topLeft() * 2 - QPointF(3, 3)).toPoint()),
                 QColor(Qt::white));
    }
};

// The one .moc include below serves both test classes in this file.
OVERPRINT_TEST(FieldTextRuleTest);
OVERPRINT_TEST(DrawingTest);
#include "tst_rendering.moc"
