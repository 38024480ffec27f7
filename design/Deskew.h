#pragma once

#include <QImage>

// Finds how far a scanned form is turned, from its long printed lines, and turns it back.
//
// Angles are in degrees, positive when the content is turned clockwise as seen on screen.
class Deskew
{
public:
    // Turns smaller than this are left alone: over an A4 page they move an edge by less than
    // half a millimetre.
    static constexpr double Threshold = 0.1;
    // The largest turn looked for; a sheet fed worse than this needs scanning again.
    static constexpr double Range = 5.0;

    // The turn of the content, or 0 when the picture has too little printing to tell.
    static double MeasureAngle(const QImage &image);
    // The picture turned back by angle about its centre, of the same size, white where nothing
    // of the picture falls. Grey pictures stay 8-bit grey; others come back as RGB32.
    static QImage Straighten(const QImage &image, double angle);
};
