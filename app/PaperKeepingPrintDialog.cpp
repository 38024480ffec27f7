#include "PaperKeepingPrintDialog.h"

#include "PaperChoice.h"

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Qt's own page settings dialog inside the print dialog, the paper list on it, and the print
// dialog's list of printers.
constexpr char kPageSettingsClass[] = "QPrintPropertiesDialog";
constexpr char kPaperList[] = "pageSizeCombo";
constexpr char kPrinterList[] = "printers";
// Marks on a page settings dialog: its paper was chosen here, and the user confirmed it since.
constexpr char kPaperChosen[] = "overprintPaperChosen";
constexpr char kUserConfirmed[] = "overprintUserConfirmed";

bool isPageSettings(const QObject *object)
{
    return object && qstrcmp(object->metaObject()->className(), kPageSettingsClass) == 0;
}

// Whether object is dialog or belongs to it (as a window of its own, too).
bool isInside(const QObject *object, const QObject *dialog)
{
    for (; object; object = object->parent()) {
        if (object == dialog)
            return true;
    }
    return false;
}

} // namespace

PaperKeepingPrintDialog::PaperKeepingPrintDialog(QPrinter *printer, const QSizeF &paperMM,
                                                 QWidget *parent)
    : QPrintDialog(printer, parent), paperMM(paperMM)
{
    // Qt makes its page settings only when first needed (and again for another printer),
    // somewhere inside this dialog; their first showing, once they are finished, is where
    // their paper is set.
    qApp->installEventFilter(this);
}

QDialog *PaperKeepingPrintDialog::pageSettings() const
{
    const QList<QDialog *> dialogs = findChildren<QDialog *>();
    for (QDialog *dialog : dialogs) {
        if (isPageSettings(dialog))
            return dialog;
    }
    return nullptr;
}

void PaperKeepingPrintDialog::selectWantedPaper(QDialog *settings) const
{
    auto *papers = settings->findChild<QComboBox *>(QLatin1String(kPaperList));
    if (!papers)
        return;
    // The printer chosen in the dialog so far; Qt's printer takes it only on accepting.
    const auto *printers = findChild<QComboBox *>(QLatin1String(kPrinterList));
    const auto paper = PaperChoice::For(
        QPrinterInfo::printerInfo(printers ? printers->currentText() : printer()->printerName()),
        paperMM);
    for (int i = 0; paper && i < papers->count(); ++i) {
        const QVariant data = papers->itemData(i);
        if (data.canConvert<QPageSize>() && data.value<QPageSize>().key() == paper->size.key()) {
            // Through the list, as a click would: the dialog then takes the paper's margins
            // and tells the driver about it.
            papers->setCurrentIndex(i);
            return;
        }
    }
}

bool PaperKeepingPrintDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && isPageSettings(watched) && isInside(watched, this) &&
        !watched->property(kPaperChosen).toBool()) {
        auto *settings = static_cast<QDialog *>(watched);
        settings->setProperty(kPaperChosen, true);
        selectWantedPaper(settings);
        // Cancel puts back what the page settings were made with, the driver's default; the
        // paper shown before the user looked is what Cancel keeps.
        connect(settings, &QDialog::accepted, settings,
                [settings] { settings->setProperty(kUserConfirmed, true); });
        connect(settings, &QDialog::rejected, this, [this, settings] {
            if (!settings->property(kUserConfirmed).toBool())
                selectWantedPaper(settings);
        });
    }
    return QPrintDialog::eventFilter(watched, event);
}

void PaperKeepingPrintDialog::accept()
{
    const bool seen = pageSettings() != nullptr;
    QPrintDialog::accept();
    // Unseen page settings are made on accepting, from the driver's default paper or the
    // paper of the printer first shown; the user never saw that paper, so the page's own goes
    // on whichever printer was chosen.
    if (seen || result() != QDialog::Accepted)
        return;
    // A PDF file chosen in the dialog has no tray; its page is the form's own paper.
    const auto paper =
        printer()->outputFormat() == QPrinter::PdfFormat
            ? PaperChoice::Own(paperMM)
            : PaperChoice::For(QPrinterInfo::printerInfo(printer()->printerName()), paperMM);
    if (!paper)
        return;
    printer()->setPageSize(paper->size);
    printer()->setPageOrientation(paper->orientation);
}
