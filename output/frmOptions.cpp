/*
 * Edits the print offsets and hosts the database page, keeping offset edits in the widgets until
 * OK. The constructor builds both tabs and then loads the stored offsets, and each spin box keeps
 * its millimetre label up to date through its change signal. On OK, typed text is committed first,
 * then the database page is checked, and only when it reports no problem are the page and the
 * offsets stored and the dialog accepted.
 */
#include "frmOptions.h"

#include "App.h"
#include "DialogParts.h"
#include "Dialogs.h"
#include "OptionsDatabasePage.h"
#include "Settings.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// A stored offset that is not a number would make the spin editors show nonsense.
double finiteOr0(double value)
{
    return std::isfinite(value) ? value : 0.0;
}
} // namespace

frmOptions::frmOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Options"));
    setModal(true);

    auto *group = new QGroupBox(tr("Print offsets"), this);
    auto *explanation =
        new QLabel(tr("Move every printed text to make up for where your printer puts the page. "
                      "Positive values move the print right and down. One unit is 1/96 inch."),
                   group);
    explanation->setWordWrap(true);

    auto *mmX = new QLabel(group);
    auto *mmY = new QLabel(group);
    sptX = makeSpin(QStringLiteral("sptX"), mmX);
    sptY = makeSpin(QStringLiteral("sptY"), mmY);

    auto *form = new QFormLayout;
    // The label takes the stretch, so a wider dialog leaves the spin box at its own width.
    auto row = [&](QDoubleSpinBox *spin, QLabel *mm) {
        auto *line = new QHBoxLayout;
        line->addWidget(spin);
        line->addWidget(mm, 1);
        return line;
    };
    // The field beside each label is a layout, not a widget, so the target of the label's shortcut
    // key has to be set by hand.
    auto *labelX = new QLabel(tr("&Horizontal:"), group);
    labelX->setBuddy(sptX);
    auto *labelY = new QLabel(tr("&Vertical:"), group);
    labelY->setBuddy(sptY);
    form->addRow(labelX, row(sptX, mmX));
    form->addRow(labelY, row(sptY, mmY));

    // makeSpin() creates the spin boxes with the dialog as parent. Adding the form to the group's
    // layout moves them into the group, and they travel with it to the tab page below.
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(explanation);
    groupLayout->addLayout(form);

    QDialogButtonBox *buttons = DialogParts::OkCancel(this, &cmdOK, &cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::OnOptionsOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::OnOptionsCancel);

    tabOptions = new QTabWidget(this);
    tabOptions->setObjectName(QStringLiteral("tabOptions"));
    auto *printing = new QWidget(tabOptions);
    auto *printingLayout = new QVBoxLayout(printing);
    group->setParent(printing);
    printingLayout->addWidget(group);
    printingLayout->addStretch(1);
    tabOptions->addTab(printing, tr("&Printing"));
    pgDatabase = new OptionsDatabasePage(tabOptions);
    tabOptions->addTab(pgDatabase, tr("D&atabase"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabOptions);
    layout->addWidget(buttons);
    setMinimumWidth(520);

    // Runs last because it writes to the spin boxes, whose signals then update the millimetre
    // labels.
    OnOptionsLoaded();
}

QDoubleSpinBox *frmOptions::makeSpin(const QString &name, QLabel *millimetres)
{
    QDoubleSpinBox *spin = DialogParts::DecimalSpin(this, name, OffsetLimit, 1.0, tr(" px"));
    spin->setAccelerated(true);
    // The label is the connection's context object, so the connection ends with the label and the
    // lambda cannot use a destroyed one.
    connect(spin, &QDoubleSpinBox::valueChanged, millimetres,
            [millimetres](double value) { millimetres->setText(MillimetreText(value)); });
    // A spin box already at 0 emits no change when a stored offset of 0 is loaded, so without this
    // line the label would stay empty.
    millimetres->setText(MillimetreText(0));
    return spin;
}

QString frmOptions::MillimetreText(double pixels)
{
    // For example, 96 pixels are one inch and give "= 25.40 mm" in an English locale.
    return tr("= %1 mm").arg(QLocale().toString(pixels * App::MMperPixel, 'f', 2));
}

void frmOptions::OnOptionsLoaded()
{
    const Settings &settings = Settings::instance();
    sptX->setValue(finiteOr0(settings.OffsetX()));
    sptY->setValue(finiteOr0(settings.OffsetY()));
}

void frmOptions::OnOptionsOK()
{
    // A value still being typed counts as the user sees it.
    sptX->interpretText();
    sptY->interpretText();
    // Nothing is stored while the address cannot be: it may hold a password.
    if (const QString problem = pgDatabase->Problem(); !problem.isEmpty()) {
        // Brings the page with the problem to the front before the message appears. The dialog
        // stays open with everything the user entered, and the offsets are not stored either.
        tabOptions->setCurrentWidget(pgDatabase);
        Dialogs::instance().warning(this, problem);
        return;
    }
    pgDatabase->Store();
    Settings &settings = Settings::instance();
    settings.setOffsetX(sptX->value());
    settings.setOffsetY(sptY->value());
    // Save follows the setters so that it covers both new offsets.
    settings.Save();
    accept();
}

void frmOptions::OnOptionsCancel()
{
    reject();
}
