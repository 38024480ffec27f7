#include "CommandIcons.h"
#include "TestMain.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using IconMaker = QIcon (*)();

Q_DECLARE_METATYPE(IconMaker)

namespace {

// The icon as a plain icon of pixmaps, drawn at once at every size it offers: what the command
// icons were before they were drawn on first use.
QIcon drawnAtOnce(const QIcon &icon)
{
    QIcon plain;
    for (const QSize &size : icon.availableSizes())
        plain.addPixmap(icon.pixmap(size, 1.0));
    return plain;
}

QImage painted(const QIcon &icon, const QSize &canvas, qreal ratio, QIcon::Mode mode)
{
    QImage image(canvas * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), canvas), Qt::AlignCenter, mode);
    painter.end();
    return image;
}

} // namespace

class CommandIconsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersAsDrawnAtOnce_data()
    {
        QTest::addColumn<IconMaker>("make");
        QTest::newRow("apply") << IconMaker(&CommandIcons::Apply);
        QTest::newRow("document") << IconMaker(&CommandIcons::Document);
        QTest::newRow("design") << IconMaker(&CommandIcons::Design);
        QTest::newRow("import") << IconMaker(&CommandIcons::Import);
        QTest::newRow("import values") << IconMaker(&CommandIcons::ImportValues);
        QTest::newRow("fit width") << IconMaker(&CommandIcons::FitWidth);
        QTest::newRow("pictures") << IconMaker(&CommandIcons::Pictures);
        QTest::newRow("web") << IconMaker(&CommandIcons::Web);
        QTest::newRow("about") << IconMaker(&CommandIcons::About);
    }

    // Drawn when first asked for, every command icon gives the pictures, sizes and switched-off
    // looks of the same drawing made at once, at the sizes it was drawn at and between them,
    // on plain and on high-density screens.
    void answersAsDrawnAtOnce()
    {
        QFETCH(IconMaker, make);
        const QIcon icon = make();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        QCOMPARE(sizes, QList<QSize>({{16, 16}, {20, 20}, {24, 24}, {32, 32}, {48, 48}}));
        const QIcon plain = drawnAtOnce(icon);
        const QIcon later = make(); // not asked for anything yet
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            for (const QIcon::State state : {QIcon::Off, QIcon::On})
                QCOMPARE(later.availableSizes(mode, state), plain.availableSizes(mode, state));
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            for (const QSize &size : {QSize(12, 12), QSize(16, 16), QSize(20, 20), QSize(22, 22),
                                      QSize(24, 24), QSize(30, 30), QSize(32, 32), QSize(48, 48),
                                      QSize(64, 64), QSize(40, 12), QSize(18, 30)}) {
                const int side = size.width();
                const QString where = QStringLiteral("mode %1, %2 x %3 px")
                                          .arg(mode)
                                          .arg(size.width())
                                          .arg(size.height());
                QCOMPARE(later.actualSize(size, mode), plain.actualSize(size, mode));
                for (const qreal ratio : {1.0, 2.0}) {
                    const QPixmap got = later.pixmap(size, ratio, mode);
                    const QPixmap want = plain.pixmap(size, ratio, mode);
                    QVERIFY2(got.size() == want.size(), qPrintable(where));
                    QVERIFY2(got.devicePixelRatio() == want.devicePixelRatio(), qPrintable(where));
                    QVERIFY2(got.toImage() == want.toImage(), qPrintable(where));
                    // An icon asked for this size first has drawn only the picture it shows.
                    QVERIFY2(make().pixmap(size, ratio, mode).toImage() == want.toImage(),
                             qPrintable(where));
                }
                QVERIFY2(painted(later, QSize(side, side + 4), 1.0, mode) ==
                             painted(plain, QSize(side, side + 4), 1.0, mode),
                         qPrintable(where));
                QVERIFY2(painted(later, size, 2.0, mode) == painted(plain, size, 2.0, mode),
                         qPrintable(where));
            }
        }
        // The drawing is not empty: the tool bar's size shows ink.
        const QImage toolBar = icon.pixmap(20, 20).toImage();
        bool ink = false;
        for (int y = 0; y < toolBar.height() && !ink; ++y)
            for (int x = 0; x < toolBar.width() && !ink; ++x)
                ink = qAlpha(toolBar.pixel(x, y)) > 0;
        QVERIFY(ink);
    }

    // A copy made before the first use (a tool button's and a menu's copies of one action's
    // icon) shows the same pictures as the original.
    void copiesShareThePictures()
    {
        const QIcon icon = CommandIcons::Design();
        QIcon copy = icon;
        copy.detach();
        QCOMPARE(copy.pixmap(20, 20).toImage(), icon.pixmap(20, 20).toImage());
        QCOMPARE(copy.pixmap(16, 16, QIcon::Disabled).toImage(),
                 icon.pixmap(16, 16, QIcon::Disabled).toImage());
    }
};

OVERPRINT_TEST(CommandIconsTest);

#include "tst_commandicons.moc"
