#include "PictureResolution.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace {

// Beyond these a stated resolution is a placeholder or a mistake, not a scan's.
constexpr double kMinDpi = 50.0;
constexpr double kMaxDpi = 4800.0;

std::optional<QPointF> usable(double x, double y)
{
    if (!(x >= kMinDpi && x <= kMaxDpi && y >= kMinDpi && y <= kMaxDpi))
        return std::nullopt;
    return QPointF(x, y);
}

class Reader
{
public:
    Reader(const QByteArray &data, bool bigEndian) : data_(data), big_(bigEndian) {}
    bool has(qint64 offset, qint64 size) const
    {
        return offset >= 0 && size >= 0 && offset + size <= data_.size();
    }
    quint16 u16(qint64 offset) const
    {
        const auto *p = reinterpret_cast<const uchar *>(data_.constData() + offset);
        return big_ ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    quint32 u32(qint64 offset) const
    {
        const auto *p = reinterpret_cast<const uchar *>(data_.constData() + offset);
        return big_ ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }

private:
    const QByteArray &data_;
    bool big_;
};

// The first directory of a TIFF structure (a TIFF file, or the Exif block of a JPEG):
// XResolution, YResolution and ResolutionUnit.
std::optional<QPointF> fromTiff(const QByteArray &tiff)
{
    if (tiff.size() < 8)
        return std::nullopt;
    bool big;
    if (tiff.startsWith(QByteArray("II*\0", 4)))
        big = false;
    else if (tiff.startsWith(QByteArray("MM\0*", 4)))
        big = true;
    else
        return std::nullopt;
    const Reader r(tiff, big);
    const qint64 ifd = r.u32(4);
    if (!r.has(ifd, 2))
        return std::nullopt;
    const int entries = r.u16(ifd);
    double x = 0, y = 0;
    int unit = 2; // inches unless the file says otherwise
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = ifd + 2 + qint64(i) * 12;
        if (!r.has(entry, 12))
            break;
        const quint16 tag = r.u16(entry);
        const quint16 type = r.u16(entry + 2);
        if ((tag == 0x011A || tag == 0x011B) && type == 5) { // RATIONAL
            const qint64 at = r.u32(entry + 8);
            if (!r.has(at, 8) || r.u32(at + 4) == 0)
                continue;
            const double value = double(r.u32(at)) / r.u32(at + 4);
            (tag == 0x011A ? x : y) = value;
        } else if (tag == 0x0128 && type == 3) { // SHORT
            unit = r.u16(entry + 8);
        }
    }
    if (unit == 3) {
        x *= 2.54;
        y *= 2.54;
    } else if (unit != 2) {
        return std::nullopt; // no unit: only an aspect ratio
    }
    return usable(x, y);
}

std::optional<QPointF> fromPng(const QByteArray &png)
{
    const Reader r(png, true);
    qint64 at = 8;
    while (r.has(at, 8)) {
        const qint64 length = r.u32(at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "pHYs" && length == 9 && r.has(at + 8, 9)) {
            if (quint8(png.at(at + 16)) != 1) // not per metre: only an aspect ratio
                return std::nullopt;
            return usable(r.u32(at + 8) * 0.0254, r.u32(at + 12) * 0.0254);
        }
        at += 12 + length;
    }
    return std::nullopt;
}

std::optional<QPointF> fromJpeg(const QByteArray &jpeg)
{
    const Reader r(jpeg, true);
    std::optional<QPointF> exif;
    qint64 at = 2;
    while (r.has(at, 4) && quint8(jpeg.at(at)) == 0xFF) {
        const quint8 marker = quint8(jpeg.at(at + 1));
        if (marker == 0xDA || marker == 0xD9) // the pixels begin
            break;
        const qint64 length = r.u16(at + 2);
        const qint64 body = at + 4;
        if (length < 2 || !r.has(at + 2, length))
            break;
        if (marker == 0xE0 && length >= 14 && jpeg.mid(body, 5) == QByteArray("JFIF\0", 5)) {
            const int units = quint8(jpeg.at(body + 7));
            const double x = r.u16(body + 8);
            const double y = r.u16(body + 10);
            if (units == 1)
                return usable(x, y);
            if (units == 2)
                return usable(x * 2.54, y * 2.54);
        } else if (marker == 0xE1 && length >= 16 &&
                   jpeg.mid(body, 6) == QByteArray("Exif\0\0", 6)) {
            exif = fromTiff(jpeg.mid(body + 6, length - 8));
        }
        at += 2 + length;
    }
    return exif;
}

} // namespace

std::optional<QPointF> PictureResolution::FromBytes(const QByteArray &head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return fromPng(head);
    if (head.startsWith("\xFF\xD8"))
        return fromJpeg(head);
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return fromTiff(head);
    return std::nullopt;
}

std::optional<QPointF> PictureResolution::FromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.peek(16);
    if (head.startsWith("\x89PNG") || head.startsWith("\xFF\xD8"))
        return FromBytes(file.read(1 << 20)); // headers come before the pixels
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4))) {
        // A TIFF's directory may follow its pixels, so the whole file is looked at; the
        // picture itself is read from it anyway.
        return FromBytes(file.readAll());
    }
    // Formats without a header of their own here: what Qt's reader found, unless it is only
    // the resolution Qt gives every picture that states none.
    QImageReader reader(&file);
    const QImage image = reader.read();
    if (image.isNull() ||
        (image.dotsPerMeterX() == QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX() &&
         image.dotsPerMeterY() == QImage(1, 1, QImage::Format_RGB32).dotsPerMeterY()))
        return std::nullopt;
    return usable(image.dotsPerMeterX() * 0.0254, image.dotsPerMeterY() * 0.0254);
}

QSizeF PictureResolution::SizeMM(const QSize &pixels, const QPointF &dpi)
{
    return QSizeF(pixels.width() / dpi.x() * 25.4, pixels.height() / dpi.y() * 25.4);
}
