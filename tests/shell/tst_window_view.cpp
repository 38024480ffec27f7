#include "PictureFormat.h"
#include "TemplateStore.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "WindowPlacement.h"
#include "ZoomControl.h"

#include <QDockWidget>
#include <QGraphicsView>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {

// The window gets the keys as a user's would: it must be the active one.
void activate(MainWindow &w)
{
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

QKeyCombination key(const QString &name)
{
    if (name == QLatin1String("Ctrl++"))
        return Qt::CTRL | Qt::Key_Plus;
    if (name == QLatin1String("Ctrl+="))
        return Qt::CTRL | Qt::Key_Equal;
    if (name == QLatin1String("Ctrl+-"))
        return Qt::CTRL | Qt::Key_Minus;
    return Qt::CTRL | Qt::Key_0;
}

// A new main window on the same settings file and database, as at the next start.
void restart(WindowFixture &f)
{
    f.window->close();
    f.window = std::make_unique<MainWindow>();
    f.window->show();
    f.window->OnMainWindowLoaded();
}

} // namespace

class WindowViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zoomKeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("zoom");
        QTest::newRow("in") << QStringList{"Ctrl++"} << 1.25;
        QTest::newRow("in with =") << QStringList{"Ctrl+="} << 1.25;
        QTest::newRow("in twice") << QStringList{"Ctrl++", "Ctrl++"} << 1.5;
        QTest::newRow("out") << QStringList{"Ctrl+-"} << 0.75;
        QTest::newRow("out, in") << QStringList{"Ctrl+-", "Ctrl++"} << 1.0;
        QTest::newRow("in, back to 100 %") << QStringList{"Ctrl++", "Ctrl++", "Ctrl+0"} << 1.0;
        QTest::newRow("in stops at 400 %") << QStringList(12, "Ctrl++") << 4.0;
        QTest::newRow("out stops at 10 %") << QStringList(12, "Ctrl+-") << 0.1;
    }
    void zoomKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(double, zoom);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        activate(w);
        QCOMPARE(w.zoomControl()->value(), 1.0);
        for (const QString &name : keys)
            QTest::keyClick(&w, key(name).key(), key(name).keyboardModifiers());
        QCOMPARE(w.zoomControl()->value(), zoom);
        QCOMPARE(w.preview()->zoom(), zoom);
    }

    void zoomNeedsAPage()
    {
        WindowFixture f;
        for (const char *name :
             {"bViewZoomIn", "bViewZoomOut", "bViewZoomActual", "bViewFitPage", "bViewFitWidth"})
            QVERIFY2(!f.enabled(name), name);
        f.selectTemplate(0);
        for (const char *name :
             {"bViewZoomIn", "bViewZoomOut", "bViewZoomActual", "bViewFitPage", "bViewFitWidth"})
            QVERIFY2(f.enabled(name), name);
    }

    // Fitting gives the largest whole percent at which the page (or its width) shows without
    // scrolling across, from any zoom, with the page's top-left corner in view.
    void fitCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("from");
        QTest::newRow("page from 100 %") << "bViewFitPage" << 1.0;
        QTest::newRow("page from 400 %") << "bViewFitPage" << 4.0;
        QTest::newRow("page from 10 %") << "bViewFitPage" << 0.1;
        QTest::newRow("width from 100 %") << "bViewFitWidth" << 1.0;
        QTest::newRow("width from 300 %") << "bViewFitWidth" << 3.0;
    }
    void fitCommands()
    {
        QFETCH(QString, command);
        QFETCH(double, from);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        w.zoomControl()->setValue(from);
        QGraphicsView *view = w.preview()->view();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        f.trigger(qPrintable(command));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const double z = w.preview()->zoom();
        QCOMPARE(z, w.zoomControl()->value());
        const QSizeF page = w.preview()->pageSize() * z;
        const QSize room = view->maximumViewportSize();
        const double margin = PreviewCanvas::PageMargin;
        QVERIFY2(page.width() + margin <= view->viewport()->width(),
                 qPrintable(QString::number(z)));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        const QSizeF oneMore = w.preview()->pageSize() * (z + 0.01);
        if (command == QLatin1String("bViewFitPage")) {
            QVERIFY(page.height() + margin <= room.height());
            QCOMPARE(view->verticalScrollBar()->maximum(), 0);
            QVERIFY(oneMore.width() + margin > room.width() ||
                    oneMore.height() + margin > room.height());
        } else {
            QVERIFY(oneMore.width() + margin > view->viewport()->width());
            QCOMPARE(view->verticalScrollBar()->maximum() > 0,
                     page.height() + margin > room.height());
        }
        QCOMPARE(view->mapFromScene(QPointF(0, 0)).x(), 0);
    }

    // The preview paints the scan from a copy at the size it is shown at, made beside the
    // decode when a document opens: the same pixels as one made at the first paint, and at the
    // new size when the zoom changes while the document opens.
    void theScanIsShownAtTheZoom_data()
    {
        QTest::addColumn<bool>("grey");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("zoomWhileOpening"); // 0: unchanged
        QTest::newRow("grey at 100 %") << true << 1.0 << 0.0;
        QTest::newRow("colour at 100 %") << false << 1.0 << 0.0;
        QTest::newRow("grey at 50 %") << true << 0.5 << 0.0;
        QTest::newRow("grey, zoomed out while opening") << true << 1.0 << 0.5;
        QTest::newRow("colour, zoomed in while opening") << false << 0.5 << 0.75;
    }
    void theScanIsShownAtTheZoom()
    {
        QFETCH(bool, grey);
        QFETCH(double, zoom);
        QFETCH(double, zoomWhileOpening);
        WindowFixture f;
        MainWindow &w = *f.window;
        QImage scan(1600, 2200, QImage::Format_RGB32);
        for (int y = 0; y < scan.height(); ++y)
            for (int x = 0; x < scan.width(); ++x) {
                const int v = (x * 7 + y * 13 + (x * y) % 23) % 256;
                scan.setPixel(x, y, grey ? qRgb(v, v, v) : qRgb(v, 255 - v, 90));
            }
        {
            TemplateStore store;
            store.OpenByID(NavGroup::tagOf(f.templates()->item(0)));
            QVERIFY(store.Read());
            store.Close();
            store.setTemplatePicture(scan);
            store.Save();
        }
        w.zoomControl()->setValue(zoom);
        // Runs inside the open, once the scan is decoding: the loading window lets queued
        // calls through before the form is built.
        bool changedWhileOpening = false;
        if (zoomWhileOpening > 0)
            QTimer::singleShot(0, &w, [&] {
                changedWhileOpening = !w.documentPanel();
                w.zoomControl()->setValue(zoomWhileOpening);
            });
        f.selectTemplate(0);
        QCOMPARE(changedWhileOpening, zoomWhileOpening > 0);
        QVERIFY(w.documentPanel());
        const double z = zoomWhileOpening > 0 ? zoomWhileOpening : zoom;
        QCOMPARE(w.preview()->zoom(), z);

        QWidget *viewport = w.preview()->view()->viewport();
        viewport->grab();
        // Stored grey when it is grey, and decoded as stored; the preview may have let go of
        // the decoded scan already, keeping the copy it paints.
        const QImage picture = grey ? scan.convertToFormat(QImage::Format_Grayscale8) : scan;
        if (!w.preview()->picture().isNull())
            QCOMPARE(w.preview()->picture(), picture);
        const double ratio = viewport->devicePixelRatioF();
        const QSizeF page = w.preview()->pageSize();
        const QSize size(int(std::lround(page.width() * z * ratio)),
                         int(std::lround(page.height() * z * ratio)));
        const QImage shown = w.preview()->shownPicture();
        QCOMPARE(shown.size(), size);
        // What the preview made of the scan when it first painted it.
        QImage expected =
            grey ? PictureFormat::ShrunkGrey(picture, size)
                 : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(ratio);
        QCOMPARE(shown, expected);

        // Zoomed in beyond its pixels, the scan itself is painted, decoded as it was stored: a
        // grey one in a quarter of the memory of a colour one.
        w.zoomControl()->setValue(4.0);
        viewport->grab();
        QTRY_VERIFY(!w.preview()->picture().isNull());
        QCOMPARE(w.preview()->picture().format(),
                 grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        QCOMPARE(w.preview()->picture(), picture);
    }

    // Ctrl+wheel over the preview zooms about the pointer: the page point under it stays put,
    // in and out, through the status bar's zoom.
    void ctrlWheelKeepsThePointUnderThePointer()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        w.zoomControl()->setValue(1.5);
        QGraphicsView *view = w.preview()->view();
        QWidget *viewport = view->viewport();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        const QPointF pointer(viewport->width() * 0.6, viewport->height() * 0.4);
        const QPointF pageUnder = view->viewportTransform().inverted().map(pointer);
        for (int delta : {120, 120, -120, 120, -240, -120}) {
            const double before = w.zoomControl()->value();
            QWheelEvent wheel(pointer, viewport->mapToGlobal(pointer), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
            QVERIFY(delta > 0 ? w.zoomControl()->value() > before
                              : w.zoomControl()->value() < before);
            QCOMPARE(w.preview()->zoom(), w.zoomControl()->value());
            const QPointF nowAt = view->viewportTransform().map(pageUnder);
            QVERIFY2(QLineF(nowAt, pointer).length() <= 1.5,
                     qPrintable(QStringLiteral("zoom %1: moved to %2,%3")
                                    .arg(w.preview()->zoom())
                                    .arg(nowAt.x())
                                    .arg(nowAt.y())));
        }
    }

    void placementFitsTheScreens_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");
        const QRect laptop(0, 0, 1280, 800 - 32);
        const QRect wide(0, 0, 1920, 1080);
        const QRect right(1920, 0, 1280, 1024);
        QTest::newRow("fits") << QRect(100, 50, 1000, 600) << QList<QRect>{laptop}
                              << QRect(100, 50, 1000, 600);
        QTest::newRow("from a bigger screen")
            << QRect(200, 100, 1400, 900) << QList<QRect>{laptop} << QRect(0, 0, 1280, 768);
        QTest::newRow("hanging off the right")
            << QRect(900, 100, 800, 600) << QList<QRect>{laptop} << QRect(480, 100, 800, 600);
        QTest::newRow("on a second screen")
            << QRect(2000, 100, 1000, 700) << QList<QRect>{wide, right}
            << QRect(2000, 100, 1000, 700);
        QTest::newRow("second screen gone")
            << QRect(2000, 100, 1000, 700) << QList<QRect>{laptop} << QRect(280, 68, 1000, 700);
        QTest::newRow("above the top")
            << QRect(10, -300, 800, 600) << QList<QRect>{laptop} << QRect(10, 0, 800, 600);
    }
    void placementFitsTheScreens()
    {
        QFETCH(QRect, wanted);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(WindowPlacement::FitToScreens(wanted, screens), placed);
    }

    // The window opens where and as large as it was closed, but never larger than the screen
    // it opens on, and at the first start no larger than that screen either.
    void geometryIsRestoredWithinTheScreen_data()
    {
        QTest::addColumn<QSize>("closedAt");
        QTest::addColumn<bool>("sameSize");
        QTest::newRow("first start") << QSize() << false;
        QTest::newRow("smaller than the screen") << QSize(640, 480) << true;
        QTest::newRow("larger than the screen") << QSize(2400, 1600) << false;
    }
    void geometryIsRestoredWithinTheScreen()
    {
        QFETCH(QSize, closedAt);
        QFETCH(bool, sameSize);
        WindowFixture f;
        const QRect available = f.window->screen()->availableGeometry();
        int previewWidth = 0;
        if (closedAt.isValid()) {
            f.window->resize(closedAt);
            f.window->move(available.topLeft() + QPoint(20, 10));
            // The user made the preview narrower: the docks come back as they were left.
            f.window->resizeDocks({f.window->previewPanel()}, {300}, Qt::Horizontal);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            previewWidth = f.window->previewPanel()->width();
            QVERIFY(previewWidth < 400);
            restart(f);
        }
        MainWindow &w = *f.window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY2(available.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(w.frameGeometry().width())
                                .arg(w.frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
        if (sameSize) {
            QCOMPARE(w.size(), closedAt);
            // Where it was, give or take the frame the platform adds.
            QVERIFY((w.pos() - (available.topLeft() + QPoint(20, 10))).manhattanLength() <= 10);
            QVERIFY(qAbs(w.previewPanel()->width() - previewWidth) <= 2);
        } else {
            QVERIFY(w.width() <= available.width() && w.height() <= available.height());
        }
        QVERIFY(w.previewPanel()->isVisibleTo(&w));
    }
};

OVERPRINT_TEST(WindowViewTest);
#include "tst_window_view.moc"
