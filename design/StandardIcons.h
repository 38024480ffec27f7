#pragma once

#include <QIcon>
#include <QStyle>

// The style's standard icons that the window shows or asks for while it starts (the menu bar's
// and tool bars' extension buttons, the fallbacks of the navigation, the panels and the status
// bar), drawn in code. Qt's own are PNG files, and the first PNG read makes the window's thread
// wait until every image-format plugin is loaded.
namespace StandardIcons {

// The drawn icon for `which` as shown in `direction`, or a null icon for one not drawn here.
QIcon Drawn(QStyle::StandardPixmap which, Qt::LayoutDirection direction = Qt::LeftToRight);

// Every icon Drawn gives.
QList<QStyle::StandardPixmap> All();

} // namespace StandardIcons
