#pragma once

// The document the workspace benchmarks open: an A4 template whose picture is a 300-dpi scan
// and whose 100 fields carry typical values, a few of them wrapped or with date placeholders.

#include "FieldData.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace BenchForm {

// A blank form as a scanner delivers it: boxes and captions on white with the grain of the
// scan, which is what makes such pictures large and slow to decode. Scans with different seeds
// differ in every pixel.
inline QImage scan(quint32 seed, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 4));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(40);
        p.setFont(font);
        const int rows = qMin(25, (size.height() - 300) / 125);
        for (int row = 0; row < rows; ++row) {
            p.drawRect(150, 200 + row * 125, size.width() - 300, 100);
            p.drawText(170, 240 + row * 125, QStringLiteral("Box %1").arg(row + 1));
        }
    }
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(12));
            const quint32 c = line[x];
            line[x] = qRgb(qMax(0, qRed(c) - grain), qMax(0, qGreen(c) - grain),
                           qMax(0, qBlue(c) - grain));
        }
    }
    return image;
}

// Paper sizes at 300 dpi.
inline QSize a5Pixels()
{
    return {1748, 2480};
}
inline QSize a4Pixels()
{
    return {2480, 3508};
}
inline QSize a3Pixels()
{
    return {3508, 4961};
}

// An A4 form at 300 dpi, 2480 x 3508 pixels.
inline QImage a4Scan(quint32 seed)
{
    return scan(seed, a4Pixels());
}

inline FieldDataList hundredFields()
{
    FieldDataList fields;
    for (int i = 0; i < 100; ++i) {
        FieldData f;
        f.FieldID = i + 1;
        f.FieldName = QStringLiteral("Field %1").arg(i + 1);
        f.Left = 10 + (i % 2) * 100;
        f.Top = 10 + (i / 2) * 5.5;
        f.Width = 90;
        f.Height = 5;
        f.FontName = i % 3 ? QStringLiteral("Liberation Sans") : QStringLiteral("DejaVu Serif");
        f.FontSize = 11 + i % 4;
        f.FontBold = i % 7 == 0;
        f.ForeColor = QStringLiteral("#FF1A1A1A");
        if (i % 10 == 0) {
            f.WordWrap = true;
            f.DefaultValue = QStringLiteral("Please deliver to the rear entrance between nine "
                                            "and five and ring twice for the porter");
        } else if (i % 10 == 5) {
            f.DefaultValue = QStringLiteral("{dd}.{mm}.{yyyy} {hh}:{nn}");
        } else {
            f.DefaultValue = QStringLiteral("Value %1 / DN-%2").arg(i + 1).arg(1000 + i);
        }
        fields << f;
    }
    return fields;
}

} // namespace BenchForm
