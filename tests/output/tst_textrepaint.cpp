#include "App.h"
#include "Drawing.h"
#include "FieldTextRule.h"
#include "PreviewCanvas.h"
#include "TestMain.h"

#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <memory>

namespace {

constexpr double PageSide = 120.0 / App::MMperPixel;

// Six fields in two columns, with different faces, sizes, slant and colour, so that repainting
// one of them next to the others is tried on more than the plainest text.
FieldDataList sixFields()
{
    FieldDataList fields;
    for (int i = 0; i < 6; ++i) {
        FieldData f;
        f.FieldID = i + 1;
        f.FieldName = QStringLiteral("Field %1").arg(i + 1);
        f.Left = 5 + (i % 2) * 55;
        f.Top = 5 + (i / 2) * 9;
        f.Width = 50;
        f.Height = 8;
        f.FontName = i % 2 ? QStringLiteral("DejaVu Serif") : QStringLiteral("Liberation Sans");
        f.FontSize = 11 + i;
        f.FontItalic = i == 3;
        f.ForeColor = i == 4 ? QStringLiteral("#FFC01020") : QStringLiteral("#FF1A1A1A");
        fields << f;
    }
    return fields;
}

QStringList sixValues()
{
    return {QStringLiteral("Harbour View Ltd"), QStringLiteral("DN-10042"),
            QStringLiteral("Quayside 7"),       QStringLiteral("Ágnes Sørensen"),
            QStringLiteral("12.03.2026"),       QStringLiteral("Pallets: 4")};
}

Drawing compose(const FieldDataList &fields, const QStringList &values)
{
    Drawing drawing;
    for (int i = 0; i < fields.size(); ++i)
        FieldTextRule::Render(drawing, fields.at(i), values.value(i));
    return drawing;
}

// What the window shows now: its backing store as the last repaint left it, not a fresh paint.
QImage onScreen(PreviewCanvas &canvas)
{
    QWidget *viewport = canvas.view()->viewport();
    QWindow *window = canvas.window()->windowHandle();
    const QPoint at = viewport->mapTo(canvas.window(), QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

std::unique_ptr<PreviewCanvas> shownCanvas(const Drawing &drawing, double zoom)
{
    auto canvas = std::make_unique<PreviewCanvas>();
    canvas->resize(640, 560);
    canvas->show();
    if (!QTest::qWaitForWindowExposed(canvas.get()))
        qWarning("canvas window not exposed");
    canvas->setZoom(zoom);
    canvas->setPage({PageSide, PageSide}, QImage(), drawing);
    QCoreApplication::processEvents();
    return canvas;
}

// Pixels of a and b that differ by more than a rounding step in any channel.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qRed(lineA[x]) - qRed(lineB[x])) > 2 ||
                std::abs(qGreen(lineA[x]) - qGreen(lineB[x])) > 2 ||
                std::abs(qBlue(lineA[x]) - qBlue(lineB[x])) > 2)
                ++count;
        }
    }
    return count;
}

// Records the regions the viewport repaints.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted |= static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

} // namespace

