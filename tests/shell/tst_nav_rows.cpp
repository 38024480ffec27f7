#include "NavGroup.h"
#include "TestMain.h"
#include "ThemeService.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels of rect come close to colour.
int pixelsNear(const QImage &image, const QRect &rect, const QColor &colour, int tolerance)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += near(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    }
    return count;
}

// An icon no theme has a colour of: where it shows, the icon was drawn.
QIcon markerIcon()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(QColor(255, 0, 255));
    return QIcon(pixmap);
}

} // namespace

class NavRowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { ThemeService::Apply(QStringLiteral("Office2007Black")); }

    void rowsShowIconCaptionAndSelection_data()
    {
        QTest::addColumn<QString>("theme");
        for (const QString &theme : ThemeService::OwnThemes())
            QTest::newRow(qPrintable(theme)) << theme;
    }

    // Each row shows its icon and its caption; the selected one on the theme's highlight with
    // its highlighted text, the others on the list's base colour with the text colour, and a
    // caption too long for the row ends before the row does.
    void rowsShowIconCaptionAndSelection()
    {
        QFETCH(QString, theme);
        QVERIFY(ThemeService::Apply(theme));
        const ThemeService::ThemeColours t = *ThemeService::ColoursOf(theme);

        NavGroup group(QStringLiteral("navGroupTemplate"));
        group.resize(180, 200);
        const QString longCaption = QStringLiteral("A caption far too long for the list's width");
        // The list sizes its rows by the last one's caption: the long one goes first.
        group.appendItems({{1, longCaption},
                           {2, QStringLiteral("Delivery note")},
                           {3, QStringLiteral("Invoice")}},
                          markerIcon());
        group.selectItem(group.item(1));
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        const QImage image = group.viewport()->grab().toImage();

        for (int row = 0; row < group.count(); ++row) {
            const bool selected = row == 1;
            const QRect rect = group.visualItemRect(group.item(row));
            QVERIFY(!rect.isEmpty());
            const QString what = QStringLiteral("%1, row %2").arg(theme).arg(row);
            // The icon near the left edge; the selected row shows it tinted by the highlight,
            // so there it is whatever is not the highlight.
            const QRect iconArea(rect.left(), rect.top(), 30, rect.height());
            const int iconPixels = selected ? iconArea.width() * iconArea.height() -
                                                  pixelsNear(image, iconArea, t.highlight, 8)
                                            : pixelsNear(image, iconArea, QColor(255, 0, 255), 4);
            QVERIFY2(iconPixels >= 300, qPrintable(what + QStringLiteral(": icon")));
            // The background at the row's right end.
            const QColor back = image.pixelColor(rect.right() - 2, rect.center().y());
            QVERIFY2(near(back, selected ? t.highlight : t.base, 12),
                     qPrintable(what + QStringLiteral(": background ") + back.name()));
            // The caption: pixels in the text colour right of the icon.
            const QRect textArea(rect.left() + 30, rect.top(), rect.width() - 30, rect.height());
            const QColor ink = selected ? t.highlightedText : t.text;
            QVERIFY2(pixelsNear(image, textArea, ink, 40) >= 10,
                     qPrintable(what + QStringLiteral(": caption")));
        }

        // The long caption is cut short: the last pixels of its row stay background.
        const QRect last = group.visualItemRect(group.item(0));
        const QRect tail(last.right() - 3, last.top(), 3, last.height());
        QCOMPARE(pixelsNear(image, tail, t.base, 8), tail.width() * tail.height());
    }
};

OVERPRINT_TEST(NavRowsTest);

#include "tst_nav_rows.moc"
