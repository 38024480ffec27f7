#pragma once

#include <QByteArray>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

class QImage;

// The resolution a picture file states for itself (PNG pHYs, JPEG JFIF or Exif, TIFF), so that
// a scan's paper size need not be typed. Qt's readers give every picture a resolution, made up
// where the file has none; this reads what the file really says.
class PictureResolution
{
public:
    // Dots per inch across and down, when the file states a usable one.
    static std::optional<QPointF> FromFile(const QString &path);
    // The same from the file's first bytes (the header, up to the pixel data).
    static std::optional<QPointF> FromBytes(const QByteArray &head);
    // Millimetres covered by pixels at that resolution.
    static QSizeF SizeMM(const QSize &pixels, const QPointF &dpi);
};
