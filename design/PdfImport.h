#pragma once

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

// What the PDF import module (design/pdfimport, the only code that sees poppler) offers: an
// opened PDF file's pages, their sizes and a page rendered on white. PdfPage makes a form's
// picture of it.
class PdfSource
{
public:
    virtual ~PdfSource() = default;
    virtual int pageCount() const = 0;
    // The page's size in points as it is shown (turned pages turned); empty for no such page.
    virtual QSizeF pageSizePoints(int index) const = 0;
    // The page rendered at dpi on white, anti-aliased; null on failure. What the reader found
    // damaged on the way (a page whose parts it could not read renders without them) goes to
    // problems, in its own words.
    virtual QImage render(int index, double dpi, QStringList *problems) const = 0;
};

class PdfImport
{
public:
    enum class Failure { None, Unreadable, Locked };

    virtual ~PdfImport() = default;
    // The opened file, or null and failure says why.
    virtual std::unique_ptr<PdfSource> open(const QString &path, Failure *failure) const = 0;
};

#define OVERPRINT_PDF_IMPORT_IID "org.example.overprint.PdfImport/2"
Q_DECLARE_INTERFACE(PdfImport, OVERPRINT_PDF_IMPORT_IID)
