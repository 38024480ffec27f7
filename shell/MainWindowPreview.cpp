// The preview: the page of the open template with the texts of the open panel on it.

#include "MainWindow.h"

#include "App.h"
#include "FieldPlacement.h"
#include "PreviewCanvas.h"
#include "PrintableArea.h"
#include "TemplateStore.h"
#include "ZoomControl.h"
#include "ucDocument.h"
#include "ucField.h"

#include <QAction>
#include <QDockWidget>
#include <QGraphicsView>
#include <QPrinterInfo>

namespace {

// Drag results go to the editors as decimal numbers of at most 15 significant digits.
double fifteenDigits(double value)
{
    return QString::number(value, 'g', 15).toDouble();
}

} // namespace

void MainWindow::forgetPicture(int templateID)
{
    pictures_.Forget(templateID);
}

void MainWindow::letGoOfPictureFor(int templateID)
{
    // The scan shown now becomes the memory the next one is decoded into, so nothing may hold
    // it any more: the preview paints its shown-size copy until the new one is there.
    if (pictures_.Holds(templateID))
        return;
    cvPreview->letGoOfPicture();
    placement_->forgetScan();
}

PictureCache::View MainWindow::previewView() const
{
    return PictureCache::View{cvPreview->zoom(),
                              cvPreview->view()->viewport()->devicePixelRatioF()};
}

void MainWindow::prefetchPicture(int templateID)
{
    letGoOfPictureFor(templateID);
    pictures_.Prefetch(templateID, WorkerConnection::Like(App::Connection()), previewView());
}

void MainWindow::dropFullPicture(int templateID)
{
    // Both let go of it, or neither: the preview's copy stands for the cached picture, which
    // is to hold the last reference, so that its pages go off the window's thread.
    if (!pictures_.CanDrop(templateID) || !cvPreview->dropFullPicture())
        return;
    placement_->forgetScan();
    pictures_.DropPicture(templateID);
}

void MainWindow::onPreviewPictureWanted()
{
    if (!pictures_.IsDropped(currentTemplateID) || !cvPreview->showsPictureCopyOnly())
        return;
    // Decoded on a worker while the preview stretches its copy; the window's thread only
    // takes the result.
    pictures_.Redecode(WorkerConnection::Like(App::Connection()), previewView(), [this] {
        QMetaObject::invokeMethod(this, &MainWindow::takeRedecodedPicture, Qt::QueuedConnection);
    });
}

void MainWindow::takeRedecodedPicture()
{
    // Taken already (an Apply or a switch came first), or not finished.
    if (!pictures_.IsRedecoding() || pictures_.IsDecoding())
        return;
    const int templateID = pictures_.CachedID();
    pictures_.TakePrefetched();
    if (pictures_.IsDropped(templateID)) {
        setStatusText(tr("The scan of this template could not be read again, so the preview "
                         "cannot show it sharper at this zoom."));
        return;
    }
    if (templateID != currentTemplateID || !cvPreview->showsPictureCopyOnly()) {
        pictures_.DropPicture(templateID);
        return;
    }
    if (!pictures_.RedecodedAnother())
        cvPreview->restoreFullPicture(pictures_.CachedPicture(), pictures_.TakeShownCopy());
    // A scan put on the template elsewhere since the page was drawn: the page is drawn again
    // with it, rather than the old scan's copy kept beside it (or, of another size, instead).
    if (!cvPreview->showsPictureCopyOnly())
        return;
    if (documentPanel())
        DrawDocumentPreview(templateID);
    else
        pictures_.DropPicture(templateID);
}

QImage MainWindow::pictureFor(TemplateStore &store)
{
    const QImage picture = pictures_.PictureFor(store);
    if (pictures_.IsUnreadable())
        setStatusText(tr("The scan of this template could not be read; the preview shows the "
                         "texts on an empty page."));
    return picture;
}

void MainWindow::composePreview(int templateID, bool design)
{
    TemplateStore store;
    store.OpenByID(templateID);
    if (store.Read()) {
        const QSizeF page(store.Width / App::MMperPixel, store.Height / App::MMperPixel);
        // The texts first: a picture still decoding has that much longer to finish.
        Drawing texts;
        if (design) {
            if (ucField *fields = fieldPanel())
                texts = fields->DoDrawField();
        } else if (ucDocument *document = documentPanel()) {
            texts = document->DoDrawField(0, 0);
        }
        if (!design && pictures_.IsDropped(templateID) && cvPreview->showsPictureCopyOnly() &&
            cvPreview->pageSize() == page) {
            // An Apply: the picture shown stays, as it is.
            cvPreview->setTexts(texts);
        } else {
            letGoOfPictureFor(templateID);
            {
                const QImage picture = pictureFor(store);
                cvPreview->setPage(page, picture, texts, pictures_.TakeShownCopy());
            }
            // The designer's box finder reads the scan's own pixels, so the design keeps them.
            if (!design)
                dropFullPicture(templateID);
        }
        placement_->showFields(design);
        updatePrintableArea();
        panPreview->show();
        zoom_->setEnabled(true);
    } else if (ucDocument *document = design ? nullptr : documentPanel()) {
        // Deleted elsewhere (another workstation, the designer in another window) while its
        // document is open here: the values typed stay, and go on the page as it is shown.
        cvPreview->setTexts(document->DoDrawField(0, 0));
        setStatusText(tr("The template “%1” was deleted elsewhere. Your values are kept: Print "
                         "and Export values still work.")
                          .arg(documentTemplateName()));
    }
    store.Close();
}

void MainWindow::DrawDocumentPreview(int templateID)
{
    composePreview(templateID, false);
}

void MainWindow::DrawDesignPreview(int templateID)
{
    composePreview(templateID, true);
}

void MainWindow::updateDragSelection()
{
    cvPreview->setDragSelectionEnabled(activeWindow == ActiveWindow::Template &&
                                       dgMain->currentIndex() == 1);
}

void MainWindow::onDragFinished(const QRectF &r)
{
    ucField *fields = fieldPanel();
    if (!fields || dgMain->currentIndex() != 1)
        return;
    fields->setPlacement(
        fifteenDigits(r.left() * App::MMperPixel), fifteenDigits(r.top() * App::MMperPixel),
        fifteenDigits(r.width() * App::MMperPixel), fifteenDigits(r.height() * App::MMperPixel));
}

void MainWindow::ShowPrintableArea()
{
    updatePrintableArea();
}

QSizeF MainWindow::templatePaper(int templateID)
{
    TemplateStore store;
    store.OpenByID(templateID);
    QSizeF paper;
    if (store.Read())
        paper = QSizeF(store.Width, store.Height);
    store.Close();
    return paper;
}

void MainWindow::updatePrintableArea()
{
    QAction *shown = action(QStringLiteral("bViewPrintableArea"));
    if (!shown || !shown->isChecked() || currentTemplateID <= 0) {
        cvPreview->setUnprintableMargins(QMarginsF());
        return;
    }
    const QSizeF paper = templatePaper(currentTemplateID);
    QMarginsF mm =
        PrintableArea::UnprintableOnPaperMM(PrintableArea::LayoutFor(QString(), paper), paper);
    if (QPrinterInfo::defaultPrinter().isNull()) {
        // Without a printer to ask, the margin most office printers keep gives the idea.
        mm = QMarginsF(5, 5, 5, 5);
        setStatusText(tr("No printer is set up, so the shaded edges show a typical margin of "
                         "5 mm."));
    }
    cvPreview->setUnprintableMargins(mm / App::MMperPixel);
}
