#include "TestMain.h"
#include "ThemeService.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {

// A paint device that notes how many device rows the tallest fill with a gradient or a picture
// covered once clipped: Qt's raster engine hands such a fill of 96 rows or more to a thread pool
// and waits for it.
class FillRowsDevice : public QPaintDevice
{
public:
    explicit FillRowsDevice(const QSize &size) : size_(size), engine_(this) {}

    QPaintEngine *paintEngine() const override { return &engine_; }
    qreal tallestFill() const { return engine_.tallest; }
    int fills() const { return engine_.fills; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(FillRowsDevice *device) : QPaintEngine(AllFeatures), device_(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return User; }

        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                note(rects[i]);
        }
        void drawRects(const QRect *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                note(QRectF(rects[i]));
        }
        void drawPath(const QPainterPath &path) override { note(path.boundingRect()); }
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
        {
            note(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
        }
        void drawPixmap(const QRectF &rect, const QPixmap &, const QRectF &) override
        {
            noteArea(rect);
        }
        void drawImage(const QRectF &rect, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
            noteArea(rect);
        }

        qreal tallest = 0;
        int fills = 0;

    private:
        void note(const QRectF &shape)
        {
            const Qt::BrushStyle style = painter()->brush().style();
            if (style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern ||
                style == Qt::ConicalGradientPattern || style == Qt::TexturePattern)
                noteArea(shape);
        }
        void noteArea(const QRectF &shape)
        {
            const QTransform device = painter()->deviceTransform();
            QRectF area = device.mapRect(shape) & QRectF(0, 0, device_->width(), device_->height());
            if (painter()->hasClipping())
                area &= device.mapRect(painter()->clipBoundingRect());
            if (area.isEmpty())
                return;
            ++fills;
            tallest = std::max(tallest, area.height());
        }
        FillRowsDevice *device_;
    };

    QSize size_;
    mutable Engine engine_;
};

// A scroll bar's look in each of its states, set on a real one so that the style reads it as it
// would while painting it.
struct ScrollBarCase
{
    int height = 700;
    int value = 0;
    int maximum = 180;
    bool enabled = true;
    QStyle::SubControls active = QStyle::SC_None;
    bool sunken = false;
    QRect clip;
    qreal pixelRatio = 1;
};

// A scroll bar whose style option is the one it paints itself with.
class ScrollBar : public QScrollBar
{
public:
    using QScrollBar::initStyleOption;
};

QStyleOptionSlider optionFor(ScrollBar &bar, const ScrollBarCase &c)
{
    bar.setOrientation(Qt::Vertical);
    bar.setRange(0, c.maximum);
    bar.setPageStep(20);
    bar.setValue(c.value);
    bar.setEnabled(c.enabled);
    bar.resize(bar.sizeHint().width(), c.height);
    QStyleOptionSlider option;
    bar.initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = c.active;
    if (c.active != QStyle::SC_None)
        option.state |= QStyle::State_MouseOver;
    if (c.sunken)
        option.state |= QStyle::State_Sunken;
    return option;
}

// The scroll bar drawn by the style, or by the style it is built on, onto the list's base colour.
QImage drawn(const QStyle &style, ScrollBar &bar, const QStyleOptionSlider &option,
             const ScrollBarCase &c, bool byBase)
{
    QImage image(QSize(option.rect.width(), option.rect.height()) * c.pixelRatio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.pixelRatio);
    image.fill(option.palette.color(QPalette::Base));
    QPainter painter(&image);
    if (!c.clip.isNull())
        painter.setClipRect(c.clip);
    if (byBase)
        static_cast<const QProxyStyle &>(style).QProxyStyle::drawComplexControl(
            QStyle::CC_ScrollBar, &option, &painter, &bar);
    else
        style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    return image;
}

const QProxyStyle *themeStyle()
{
    return qobject_cast<const QProxyStyle *>(QApplication::style());
}

} // namespace

Q_DECLARE_METATYPE(ScrollBarCase)

class ScrollBarBandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { ThemeService::Apply(QStringLiteral("Office2007Black")); }

    void samePixelsAsInOneGo_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<ScrollBarCase>("look");
        const auto slider = QStyle::SubControls(QStyle::SC_ScrollBarSlider);
        const auto down = QStyle::SubControls(QStyle::SC_ScrollBarAddLine);
        const QList<std::pair<const char *, ScrollBarCase>> looks = {
            {"long list at the top", {}},
            {"in the middle", {.value = 90}},
            {"at the end", {.value = 180}},
            {"tall handle", {.height = 500, .value = 3, .maximum = 6}},
            {"just tall enough for bands", {.height = 96, .value = 5, .maximum = 30}},
            {"a height the bands do not divide", {.height = 611, .value = 44}},
            {"disabled", {.value = 40, .enabled = false}},
            {"handle under the pointer", {.value = 40, .active = slider}},
            {"handle pressed", {.value = 40, .active = slider, .sunken = true}},
            {"down button pressed", {.value = 40, .active = down, .sunken = true}},
            {"part of it repainted", {.value = 60, .clip = QRect(0, 130, 20, 250)}},
            {"twice the pixels", {.value = 60, .pixelRatio = 2}},
        };
        for (const QString &theme : ThemeService::OwnThemes()) {
            for (const auto &[what, look] : looks)
                QTest::newRow(qPrintable(theme + QLatin1String(": ") + QLatin1String(what)))
                    << theme << look;
        }
    }

    // Drawn in bands, a scroll bar shows exactly the pixels it shows drawn in one go, whatever its
    // height, state, clip or pixel ratio.
    void samePixelsAsInOneGo()
    {
        QFETCH(QString, theme);
        QFETCH(ScrollBarCase, look);
        QVERIFY(ThemeService::Apply(theme));
        const QProxyStyle *style = themeStyle();
        QVERIFY(style);

        ScrollBar bar;
        const QStyleOptionSlider option = optionFor(bar, look);
        const QImage banded = drawn(*style, bar, option, look, false);
        const QImage whole = drawn(*style, bar, option, look, true);
        // Where a part is repainted, only that part shows: the style may draw past a clip the
        // painter was given, but never past the part of the window being repainted.
        const QRect shown = look.clip.isNull() ? whole.rect()
                                               : QRect(look.clip.topLeft() * look.pixelRatio,
                                                       look.clip.size() * look.pixelRatio);
        QCOMPARE(banded.copy(shown), whole.copy(shown));
        // Something was drawn at all: the groove's colour is not the list's.
        QVERIFY(whole.pixelColor(whole.width() / 2, whole.height() / 2) !=
                option.palette.color(QPalette::Base));
    }

    void noFillTallEnoughForQtsThreads_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maximum");
        for (const QString &theme : ThemeService::OwnThemes()) {
            QTest::newRow(qPrintable(theme + QLatin1String(": long list"))) << theme << 700 << 180;
            QTest::newRow(qPrintable(theme + QLatin1String(": tall handle"))) << theme << 900 << 4;
        }
    }

    // A long list's scroll bar reaches the paint engine as fills of fewer rows than Qt's raster
    // engine hands to its threads, so the window's thread never waits for them to start.
    void noFillTallEnoughForQtsThreads()
    {
        QFETCH(QString, theme);
        QFETCH(int, height);
        QFETCH(int, maximum);
        QVERIFY(ThemeService::Apply(theme));
        ScrollBar bar;
        ScrollBarCase c;
        c.height = height;
        c.maximum = maximum;
        const QStyleOptionSlider option = optionFor(bar, c);
        FillRowsDevice device(option.rect.size());
        {
            QPainter painter(&device);
            QApplication::style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter,
                                                      &bar);
        }
        QVERIFY(device.fills() > 0);
        QVERIFY2(device.tallestFill() < 96, qPrintable(QString::number(device.tallestFill())));
    }
};

OVERPRINT_TEST(ScrollBarBandsTest);

#include "tst_scroll_bar_bands.moc"
