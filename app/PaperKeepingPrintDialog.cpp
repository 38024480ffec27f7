#include "PaperKeepingPrintDialog.h"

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

PaperKeepingPrintDialog::PaperKeepingPrintDialog(QPrinter *printer, QWidget *parent)
    : QPrintDialog(printer, parent), wanted(printer->pageLayout())
{
    // Qt makes its page settings only when first needed (and again for another printer),
    // somewhere inside this dialog; their first showing, once they are finished, is where
    // their paper is set.
    qApp->installEventFilter(this);
}

QPageSize PaperKeepingPrintDialog::OfferedPaper(const QString &printerName, const QPageSize &wanted)
{
    if (printerName.isEmpty() || !wanted.isValid())
        return QPageSize();
    const QList<QPageSize> offered = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
    for (const QPageSize &size : offered) {
        if (size.key() == wanted.key())
            return size;
    }
    // A driver may round a paper to whole points differently from Qt; a point either way is
    // the same paper.
    const QSizeF points = wanted.sizePoints();
    for (const QPageSize &size : offered) {
        const QSizeF other = size.sizePoints();
        if (qAbs(other.width() - points.width()) <= 1.5 &&
            qAbs(other.height() - points.height()) <= 1.5)
            return size;
    }
    return QPageSize();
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
    const QPageSize paper = OfferedPaper(
        printers ? printers->currentText() : printer()->printerName(), wanted.pageSize());
    for (int i = 0; paper.isValid() && i < papers->count(); ++i) {
        const QVariant data = papers->itemData(i);
        if (data.canConvert<QPageSize>() && data.value<QPageSize>().key() == paper.key()) {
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
    // Unseen page settings are made on accepting, from the driver's default paper; the user
    // never saw that paper, so the printer's own stays.
    if (seen || result() != QDialog::Accepted ||
        printer()->outputFormat() != QPrinter::NativeFormat)
        return;
    const QPageSize paper = OfferedPaper(printer()->printerName(), wanted.pageSize());
    if (!paper.isValid())
        return;
    printer()->setPageSize(paper);
    printer()->setPageOrientation(wanted.orientation());
}
