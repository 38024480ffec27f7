#pragma once

#include <QColor>
#include <QIcon>
#include <functional>

class QPainter;

// The drawing shared by the command icons and the style's standard icons drawn in code.
namespace DrawnIcon {

// Draws on a 16 x 16 grid, whatever the size of the picture.
using Paint = std::function<void(QPainter &)>;

// An icon whose pictures are drawn by paint when each size is first asked for (see
// CommandIcons.cpp): no picture file is read, so no image-format plugin is needed.
QIcon drawn(Paint paint);

inline const QColor edge{0x2b, 0x3a, 0x55};
inline const QColor blue{0x1a, 0x5f, 0xb4};

// A white page with a folded upper right corner.
void page(QPainter &painter);
// A blue disc with a white "i".
void infoDisc(QPainter &painter);

} // namespace DrawnIcon
