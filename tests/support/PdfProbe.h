#pragma once

// What a printed PDF holds, read back with poppler-utils as real processes: the words and where
// they stand, the pages, the pictures, and where a calibration crosshair really is.

#include "CalibrationSheet.h"
#include "TestForms.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtGlobal>

#include <algorithm>

namespace PdfProbe {

constexpr double PointInMM = 25.4 / 72.0;

using TestForms::runTool;

struct PdfWord
{
    QString text;
    double left, top; // millimetres from the page's top-left corner
};

// The words pdftotext finds on page (1-based; 0: every page), in reading order.
inline QList<PdfWord> wordsOf(const QString &pdf, int page = 0)
{
    QStringList arguments{QStringLiteral("-bbox")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    QList<PdfWord> words;
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), arguments << pdf << "-"));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"word")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        PdfWord word;
        word.left = a.value(QLatin1String("xMin")).toDouble() * PointInMM;
        word.top = a.value(QLatin1String("yMin")).toDouble() * PointInMM;
        word.text = xml.readElementText();
        words << word;
    }
    return words;
}

inline QStringList textsOf(const QList<PdfWord> &words)
{
    QStringList texts;
    for (const PdfWord &w : words)
        texts << w.text;
    return texts;
}

// A line of pdfinfo's report ("Pages", "Page size"), without its name; empty when missing.
inline QString infoOf(const QString &pdf, const QString &name)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(u'\n')) {
        if (line.startsWith(name + u':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return QString();
}

inline int pageCount(const QString &pdf)
{
    const QString pages = infoOf(pdf, QStringLiteral("Pages"));
    return pages.isEmpty() ? -1 : pages.toInt();
}

// The first page's size in millimetres, as the PDF states it ("595 x 842 pts (A4)").
inline QSizeF pageSizeMM(const QString &pdf)
{
    const QStringList parts = infoOf(pdf, QStringLiteral("Page size")).split(u' ');
    if (parts.size() < 3)
        return QSizeF();
    return QSizeF(parts.at(0).toDouble(), parts.at(2).toDouble()) * PointInMM;
}

// The pictures of a PDF as pdfimages lists them: one line each below the two header lines.
inline QStringList imagesOf(const QString &pdf)
{
    QStringList lines =
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return lines.mid(2);
}

// The darkest grey of the pictures in pdf (255 when there are none).
inline int darkestPictureGrey(const QString &pdf)
{
    QTemporaryDir dir;
    runTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, dir.filePath("img")});
    int darkest = 255;
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("*.png")})) {
        const QImage image = QImage(dir.filePath(name)).convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = qMin(darkest, int(image.constScanLine(y)[x]));
    }
    return darkest;
}

// Where the crosshair near expectedMM really is on the first page of pdf (millimetres from the
// paper's corner): rendered at 1200 dpi around it, each arm's middle taken from the darkness
// across the arm, on stretches of the arm that carry no ticks or labels.
inline QPointF crosshairAt(const QString &pdf, const QPointF &expectedMM)
{
    constexpr double dpi = 1200;
    constexpr double pixelsPerMM = dpi / 25.4;
    const double half = CalibrationSheet::ArmMM + 1;
    const QPoint origin(qRound((expectedMM.x() - half) * pixelsPerMM),
                        qRound((expectedMM.y() - half) * pixelsPerMM));
    const int side = qRound(2 * half * pixelsPerMM);
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("crop"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                   QStringLiteral("-singlefile"), QStringLiteral("-x"), QString::number(origin.x()),
                   QStringLiteral("-y"), QString::number(origin.y()), QStringLiteral("-W"),
                   QString::number(side), QStringLiteral("-H"), QString::number(side), pdf,
                   prefix});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QPointF(qQNaN(), qQNaN());
    const QImage image =
        QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull())
        return QPointF(qQNaN(), qQNaN());
    const auto dark = [&](int x, int y) { return 255 - image.constScanLine(y)[x]; };
    // The arms are by far the longest lines: the darkest column and row.
    QList<double> columns(image.width()), rows(image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            columns[x] += dark(x, y);
            rows[y] += dark(x, y);
        }
    const int coarseX = int(std::max_element(columns.begin(), columns.end()) - columns.begin());
    const int coarseY = int(std::max_element(rows.begin(), rows.end()) - rows.begin());
    const int near = qRound(1.0 * pixelsPerMM);
    const int from = qRound((CalibrationSheet::ScaleMM + 1.5) * pixelsPerMM);
    const int to = qRound((CalibrationSheet::ArmMM - 0.5) * pixelsPerMM);
    double sumX = 0, weightX = 0, sumY = 0, weightY = 0;
    for (int d = from; d <= to; ++d) {
        for (int sign : {-1, 1}) {
            const int y = coarseY + sign * d, x = coarseX + sign * d;
            for (int i = -near; i <= near; ++i) {
                if (y >= 0 && y < image.height() && coarseX + i >= 0 &&
                    coarseX + i < image.width()) {
                    const double w = dark(coarseX + i, y);
                    sumX += w * (coarseX + i + 0.5);
                    weightX += w;
                }
                if (x >= 0 && x < image.width() && coarseY + i >= 0 &&
                    coarseY + i < image.height()) {
                    const double w = dark(x, coarseY + i);
                    sumY += w * (coarseY + i + 0.5);
                    weightY += w;
                }
            }
        }
    }
    if (weightX == 0 || weightY == 0)
        return QPointF(qQNaN(), qQNaN());
    return QPointF((origin.x() + sumX / weightX) / pixelsPerMM,
                   (origin.y() + sumY / weightY) / pixelsPerMM);
}

// Empty when the calibration sheet's bottom-right crosshair in pdf lies an inset from the far
// corner of the page it is on (the sheet was laid out for that paper), else where it is.
inline QString farCrosshairMisplaced(const QString &pdf)
{
    const QSizeF paper = pageSizeMM(pdf);
    const double inset = CalibrationSheet::InsetMM;
    const QPointF expected(paper.width() - inset, paper.height() - inset);
    const QPointF found = crosshairAt(pdf, expected);
    if ((found - expected).manhattanLength() < 0.1)
        return QString();
    return QStringLiteral("the far crosshair is at %1, %2 mm on %3 x %4 mm paper")
        .arg(found.x())
        .arg(found.y())
        .arg(paper.width())
        .arg(paper.height());
}

} // namespace PdfProbe
