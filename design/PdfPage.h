#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

class PdfSource;

// A PDF file as a source of a form's picture: its pages, their sizes, and a page rendered at
// the resolution of a scan. The file is read by the PDF import module, loaded with the first
// PDF; when the module is missing the file does not open and error() says so.
class PdfPage
{
public:
    static constexpr double Dpi = 300.0;

    explicit PdfPage(const QString &path);
    ~PdfPage();

    // Whether the file starts like a PDF, whatever its name.
    static bool IsPdf(const QString &path);

    // False when the file could not be opened as a PDF or is locked with a password; error()
    // then says why.
    bool isOpen() const { return document_ != nullptr; }
    QString error() const { return error_; }
    int pageCount() const;
    // The page's size in millimetres as it is shown (turned pages turned), with the rounding of
    // whole points taken off a common paper size.
    QSizeF pageSizeMM(int index) const;
    // The page on white at Dpi (less for pages larger than A1), exactly as many pixels as its size
    // in millimetres gives; all grey pages come back as 8-bit grey. Null on failure. A page the
    // reader found damaged still renders, without what it could not read; problem then holds
    // the reader's words.
    QImage render(int index, QString *problem = nullptr) const;

private:
    std::unique_ptr<PdfSource> document_;
    QString error_;
};
