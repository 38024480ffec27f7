#include "DialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>

namespace DialogParts {

QDialogButtonBox *OkCancel(QDialog *dialog, QPushButton **ok, QPushButton **cancel)
{
    auto *buttons = new QDialogButtonBox(dialog);
    *ok = buttons->addButton(QDialogButtonBox::Ok);
    (*ok)->setObjectName(QStringLiteral("cmdOK"));
    *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    (*cancel)->setObjectName(QStringLiteral("cmdCancel"));
    (*ok)->setDefault(true);
    return buttons;
}

QDoubleSpinBox *DecimalSpin(QWidget *parent, const QString &name, double limit, double step,
                            const QString &suffix)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(-limit, limit);
    spin->setDecimals(2);
    spin->setSingleStep(step);
    spin->setSuffix(suffix);
    return spin;
}

} // namespace DialogParts
