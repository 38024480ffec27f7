#pragma once

#include <QPrintDialog>
#include <QSizeF>

// Qt's print dialog, keeping the page on the paper it was made for.
//
// On a printer with a driver description, Qt's dialog sets up its page settings afresh from the
// driver's default paper, whatever paper the printer had, and a printer switched to keeps the
// first one's paper: an A5 form would print on A4 unless the user found A5 under Properties.
// This dialog chooses the paper for whichever printer is chosen as PaperChoice does (the page's
// paper when that printer offers it, else the paper it is set up with), shows it in the page
// settings and prints on it when the user never opened them; a paper the user picks there is
// what prints.
class PaperKeepingPrintDialog : public QPrintDialog
{
public:
    // paperMM: the paper the page is made for (empty: none, each printer's own).
    PaperKeepingPrintDialog(QPrinter *printer, const QSizeF &paperMM, QWidget *parent = nullptr);

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog *pageSettings() const;
    void selectWantedPaper(QDialog *settings) const;

    QSizeF paperMM;
};