// Recomposing repaints only the texts that look different; what the window then shows must be
// exactly what a fresh paint of the new composition shows.
class TextRepaintTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void changedTextsLookAsIfPaintedAfresh_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("row"); // which field changes
        // Kinds of change: 0 longer value, 1 shorter value, 2 emptied, 3 field moved,
        // 4 colour, 5 rectangle added.
        const QList<std::pair<const char *, int>> kinds = {
            {"longer value", 0}, {"shorter value", 1}, {"emptied", 2},
            {"moved", 3},        {"recoloured", 4},    {"rectangle", 5}};
        for (const double zoom : {1.0, 2.3}) {
            for (const auto &[name, change] : kinds) {
                QTest::addRow("zoom %.1f, %s, slanted field", zoom, name) << zoom << change << 3;
                QTest::addRow("zoom %.1f, %s, first field", zoom, name) << zoom << change << 0;
            }
        }
    }
    void changedTextsLookAsIfPaintedAfresh()
    {
        QFETCH(double, zoom);
        QFETCH(int, change);
        QFETCH(int, row);
        FieldDataList fields = sixFields();
        QStringList values = sixValues();
        auto canvas = shownCanvas(compose(fields, values), zoom);

        switch (change) {
        case 0:
            values[row] += QStringLiteral(" and some more words");
            break;
        case 1:
            values[row].chop(values[row].size() - 3);
            break;
        case 2:
            values[row].clear();
            break;
        case 3:
            fields[row].Left += 3.3;
            fields[row].Top += 2.1;
            break;
        case 4:
            fields[row].ForeColor = QStringLiteral("#FF2040E0");
            break;
        default:
            break;
        }
        Drawing after = compose(fields, values);
        if (change == 5)
            after.setRectangle(
                {QRectF(40, 40, 60, 30), QBrush(QColor(0, 160, 0, 90)), QPen(Qt::blue, 2)});
        canvas->setPage({PageSide, PageSide}, QImage(), after);
        QCoreApplication::processEvents();
        const QImage shown = onScreen(*canvas);

        auto fresh = shownCanvas(after, zoom);
        const QImage expected = onScreen(*fresh);
        QVERIFY(!expected.isNull());
        // The texts really are on the page, so the comparison is not of two blank pages.
        QVERIFY(differingPixels(expected, onScreen(*shownCanvas(Drawing(), zoom))) > 200);
        QCOMPARE(differingPixels(shown, expected), 0);
    }

    // One value changed: only that text's surroundings are painted again, not the page.
    void oneChangedValueRepaintsOnlyItsText()
    {
        const FieldDataList fields = sixFields();
        QStringList values = sixValues();
        auto canvas = shownCanvas(compose(fields, values), 1.0);
        PaintWatcher watcher(canvas->view()->viewport());

        values[2] = QStringLiteral("Quayside 9");
        const Drawing after = compose(fields, values);
        canvas->setPage({PageSide, PageSide}, QImage(), after);
        QCoreApplication::processEvents();

        QVERIFY(watcher.paints > 0);
        const QRect text = canvas->view()
                               ->mapFromScene(after.texts().at(2).inkBounds())
                               .boundingRect()
                               .adjusted(-3, -3, 3, 3);
        QVERIFY2(text.contains(watcher.painted.boundingRect()),
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                                .arg(watcher.painted.boundingRect().x())
                                .arg(watcher.painted.boundingRect().y())
                                .arg(watcher.painted.boundingRect().width())
                                .arg(watcher.painted.boundingRect().height())));
        // The neighbours' texts are outside what was painted.
        for (const int other : {0, 1, 3, 4, 5}) {
            const QRect neighbour =
                canvas->view()->mapFromScene(after.texts().at(other).bounds()).boundingRect();
            QVERIFY(!watcher.painted.contains(neighbour.center()));
        }
    }

    // Apply without a change composes the same page: nothing needs painting.
    void unchangedCompositionPaintsNothing()
    {
        const FieldDataList fields = sixFields();
        const QStringList values = sixValues();
        auto canvas = shownCanvas(compose(fields, values), 1.0);
        PaintWatcher watcher(canvas->view()->viewport());
        canvas->setPage({PageSide, PageSide}, QImage(), compose(fields, values));
        QCoreApplication::processEvents();
        QCOMPARE(watcher.paints, 0);
    }

    // Painting only an area gives there the same pixels as painting everything, as printing
    // and the preview must agree.
    void paintingAnAreaKeepsItsPixels()
    {
        const Drawing drawing = compose(sixFields(), sixValues());
        const QRectF area = drawing.texts().at(3).bounds();
        const auto paint = [&](const QRectF &only) {
            QImage image(QSize(460, 160), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.scale(1.7, 1.7);
            drawing.paint(painter, only);
            return image;
        };
        const QImage all = paint(QRectF());
        const QImage some = paint(area);
        const QRect shown = QTransform::fromScale(1.7, 1.7).mapRect(area).toAlignedRect();
        QImage white(shown.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(differingPixels(all.copy(shown), white) > 0);
        QCOMPARE(differingPixels(all.copy(shown), some.copy(shown)), 0);
        // Texts far from the area were left out.
        const QRect far =
            QTransform::fromScale(1.7, 1.7).mapRect(drawing.texts().at(0).bounds()).toAlignedRect();
        QImage blank(far.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        QCOMPARE(differingPixels(some.copy(far), blank), 0);
    }
};

OVERPRINT_TEST(TextRepaintTest);

#include "tst_textrepaint.moc"
