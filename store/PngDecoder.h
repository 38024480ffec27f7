#pragma once

#include <QByteArray>
#include <QImage>

// A decoder for the PNG pictures templates hold almost always: 8-bit grey, RGB or RGBA, not
// interlaced, with no chunks beyond the header, the resolution, the image data and the end.
// That is what the template store writes itself. Qt's reader spends most of an open on a scan
// in zlib's inflate and libpng's row handling; here the image data is inflated in one call
// (libdeflate) into a buffer of the size the header promises, and the rows are unfiltered
// straight into the image's memory.
//
// Anything else (a palette, 16 bits, interlacing, transparency, colour profiles, texts, a chunk
// out of order, a bad checksum, data that does not decode) is left to Qt's reader, so that such
// files give exactly what they gave before.
class PngDecoder
{
public:
    // Decodes png into into, reusing its memory when it already has the size and format the
    // picture needs (Qt's reader does the same), and returns true. Returns false when the bytes
    // are not a picture it decodes or are damaged; into then holds no useful pixels, but Qt's
    // reader can still be given it. inSegments, when given, says whether the picture was
    // decoded through its list of segments on several cores (PngSegments.h) rather than as one
    // stream.
    static bool Decode(const QByteArray &png, QImage &into, bool *inSegments = nullptr);
};
