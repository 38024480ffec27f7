#include "PdfPage.h"

#include "ModuleLoader.h"
#include "PaperSizes.h"
#include "PdfImport.h"
#include "PictureFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PdfPage", text);
}

// A page larger than this many pixels at Dpi (an A1 poster and up) is rendered at a lower
// resolution instead, so its picture stays within 256 MB.
constexpr double kMaxPixels = 64.0 * 1024 * 1024;

} // namespace

PdfPage::PdfPage(const QString &path)
{
    QString missing;
    const PdfImport *import =
        ModuleLoader::Load<PdfImport>(QStringLiteral("overprint_pdfimport"), &missing);
    if (!import) {
        error_ = tr("PDF files cannot be read here. %1").arg(missing);
        return;
    }
    PdfImport::Failure failure = PdfImport::Failure::None;
    std::unique_ptr<PdfSource> document = import->open(path, &failure);
    if (!document) {
        error_ = failure == PdfImport::Failure::Locked
                     ? tr("The PDF document is protected by a password.")
                     : tr("The file could not be opened as a PDF document.");
        return;
    }
    if (document->pageCount() < 1) {
        error_ = tr("The PDF document has no pages.");
        return;
    }
    document_ = std::move(document);
}

PdfPage::~PdfPage() = default;

bool PdfPage::IsPdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Readers accept the signature anywhere in the first kilobyte.
    return file.read(1024).contains("%PDF-");
}

int PdfPage::pageCount() const
{
    return document_ ? document_->pageCount() : 0;
}

QSizeF PdfPage::pageSizeMM(int index) const
{
    if (!document_ || index < 0 || index >= pageCount())
        return QSizeF();
    const QSizeF points = document_->pageSizePoints(index);
    if (points.isEmpty())
        return QSizeF();
    return PaperSizes::Snapped(QSizeF(points.width() * 25.4 / 72, points.height() * 25.4 / 72));
}

QImage PdfPage::render(int index, QString *problem) const
{
    if (problem)
        problem->clear();
    const QSizeF mm = pageSizeMM(index);
    if (mm.isEmpty())
        return QImage();
    const double inches = mm.width() / 25.4 * mm.height() / 25.4;
    const double dpi = std::min(Dpi, std::sqrt(kMaxPixels / inches));
    QStringList problems;
    const QImage rendered = document_->render(index, dpi, &problems);
    if (rendered.isNull())
        return QImage();
    if (problem) {
        // The same fault is often reported once for each object that needs it.
        problems.removeDuplicates();
        *problem = problems.mid(0, 3).join(QStringLiteral("; "));
    }
    // Whole points make the rendering a pixel short or long of the paper; it is laid on a
    // sheet of the paper's exact size at the top-left corner, where both share their origin.
    const QSize pixels(int(std::lround(mm.width() / 25.4 * dpi)),
                       int(std::lround(mm.height() / 25.4 * dpi)));
    QImage sheet(pixels, QImage::Format_RGB32);
    if (sheet.isNull())
        return QImage();
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.drawImage(QPoint(0, 0), rendered);
    }
    sheet.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    sheet.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return PictureFormat::Storable(sheet);
}
