#include "PdfPage.h"

#include "PaperSizes.h"
#include "PictureFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <poppler-qt6.h>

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
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) {
        error_ = tr("The file could not be opened as a PDF document.");
        return;
    }
    if (document->isLocked()) {
        error_ = tr("The PDF document is protected by a password.");
        return;
    }
    if (document->numPages() < 1) {
        error_ = tr("The PDF document has no pages.");
        return;
    }
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    document->setPaperColor(Qt::white);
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
    return document_ ? document_->numPages() : 0;
}

QSizeF PdfPage::pageSizeMM(int index) const
{
    if (!document_ || index < 0 || index >= pageCount())
        return QSizeF();
    const std::unique_ptr<Poppler::Page> page = document_->page(index);
    if (!page)
        return QSizeF();
    const QSizeF points = page->pageSizeF();
    return PaperSizes::Snapped(QSizeF(points.width() * 25.4 / 72, points.height() * 25.4 / 72));
}

QImage PdfPage::render(int index) const
{
    const QSizeF mm = pageSizeMM(index);
    if (mm.isEmpty())
        return QImage();
    const double inches = mm.width() / 25.4 * mm.height() / 25.4;
    const double dpi = std::min(Dpi, std::sqrt(kMaxPixels / inches));
    const std::unique_ptr<Poppler::Page> page = document_->page(index);
    const QImage rendered = page ? page->renderToImage(dpi, dpi) : QImage();
    if (rendered.isNull())
        return QImage();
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
