#pragma once

// Templates on A4 whose scans tell them apart, for the tests of what the preview does with the
// scan of the document shown.

#include "FieldStore.h"
#include "PictureFormat.h"
#include "TemplateStore.h"
#include "WindowFixture.h"

#include <QGraphicsView>
#include <QPainter>
#include <algorithm>

// A4 at 150 dpi: big enough that 400 % shows it larger than its own pixels.
const QSize ScanSize(1240, 1754);

// A scan told apart from the others by its shade and where its black box sits.
inline QImage formScan(int shade, bool grey = false)
{
    QImage image(ScanSize, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    image.fill(QColor(shade, shade, grey ? shade : 250));
    QPainter p(&image);
    p.fillRect(QRect(60 + shade, 80, 400, 300), Qt::black);
    for (int y = 500; y < ScanSize.height(); y += 90)
        p.fillRect(QRect(40, y, ScanSize.width() - 80, 3), Qt::black);
    return image;
}

inline bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// The largest difference of any colour channel between two pictures, over the part both
// cover from their top-left corners (the workspace's panels coming and going may show or hide
// the preview's scroll bars).
inline int largestDifference(const QImage &a, const QImage &b)
{
    const QSize common = a.size().boundedTo(b.size());
    const QImage x = a.copy(QRect(QPoint(0, 0), common)).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.copy(QRect(QPoint(0, 0), common)).convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            largest = std::max({largest, std::abs(qRed(p[col]) - qRed(q[col])),
                                std::abs(qGreen(p[col]) - qGreen(q[col])),
                                std::abs(qBlue(p[col]) - qBlue(q[col]))});
    }
    return largest;
}

// Templates on A4 with these scans and one field each, in the navigation after the sample;
// their rows there.
inline QList<int> addForms(WindowFixture &f, const QList<QImage> &scans)
{
    QList<int> keys;
    for (const QImage &scan : scans) {
        const int key = TemplateStore::CreateBlank(QStringLiteral("Form %1").arg(keys.size()), 0);
        TemplateStore store;
        store.OpenByID(key);
        store.Read();
        store.Close();
        store.Width = 210;
        store.Height = 297;
        store.TemplatePictureFile = QStringLiteral("scan.png");
        store.setTemplatePicture(scan);
        store.Save();
        FieldData field;
        field.FieldID = 1;
        field.FieldName = QStringLiteral("Name");
        field.Left = 20;
        field.Top = 150;
        field.Width = 80;
        field.Height = 10;
        field.DefaultValue = QStringLiteral("Form %1").arg(keys.size());
        field.FontName = QStringLiteral("DejaVu Sans");
        field.FontSize = 14;
        field.ForeColor = QStringLiteral("#000000");
        FieldStore::ReplaceTemplateFields(App::Connection(), key, {field});
        keys << key;
    }
    f.window->RefreshNavigation();
    QList<int> rows;
    for (int key : keys)
        for (int row = 0; row < f.templates()->count(); ++row)
            if (NavGroup::tagOf(f.templates()->item(row)) == key)
                rows << row;
    return rows;
}

inline QImage paintedPreview(MainWindow &w)
{
    return w.preview()->view()->viewport()->grab().toImage();
}

// Whether the preview shows scan: its own pixels where it keeps them, else its copy at the size
// shown, made from scan as the window makes it.
inline bool showsScan(MainWindow &w, const QImage &scan)
{
    const QImage full = w.preview()->picture();
    if (!full.isNull())
        return samePixels(full, scan);
    const QImage copy = w.preview()->shownPicture();
    return !copy.isNull() &&
           copy == PictureFormat::ShownCopy(scan, copy.size(), copy.devicePixelRatio());
}
