#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QPushButton;
class QWidget;

// The pieces the small dialogs of this folder share, so that they look and behave alike.
namespace DialogParts {

// OK and Cancel for dialog, named cmdOK and cmdCancel; OK is the default button. Nothing is
// connected: each dialog decides what its OK does.
QDialogButtonBox *OkCancel(QDialog *dialog, QPushButton **ok, QPushButton **cancel);

// A decimal editor with two decimals from -limit to limit, the given step and unit suffix.
QDoubleSpinBox *DecimalSpin(QWidget *parent, const QString &name, double limit, double step,
                            const QString &suffix);

} // namespace DialogParts
