#pragma once

#include <QPixmap>

// The start-up picture: a blank form with a few texts landing in its boxes, the program's
// name and version. Drawn in code so that it always matches the version being run.
QPixmap SplashPicture();
