#pragma once

#include <QByteArray>
#include <QImage>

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
    // Whether PNG bytes already hold a grey or 1-bit picture, read from the header alone.
    static bool IsGreyPng(const QByteArray &png);
};
