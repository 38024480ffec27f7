#include "StandardIcons.h"
#include "TestMain.h"
#include "ThemeService.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QSet>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

Q_DECLARE_METATYPE(QStyle::StandardPixmap)

namespace {

QImage picture(const QIcon &icon, int side, qreal ratio = 1.0)
{
    return icon.pixmap(QSize(side, side), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The share of the picture's pixels that are not transparent.
double inked(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return double(ink) / (image.width() * image.height());
}

// How many different pixel values the picture holds: a drawing, not a flat block.
int colours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// The largest difference of one channel of one pixel: shapes drawn mirrored or turned are
// smoothed a little differently at their edges.
int farthest(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                                qAlpha(p) - qAlpha(q)})
                most = std::max(most, std::abs(d));
        }
    return most;
}

const int Sides[] = {12, 16, 20, 22, 24, 32, 48};

} // namespace

class StandardIconsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { ThemeService::Apply(QStringLiteral("Office2007Black")); }

    void eachThemeGivesTheDrawnIcons_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QStyle::StandardPixmap>("which");
        for (const QString &theme : ThemeService::OwnThemes())
            for (const QStyle::StandardPixmap which : StandardIcons::All())
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(theme).arg(int(which))))
                    << theme << which;
    }

    // Under each theme the style answers with the drawn icon, at every size the window asks
    // for (menu bar, tool bars, lists, tabs, the status bar) and on high-density screens, and
    // each picture has the size asked and shows a drawing, neither empty nor one flat colour.
    void eachThemeGivesTheDrawnIcons()
    {
        QFETCH(QString, theme);
        QFETCH(QStyle::StandardPixmap, which);
        QVERIFY(ThemeService::Apply(theme));
        const QIcon icon = qApp->style()->standardIcon(which);
        const QIcon drawn = StandardIcons::Drawn(which);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), drawn.availableSizes());
        for (const int side : Sides) {
            for (const qreal ratio : {1.0, 2.0}) {
                const QImage got = picture(icon, side, ratio);
                // Up to the largest drawn, 48 pixels; not more, as an icon of pictures.
                const int pixels = std::min(qRound(side * ratio), 48);
                QCOMPARE(got.size(), QSize(pixels, pixels));
                QCOMPARE(got, picture(drawn, side, ratio));
                const double ink = inked(got);
                QVERIFY2(ink > 0.05, qPrintable(QString::number(ink)));
                QVERIFY(colours(got) >= 2);
            }
        }
    }

    // The extension button of a bar points the way the bar runs: from right to left the
    // horizontal one is the mirror image, and the vertical one is the horizontal turned.
    void extensionPointsAlongTheBar()
    {
        QVERIFY(ThemeService::Apply(QStringLiteral("Office2007Blue")));
        QStyleOption rightToLeft;
        rightToLeft.direction = Qt::RightToLeft;
        QStyle *style = qApp->style();
        for (const int side : {16, 32}) {
            const QImage across =
                picture(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), side);
            const QImage back = picture(
                style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft),
                side);
            const QImage down =
                picture(style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton), side);
            QVERIFY(across != back);
            const int mirror = farthest(back, across.mirrored(true, false));
            QVERIFY2(mirror <= 96, qPrintable(QString::number(mirror)));
            const int turn = farthest(down, across.transformed(QTransform().rotate(90)));
            QVERIFY2(turn <= 96, qPrintable(QString::number(turn)));
        }
    }

    // Under a desktop's icon theme the icons Qt takes from the theme stay the desktop's; the
    // bars' extension buttons, which Qt never takes from a theme, are drawn all the same.
    void aDesktopIconThemeKeepsItsIcons()
    {
        QVERIFY(ThemeService::Apply(QStringLiteral("Office2007Blue")));
        const QString iconTheme = QIcon::themeName();
        QIcon::setThemeName(QStringLiteral("overprint-test-icons"));
        QStyle *style = qApp->style();
        for (const QStyle::StandardPixmap which : StandardIcons::All()) {
            const bool extension = which == QStyle::SP_ToolBarHorizontalExtensionButton ||
                                   which == QStyle::SP_ToolBarVerticalExtensionButton;
            const bool drawn =
                picture(style->standardIcon(which), 16) == picture(StandardIcons::Drawn(which), 16);
            QVERIFY2(drawn == extension, qPrintable(QString::number(int(which))));
        }
        QIcon::setThemeName(iconTheme);
        QCOMPARE(picture(style->standardIcon(QStyle::SP_FileIcon), 16),
                 picture(StandardIcons::Drawn(QStyle::SP_FileIcon), 16));
    }

    // The menu bar's extension button, made with the bar, shows the drawn icon: it is the first
    // icon of the window, and Qt's own is a picture file.
    void menuBarShowsTheDrawnExtension()
    {
        QVERIFY(ThemeService::Apply(QStringLiteral("Office2007Silver")));
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&Document"));
        const auto *button = window.menuBar()->findChild<QToolButton *>();
        QVERIFY(button);
        QCOMPARE(picture(button->icon(), 16),
                 picture(StandardIcons::Drawn(QStyle::SP_ToolBarHorizontalExtensionButton), 16));
    }
};

OVERPRINT_TEST(StandardIconsTest);

#include "tst_standard_icons.moc"
