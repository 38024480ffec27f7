#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

// The form in which a template's picture is kept. A scan of a black-and-white form is grey in
// every pixel even when the scanner delivered it in colour; kept as 8-bit grey it takes a third
// of the bytes in the database and a quarter of the memory once decoded, with the same pixels.
class PictureFormat
{
public:
    // Whether every pixel is opaque and has equal red, green and blue.
    static bool IsAllGrey(const QImage &image);
    // The image to store: an 8-bit grey copy with the same pixel values when it is all grey,
    // the image itself otherwise (colour, transparency, 1-bit and 16-bit grey stay as they are).
    static QImage Storable(const QImage &image);
    // Whether Storable() would give a different image.
    static bool WouldConvert(const QImage &image);
    // An 8-bit grey picture made smaller by averaging the pixels each new pixel covers. Qt's
    // smooth scaling first copies a grey picture into a 32-bit one four times its size, which
    // for an A4 scan costs more than the scaling itself. Null unless picture is
    // Format_Grayscale8 and size is no larger than it.
    static QImage ShrunkGrey(const QImage &picture, const QSize &size);
    // The device pixels a page of pageSize page pixels covers on screen, scaled by zoomX and
    // zoomY and by the screen's device pixel ratio.
    static QSize ShownSize(const QSizeF &pageSize, double zoomX, double zoomY, double ratio);
    // The copy of picture that the preview paints pixel for pixel at size device pixels of
    // that ratio: grey stays grey, anything else becomes premultiplied 32-bit. Null unless
    // size is smaller than the picture both ways; larger, the preview draws from the picture.
    static QImage ShownCopy(const QImage &picture, const QSize &size, double ratio);
    // Whether PNG bytes already hold a grey or 1-bit picture, read from the header alone.
    static bool IsGreyPng(const QByteArray &png);
};
