#pragma once

#include <QList>
#include <QRect>

class QMainWindow;

// Where the main window opens: as it was closed, when that still fits the screens there are
// now, else moved and shrunk onto one; at the first start no larger than the screen.
namespace WindowPlacement {

// The rectangle wanted, unchanged when one of the available screen areas holds it whole;
// otherwise shrunk to the screen it overlaps most (the first when none) and moved inside it.
QRect FitToScreens(const QRect &wanted, const QList<QRect> &available);

// Restores the window's geometry and its docks from the settings file, fitted to the screens.
// False when there was no dock state to restore (the first start): the docks keep the sizes
// the window gave them.
bool Restore(QMainWindow &window, const QSize &preferred);
// Keeps the window's geometry and its docks in the settings file for the next start.
void Save(const QMainWindow &window);

} // namespace WindowPlacement
