// The PDF import module: PDF files read and rendered by poppler, loaded only when a user
// first picks a PDF as a form's picture.

#include "PdfImport.h"

#include <QRegularExpression>
#include <QtPlugin>
#include <poppler-qt6.h>

namespace {

// Poppler reports what it finds damaged through one function for the whole process, as text;
// a render collects what is reported while it runs. Pages are rendered on one thread at a time.
QStringList *collecting = nullptr;

void collectProblem(const QString &message, const QVariant &)
{
    if (!collecting)
        return;
    QString text = message.trimmed();
    // Poppler ends some messages with an escaped line feed and begins them all with "Error: ",
    // or "Error (offset): " where it knows the place in the file.
    static const QRegularExpression prefix(QStringLiteral("^Error( \\(\\d+\\))?: "));
    text.remove(QStringLiteral("<0a>"));
    text.remove(prefix);
    if (!text.isEmpty())
        collecting->append(text.trimmed());
}

class PopplerSource : public PdfSource
{
public:
    explicit PopplerSource(std::unique_ptr<Poppler::Document> document)
        : document_(std::move(document))
    {
    }

    int pageCount() const override { return document_->numPages(); }

    QSizeF pageSizePoints(int index) const override
    {
        if (index < 0 || index >= pageCount())
            return QSizeF();
        const std::unique_ptr<Poppler::Page> page = document_->page(index);
        return page ? page->pageSizeF() : QSizeF();
    }

    QImage render(int index, double dpi, QStringList *problems) const override
    {
        if (index < 0 || index >= pageCount())
            return QImage();
        collecting = problems;
        const std::unique_ptr<Poppler::Page> page = document_->page(index);
        const QImage image = page ? page->renderToImage(dpi, dpi) : QImage();
        collecting = nullptr;
        return image;
    }

private:
    std::unique_ptr<Poppler::Document> document_;
};

} // namespace

class PopplerImport : public QObject, public PdfImport
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OVERPRINT_PDF_IMPORT_IID)
    Q_INTERFACES(PdfImport)

public:
    std::unique_ptr<PdfSource> open(const QString &path, Failure *failure) const override
    {
        Poppler::setDebugErrorFunction(collectProblem, QVariant());
        std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
        if (!document) {
            *failure = Failure::Unreadable;
            return nullptr;
        }
        if (document->isLocked()) {
            *failure = Failure::Locked;
            return nullptr;
        }
        document->setRenderHint(Poppler::Document::Antialiasing, true);
        document->setRenderHint(Poppler::Document::TextAntialiasing, true);
        document->setPaperColor(Qt::white);
        *failure = Failure::None;
        return std::make_unique<PopplerSource>(std::move(document));
    }
};

#include "PopplerImport.moc"
