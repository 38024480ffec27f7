#pragma once

#include <QApplication>
#include <QIcon>
#include <QStyle>

// The icons of the window: the desktop theme's where it has one, the style's otherwise.
namespace ShellIcons {

inline QIcon Theme(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), qApp->style()->standardIcon(fallback));
}

inline QIcon Template()
{
    return Theme("x-office-document", QStyle::SP_FileIcon);
}

inline QIcon WordList()
{
    return Theme("view-list-details", QStyle::SP_FileDialogDetailedView);
}

} // namespace ShellIcons
