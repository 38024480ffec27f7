/*
 * Shows the manual's pages in a window with its own history. showPage finds or makes the viewer,
 * notes the page as the target of Contents and loads it; loadResource adapts the HTML and images
 * on their way into the text browser. A clicked link comes to follow, which loads it here or
 * passes it to Help.
 */
#include "HelpViewer.h"

#include "Help.h"

#include <QAction>
#include <QImage>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

QVariant ManualBrowser::loadResource(int type, const QUrl &name)
{
    QVariant resource = QTextBrowser::loadResource(type, name);
    if (type == QTextDocument::HtmlResource && resource.typeId() == QMetaType::QByteArray) {
        // Qt's rich text knows no figures: it would run a screenshot and its caption into the
        // lines around them. As blocks of their own they stand apart, as in a browser.
        QByteArray html = resource.toByteArray();
        // The opening tags are matched without their closing bracket, so that those with
        // attributes are caught and keep them.
        html.replace("<figure", "<div").replace("</figure>", "</div>");
        html.replace("<figcaption", "<p").replace("</figcaption>", "</p>");
        return html;
    }
    if (type != QTextDocument::ImageResource || !resource.isValid())
        return resource;
    // The base class may hand over a decoded image or the file's raw bytes.
    QImage image = resource.typeId() == QMetaType::QImage
                       ? resource.value<QImage>()
                       : QImage::fromData(resource.toByteArray());
    // Height follows width: 1440 x 900 becomes 720 x 450. Narrower images are not enlarged, and
    // one that could not be decoded has width 0 and goes back as it came.
    if (image.width() > MaxImageWidth)
        image = image.scaledToWidth(MaxImageWidth, Qt::SmoothTransformation);
    return image.isNull() ? resource : QVariant(image);
}

HelpViewer::HelpViewer(QWidget *owner) : QWidget(owner, Qt::Window)
{
    // showPage finds an open viewer by this name; the two must stay the same.
    setObjectName(QStringLiteral("HelpViewer"));
    // Closing destroys the viewer and its history, so the next showPage makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Overprint manual"));
    resize(900, 760);

    txtManual = new ManualBrowser(this);
    txtManual->setObjectName(QStringLiteral("txtManual"));
    // Every link comes to follow(): the manual's own pages open here, web addresses do not.
    txtManual->setOpenLinks(false);
    txtManual->setOpenExternalLinks(false);
    connect(txtManual, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    connect(txtManual, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = txtManual->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Overprint manual") : title);
    });

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbManual"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"),
                                   txtManual, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("bManualBack"));
    back->setShortcut(QKeySequence::Back);
    // Off until the browser reports a page to go back to.
    back->setEnabled(false);
    QAction *forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                      tr("&Forward"), txtManual, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("bManualForward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    // home_ is read at the click, so Contents follows the latest showPage.
    QAction *contents =
        bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("&Contents"), this,
                       [this] { txtManual->setSource(home_); });
    contents->setObjectName(QStringLiteral("bManualContents"));
    connect(txtManual, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(txtManual, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(txtManual, 1);
}

HelpViewer *HelpViewer::showPage(QWidget *owner, const QUrl &page)
{
    // The viewer hangs on the top-level window, so every widget inside that window shares it.
    QWidget *window = owner ? owner->window() : nullptr;
    HelpViewer *viewer = window ? window->findChild<HelpViewer *>(QStringLiteral("HelpViewer"),
                                                                  Qt::FindDirectChildrenOnly)
                                : nullptr;
    // Without a window to belong to, one viewer serves the whole program.
    static QPointer<HelpViewer> ownerless;
    // The QPointer is null again once that viewer has been closed and deleted.
    if (!window)
        viewer = ownerless;
    if (!viewer) {
        viewer = new HelpViewer(window);
        if (!window)
            ownerless = viewer;
    }
    // Contents leads to the top of the page: index.html#print is kept as index.html. A viewer
    // already open gets the new start page too.
    QUrl start = page;
    start.setFragment(QString());
    viewer->home_ = start;
    viewer->txtManual->setSource(page);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void HelpViewer::follow(const QUrl &link)
{
    const QUrl target = txtManual->source().resolved(link);
    if (target.isLocalFile() || target.scheme().isEmpty())
        txtManual->setSource(target);
    else
        Help::OpenWebAddress(this, target);
}
