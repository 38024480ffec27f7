#include "Help.h"

#include "Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Help {

QString ManualPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/overprint/help/index.html"));
}

QUrl ManualSection(const QString &anchor)
{
    QUrl url = QUrl::fromLocalFile(ManualPath());
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

void ShowHelpContents()
{
    // Without a manual the desktop would only answer with its own error about a missing file.
    if (!QFileInfo::exists(ManualPath()))
        return;
    Dialogs::instance().openExternal(ManualSection(QString()));
}

void OpenWebSite()
{
    Dialogs::instance().openExternal(QUrl(QString::fromLatin1(WebSiteAddress)));
}

} // namespace Help
