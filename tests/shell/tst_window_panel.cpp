#include "TestMain.h"
#include "WindowFixture.h"
#include "ucField.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

namespace {

// Every control of the field panel's editors that the user reaches with Tab and sees now.
QList<QWidget *> shownEditors(QScrollArea *area)
{
    QList<QWidget *> editors;
    for (QWidget *child : area->widget()->findChildren<QWidget *>()) {
        const bool control =
            qobject_cast<QLineEdit *>(child) || qobject_cast<QPlainTextEdit *>(child) ||
            qobject_cast<QComboBox *>(child) || qobject_cast<QAbstractSpinBox *>(child) ||
            qobject_cast<QAbstractButton *>(child);
        if (control && (child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(area))
            editors << child;
    }
    return editors;
}

} // namespace

class WindowPanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The three locked panels hold their content in their place, with their title, and the
    // user can neither close, float nor move them; the tips sit above the navigation.
    void lockedPanelsHoldTheirContent_data()
    {
        QTest::addColumn<QString>("dock");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("area");
        QTest::newRow("tips") << "panAD"
                              << "TransferControalAD"
                              << "Tips" << int(Qt::LeftDockWidgetArea);
        QTest::newRow("navigation") << "panTemplate"
                                    << "navBar"
                                    << "Navigation" << int(Qt::LeftDockWidgetArea);
        QTest::newRow("preview") << "panPreview"
                                 << "cvPreview"
                                 << "Preview" << int(Qt::RightDockWidgetArea);
    }
    void lockedPanelsHoldTheirContent()
    {
        QFETCH(QString, dock);
        QFETCH(QString, content);
        QFETCH(QString, title);
        QFETCH(int, area);
        WindowFixture f;
        MainWindow &w = *f.window;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *panel = w.findChild<QDockWidget *>(dock, Qt::FindDirectChildrenOnly);
        QVERIFY(panel);
        QVERIFY(panel->widget());
        QCOMPARE(panel->widget()->objectName(), content);
        QCOMPARE(panel->widget()->parentWidget(), panel);
        QCOMPARE(panel->windowTitle(), title);
        QCOMPARE(int(w.dockWidgetArea(panel)), area);
        QCOMPARE(panel->features(), QDockWidget::NoDockWidgetFeatures);
        QVERIFY(panel->isVisible());
        QVERIFY(panel->widget()->isVisible());
        QVERIFY(panel->widget()->width() > 100 && panel->widget()->height() > 100);
        const auto *tips = w.findChild<QDockWidget *>(QStringLiteral("panAD"));
        const auto *navigation = w.findChild<QDockWidget *>(QStringLiteral("panTemplate"));
        QVERIFY(tips->geometry().bottom() < navigation->geometry().top());
        QCOMPARE(tips->x(), navigation->x());
    }

    // At 1280 x 800 the field panel gives up room to the preview and keeps every editor within
    // reach: the groups go under each other and scroll when the panel is narrow.
    void panelGivesTheRoomToThePreview_data()
    {
        QTest::addColumn<double>("panelShare");
        // 0 leaves the navigation as wide as it starts; a width narrows it first.
        QTest::addColumn<int>("navigationWidth");
        QTest::newRow("40 % of the window") << 0.40 << 0;
        QTest::newRow("preview gets half") << 0.32 << 200;
        QTest::newRow("wide panel") << 0.55 << 0;
    }
    void panelGivesTheRoomToThePreview()
    {
        QFETCH(double, panelShare);
        QFETCH(int, navigationWidth);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        w.workspace()->setCurrentIndex(1);
        w.resize(1280, 800);
        QTRY_COMPARE(w.size(), QSize(1280, 800));

        QDockWidget *preview = w.previewPanel();
        QWidget *panel = w.workspace();
        const int wanted = qRound(w.width() * panelShare);
        QVERIFY2(panel->minimumSizeHint().width() <= wanted,
                 qPrintable(QStringLiteral("minimum %1 px").arg(panel->minimumSizeHint().width())));
        if (navigationWidth > 0) {
            auto *navigation = w.findChild<QDockWidget *>(QStringLiteral("panTemplate"));
            w.resizeDocks({navigation}, {navigationWidth}, Qt::Horizontal);
            // The navigation keeps the room its own lists need.
            QTRY_VERIFY(navigation->width() < 240);
        }
        // Drags the separator beside the preview until the panel has the width wanted.
        const int separator = w.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
        const int room = preview->width() + panel->width() - wanted;
        w.resizeDocks({preview}, {room}, Qt::Horizontal);
        QTRY_VERIFY2(qAbs(panel->width() - wanted) <= separator,
                     qPrintable(QStringLiteral("panel %1 px").arg(panel->width())));
        if (navigationWidth > 0)
            QVERIFY(preview->width() >= w.width() / 2);

        auto *area = w.fieldPanel()->findChild<QScrollArea *>();
        QVERIFY(area);
        QVERIFY(area->horizontalScrollBar()->maximum() == 0 ||
                !area->horizontalScrollBar()->isVisible());
        const QList<QWidget *> editors = shownEditors(area);
        // The name, default value, word list, font, size, colour, the four lengths and the
        // barcode's kind at least.
        QVERIFY2(editors.size() >= 10, qPrintable(QString::number(editors.size())));
        QWidget *viewport = area->viewport();
        QCoreApplication::processEvents();
        for (QWidget *editor : editors) {
            area->ensureWidgetVisible(editor);
            QCoreApplication::processEvents();
            const QRect shown(editor->mapTo(viewport, QPoint()), editor->size());
            QVERIFY2(viewport->rect().contains(shown),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                    .arg(editor->objectName())
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(viewport->width())
                                    .arg(viewport->height())));
        }
    }
};

OVERPRINT_TEST(WindowPanelTest);
#include "tst_window_panel.moc"
