#pragma once

#include <QByteArray>
#include <QImage>

// Writes the template store's pictures as PNG files that PngDecoder takes apart on several
// cores (see PngSegments.h) and that every other reader reads as the usual PNG: 8-bit grey,
// RGB or RGBA, the resolution in a pHYs chunk as Qt's writer puts it, rows filtered as libpng
// chooses and deflated at zlib's default level. The segments are deflated in parallel too.
class PngEncoder
{
public:
    // The PNG bytes of image, or empty when it is not a picture this writes the way Qt's writer
    // would: only Format_Grayscale8, Format_RGB32 and Format_ARGB32 without a colour space,
    // texts or an offset are written here; everything else is Qt's writer's. rowsPerSegment 0
    // chooses segments of about a quarter of a megabyte of rows.
    static QByteArray Encode(const QImage &image, int rowsPerSegment = 0);
};
