#include "Help.h"
#include "HelpViewer.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucAD.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

using Opening = ScriptedDialogs::Opening;

// Every link of the page shown, as written in it.
QStringList linksOf(const QTextDocument &document)
{
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty() &&
                !links.contains(format.anchorHref()))
                links << format.anchorHref();
        }
    }
    return links;
}

QSet<QString> anchorNamesOf(const QTextDocument &document)
{
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString &name : it.fragment().charFormat().anchorNames())
                names.insert(name);
        }
    }
    return names;
}

QStringList imagesOf(const QTextDocument &document)
{
    QStringList images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                images << format.toImageFormat().name();
        }
    }
    return images;
}

// Clicks the first link to href in the browser, as the user would.
bool clickLink(QTextBrowser *browser, const QString &href)
{
    const QTextDocument &document = *browser->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            const QPoint at = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

// The rows of a test that opens something by each of routes, with each answer the desktop
// can give: opened, refused at once, or an opener that fails after it has started.
void addOpeningRows(std::initializer_list<const char *> routes)
{
    QTest::addColumn<int>("opening");
    QTest::addColumn<QString>("route");
    const std::pair<Opening, const char *> answers[] = {
        {Opening::Works, "opens"},
        {Opening::FailsAtOnce, "refused"},
        {Opening::FailsLater, "opener fails"},
    };
    for (const char *route : routes) {
        for (const auto &[opening, what] : answers)
            QTest::addRow("%s, %s", route, what) << int(opening) << QString::fromLatin1(route);
    }
}

} // namespace

class HelpTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // When the desktop has no program for the manual, it opens in the built-in viewer, at the
    // section asked for; a desktop that opens it gets it and no viewer appears.
    void manualFallsBackToTheViewer_data() { addOpeningRows({"menu", "tip"}); }
    void manualFallsBackToTheViewer()
    {
        QFETCH(int, opening);
        QFETCH(QString, route);
        WindowFixture f;
        MainWindow &w = *f.window;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        f.dialogs->opening = Opening(opening);
        QUrl expected = Help::ManualSection(QString());
        if (route == QLatin1String("menu")) {
            f.trigger("bHelpContents");
        } else {
            ucAD *tips = w.tipsPanel();
            // The first tip comes right after the window's first frame.
            QTRY_VERIFY(tips->currentEntry() >= 0);
            expected = tips->adLink();
            QVERIFY(expected.hasFragment());
            QTest::mouseClick(tips, Qt::LeftButton);
        }
        QCOMPARE(f.dialogs->openedUrls, QList<QUrl>{expected});
        if (Opening(opening) == Opening::FailsLater) {
            QVERIFY(!w.findChild<HelpViewer *>());
            QVERIFY(f.dialogs->failLater);
            f.dialogs->failLater(QStringLiteral("xdg-open: no method available for opening"));
        }
        HelpViewer *viewer = w.findChild<HelpViewer *>();
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
        if (Opening(opening) == Opening::Works) {
            QVERIFY(!viewer);
            return;
        }
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->isWindow());
        QCOMPARE(viewer->browser()->source(), expected);
        QCOMPARE(viewer->browser()->documentTitle(), QStringLiteral("Overprint manual"));

        // Asking again reuses the one viewer.
        f.trigger("bHelpContents");
        if (Opening(opening) == Opening::FailsLater)
            f.dialogs->failLater(QString());
        QCOMPARE(w.findChildren<HelpViewer *>().size(), 1);
        QCOMPARE(viewer->browser()->source(), Help::ManualSection(QString()));
    }

    // A web address the desktop cannot open is shown to the user, with the desktop's reason.
    void webAddressThatCannotOpenIsShown_data() { addOpeningRows({"menu", "status bar link"}); }
    void webAddressThatCannotOpenIsShown()
    {
        QFETCH(int, opening);
        QFETCH(QString, route);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.dialogs->opening = Opening(opening);
        const QString address = QString::fromLatin1(Help::WebSiteAddress);
        if (route == QLatin1String("menu")) {
            f.trigger("bHelpWeb");
        } else {
            auto *link = w.findChild<QLabel *>(QStringLiteral("bSiteLink"));
            QVERIFY(link);
            Q_EMIT link->linkActivated(address);
        }
        QCOMPARE(f.dialogs->openedUrls, QList<QUrl>{QUrl(address)});
        const QString reason = QStringLiteral("xdg-open: no method available for opening");
        if (Opening(opening) == Opening::FailsLater) {
            QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
            f.dialogs->failLater(reason);
        }
        if (Opening(opening) == Opening::Works) {
            QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 0);
            return;
        }
        QCOMPARE(f.dialogs->kinds(), (QStringList{"open-external", "warning"}));
        const QString text = f.dialogs->last(QStringLiteral("warning"))->text;
        QVERIFY2(text.contains(address), qPrintable(text));
        QCOMPARE(text.contains(reason), Opening(opening) == Opening::FailsLater);
        QVERIFY(!w.findChild<HelpViewer *>());
    }

    // Every link of the installed manual leads to a section that is there, every screenshot
    // loads and fits, and a click on a link goes there, with Back to return.
    void viewerFollowsTheManual()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        HelpViewer *viewer = HelpViewer::showPage(&w, Help::ManualSection(QString()));
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QTextBrowser *browser = viewer->browser();
        const QTextDocument &document = *browser->document();

        const QSet<QString> names = anchorNamesOf(document);
        const QStringList links = linksOf(document);
        QVERIFY2(links.size() > 15, qPrintable(links.join(' ')));
        for (const QString &link : links) {
            const QUrl target = browser->source().resolved(QUrl(link));
            if (!target.isLocalFile())
                continue;
            QVERIFY2(QFile::exists(target.toLocalFile()), qPrintable(link));
            if (target.hasFragment() && target.toLocalFile() == Help::ManualPath())
                QVERIFY2(names.contains(target.fragment()), qPrintable(link));
        }
        const QStringList images = imagesOf(document);
        QVERIFY(images.size() >= 5);
        for (const QString &name : images) {
            const QVariant loaded = browser->loadResource(QTextDocument::ImageResource,
                                                          browser->source().resolved(QUrl(name)));
            const QImage image = loaded.value<QImage>();
            QVERIFY2(!image.isNull(), qPrintable(name));
            QVERIFY2(image.width() <= ManualBrowser::MaxImageWidth, qPrintable(name));
        }

        QVERIFY(clickLink(browser, QStringLiteral("#offsets")));
        QCOMPARE(browser->source().fragment(), QStringLiteral("offsets"));
        QAction *back = viewer->findChild<QAction *>(QStringLiteral("bManualBack"));
        QVERIFY(back && back->isEnabled());
        back->trigger();
        QCOMPARE(browser->source(), Help::ManualSection(QString()));
        QVERIFY(f.dialogs->openedUrls.isEmpty());
    }

    // A web link in a page goes to the browser; the viewer stays on its page.
    void webLinkInTheViewerGoesToTheBrowser()
    {
        WindowFixture f;
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("page.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><p><a href=\"https://example.org/forms\">forms</a></p>"
                   "<p id=\"end\">end</p></body></html>");
        file.close();
        HelpViewer *viewer = HelpViewer::showPage(f.window.get(), QUrl::fromLocalFile(page));
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QVERIFY(clickLink(viewer->browser(), QStringLiteral("https://example.org/forms")));
        QCOMPARE(f.dialogs->openedUrls,
                 QList<QUrl>{QUrl(QStringLiteral("https://example.org/forms"))});
        QCOMPARE(viewer->browser()->source(), QUrl::fromLocalFile(page));
    }

    // A manual that is not installed is said so, with where it was looked for.
    void missingManualIsSaidSo()
    {
        WindowFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("help/index.html"));
        Help::ShowManual(f.window.get(), QUrl::fromLocalFile(path));
        QCOMPARE(f.dialogs->kinds(), QStringList{QStringLiteral("warning")});
        QVERIFY2(f.dialogs->calls[0].text.contains(path), qPrintable(f.dialogs->calls[0].text));
        QVERIFY(!f.window->findChild<HelpViewer *>());
    }
};

OVERPRINT_TEST(HelpTest);

#include "tst_help.moc"
