#pragma once

#include <QIcon>
#include <QStyle>

// The icons of the window: the desktop theme's where it has one, the style's otherwise.
namespace ShellIcons {

// Made once per name, fallback, theme and style and shared after that: asking the theme and
// decoding the style's fallback again for every list entry and tab was most of a start-up with
// a long template list.
QIcon Theme(const char *name, QStyle::StandardPixmap fallback);

inline QIcon Template()
{
    return Theme("x-office-document", QStyle::SP_FileIcon);
}

inline QIcon WordList()
{
    return Theme("view-list-details", QStyle::SP_FileDialogDetailedView);
}

} // namespace ShellIcons
