/*
 * Gets the manual or a web address in front of the user. Open sorts a URL by its kind to
 * ShowManual or OpenWebAddress; both try the desktop through Dialogs::openExternal first and
 * otherwise fall back on the built-in viewer or a message. That fallback runs from the callback
 * or, when openExternal returns false, at once with an empty reason.
 */
#include "Help.h"

#include "DataPaths.h"
#include "Dialogs.h"
#include "HelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace Help {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("Help", text);
}
} // namespace

QString ManualPath()
{
    return DataPaths::ManualFile();
}

QUrl ManualSection(const QString &anchor)
{
    QUrl url = QUrl::fromLocalFile(ManualPath());
    // An empty but non-null fragment would leave a bare # at the end of the URL.
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

void ShowManual(QWidget *parent, const QUrl &page)
{
    const QString path = page.toLocalFile();
    // toLocalFile leaves the section out, so the file alone is looked for; a URL that is not local
    // gives an empty path and ends in this warning too.
    if (!QFileInfo(path).isFile()) {
        Dialogs::instance().warning(
            parent, tr("The manual is not installed. Overprint looks for it at\n\n%1\n\nInstall "
                       "Overprint again to get it back.")
                        .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Many desktops have a browser for HTML files; a bare one may have none, and then the
    // manual shows in our own window rather than not at all.
    const QPointer<QWidget> owner(parent);
    // If parent is gone by the time this runs, owner reads as null and showPage uses its ownerless
    // viewer.
    const auto showHere = [owner, page](const QString &) { HelpViewer::showPage(owner, page); };
    if (!Dialogs::instance().openExternal(page, showHere))
        showHere(QString());
}

void OpenWebAddress(QWidget *parent, const QUrl &address)
{
    const QPointer<QWidget> owner(parent);
    const auto tell = [owner, address](const QString &reason) {
        QString text = tr("No web browser could be opened for this address:\n\n%1\n\nYou can copy "
                          "it into a browser yourself.")
                           .arg(address.toString());
        if (!reason.isEmpty())
            text += QStringLiteral("\n\n") + tr("The desktop said: %1").arg(reason);
        Dialogs::instance().warning(owner, text);
    };
    if (!Dialogs::instance().openExternal(address, tell))
        tell(QString());
}

void Open(QWidget *parent, const QUrl &url)
{
    // Only the file scheme counts as local: a URL without a scheme goes to the browser.
    if (url.isLocalFile())
        ShowManual(parent, url);
    else
        OpenWebAddress(parent, url);
}

void ShowHelpContents(QWidget *parent)
{
    ShowManual(parent, ManualSection(QString()));
}

void OpenWebSite(QWidget *parent)
{
    OpenWebAddress(parent, QUrl(QString::fromLatin1(WebSiteAddress)));
}

} // namespace Help
