#pragma once

#include <QPageLayout>
#include <QPrintDialog>

// Qt's print dialog, keeping the paper the printer was handed.
//
// On a printer with a driver description, Qt's dialog sets up its page settings afresh from the
// driver's default paper, whatever paper the printer had: an A5 form would print on A4 unless
// the user found A5 under Properties. This dialog shows the printer's paper there instead (on
// whichever printer is chosen, when that printer offers it) and prints on it when the user never
// opened the page settings; a paper the user picks there is what prints.
class PaperKeepingPrintDialog : public QPrintDialog
{
public:
    explicit PaperKeepingPrintDialog(QPrinter *printer, QWidget *parent = nullptr);

    void accept() override;

    // The paper of printerName that is wanted, as that printer names it; an invalid size when
    // the printer does not offer it.
    static QPageSize OfferedPaper(const QString &printerName, const QPageSize &wanted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog *pageSettings() const;
    void selectWantedPaper(QDialog *settings) const;

    QPageLayout wanted;
};
