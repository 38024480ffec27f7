/*
 * Turns the four readings from a calibration sheet into print corrections, with a live preview.
 * Each change in a spin box runs showResult(), which works out Result() from all four readings,
 * describes it and decides whether OK is enabled. OnCalibrationOK() relies on that decision and
 * works the result out again before storing it. No result is cached, so the spin boxes and the two
 * values given to the constructor are the whole state.
 */
#include "frmCalibration.h"

#include "App.h"
#include "CalibrationSheet.h"
#include "DialogParts.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

frmCalibration::frmCalibration(const PrinterProfile &printedWith, const QSizeF &pageSize,
                               QWidget *parent)
    : QDialog(parent), printedWith_(printedWith), pageSize_(pageSize)
{
    setObjectName(QStringLiteral("frmCalibration"));
    setWindowTitle(tr("Calibrate the printer"));
    setModal(true);

    const QString printer = printedWith.Printer.isEmpty()
                                ? tr("printing without a named printer (PDF files)")
                                : tr("the printer %1").arg(printedWith.Printer);
    // The label shows rich text, so the printer's name is escaped: a name containing < or & would
    // otherwise be read as markup.
    auto *explanation = new QLabel(
        tr("<p>The calibration sheet went to %1.</p>"
           "<p>At the top-left crosshair, measure from the paper's left and top edges the "
           "distances printed beside it and mark that point. The scale on each arm, read at "
           "your mark, is the deviation in millimetres: + means the print landed to the right "
           "or lower. Do the same at the bottom-right crosshair and enter the four "
           "readings.</p>")
            .arg(printer.toHtmlEscaped()),
        this);
    explanation->setWordWrap(true);

    // Qt's default Tab order follows creation order, so these lines lead the user through X and Y
    // of the top-left crosshair, then of the bottom-right one.
    sptTopLeftX = makeSpin(QStringLiteral("sptTopLeftX"));
    sptTopLeftY = makeSpin(QStringLiteral("sptTopLeftY"));
    sptBottomRightX = makeSpin(QStringLiteral("sptBottomRightX"));
    sptBottomRightY = makeSpin(QStringLiteral("sptBottomRightY"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Across (X)"), this), 0, 1);
    grid->addWidget(new QLabel(tr("Down (Y)"), this), 0, 2);
    auto *topLeft = new QLabel(tr("&Top-left crosshair:"), this);
    topLeft->setBuddy(sptTopLeftX);
    auto *bottomRight = new QLabel(tr("&Bottom-right crosshair:"), this);
    bottomRight->setBuddy(sptBottomRightX);
    grid->addWidget(topLeft, 1, 0);
    grid->addWidget(sptTopLeftX, 1, 1);
    grid->addWidget(sptTopLeftY, 1, 2);
    grid->addWidget(bottomRight, 2, 0);
    grid->addWidget(sptBottomRightX, 2, 1);
    grid->addWidget(sptBottomRightY, 2, 2);

    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);

    QDialogButtonBox *buttons = DialogParts::OkCancel(this, &cmdOK, &cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmCalibration::OnCalibrationOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(grid);
    layout->addWidget(lblResult);
    layout->addWidget(buttons);
    setMinimumWidth(480);
    // Called last because it uses all four spin boxes, the result label and the OK button. It
    // gives the label its first text and OK its first state before the user has changed anything.
    showResult();
}

QDoubleSpinBox *frmCalibration::makeSpin(const QString &name)
{
    QDoubleSpinBox *spin = DialogParts::DecimalSpin(this, name, ReadingLimitMM, 0.1, tr(" mm"));
    // showResult() reads every spin box, not just the one that changed, so no value may change
    // until the constructor has created them all together with the label and OK.
    connect(spin, &QDoubleSpinBox::valueChanged, this, &frmCalibration::showResult);
    return spin;
}

// The sheet was already printed with printedWith_, so the readings are what remained after those
// corrections and have to be combined with them. pageSize_ must be the size of the printed sheet,
// since the crosshair positions are derived from it.
PrinterProfile frmCalibration::Result() const
{
    return PrinterProfile::FromReadings(
        printedWith_, CalibrationSheet::TopLeft(pageSize_),
        QPointF(sptTopLeftX->value(), sptTopLeftY->value()),
        CalibrationSheet::BottomRight(pageSize_),
        QPointF(sptBottomRightX->value(), sptBottomRightY->value()));
}

void frmCalibration::showResult()
{
    const PrinterProfile result = Result();
    const QLocale locale;
    // Shows a page-pixel offset with its length: at 96 pixels to the inch, 10 appears as "10.00
    // (2.65 mm)" in an English locale.
    const auto offset = [&](double pixels) {
        return tr("%1 (%2 mm)")
            .arg(locale.toString(pixels, 'f', 2),
                 locale.toString(pixels * App::MMperPixel, 'f', 2));
    };
    const auto percent = [&](double scale) { return locale.toString(scale * 100, 'f', 3); };
    QString text = tr("Offsets: %1 across, %2 down, in units of 1/96 inch.\n"
                      "Scale: %3 % across, %4 % down.")
                       .arg(offset(result.OffsetX), offset(result.OffsetY), percent(result.ScaleX),
                            percent(result.ScaleY));
    // This limit only adds a hint. A scale of 1.03 is pointed out but can still be accepted, while
    // 0.79 falls outside the wider range below and disables OK.
    const bool unusual = std::abs(result.ScaleX - 1) > 0.02 || std::abs(result.ScaleY - 1) > 0.02;
    if (unusual)
        text += QLatin1Char('\n') + tr("A scale this far from 100 % is unusual: check that the "
                                       "readings belong to the right crosshairs.");
    // The comparison is exact, so even a scale of 1.0001, shown as 100.010 %, brings up the note.
    if (printedWith_.Printer.isEmpty() && (result.ScaleX != 1 || result.ScaleY != 1))
        text += QLatin1Char('\n') + tr("Without a named printer only the offsets are kept.");
    lblResult->setText(text);
    cmdOK->setEnabled(std::isfinite(result.ScaleX) && std::isfinite(result.ScaleY) &&
                      result.ScaleX >= 0.8 && result.ScaleX <= 1.25 && result.ScaleY >= 0.8 &&
                      result.ScaleY <= 1.25);
}

void frmCalibration::OnCalibrationOK()
{
    // Commits text still being typed. That can change a value and so run showResult(), which is
    // why the state of OK is tested only after this loop.
    for (QDoubleSpinBox *spin : {sptTopLeftX, sptTopLeftY, sptBottomRightX, sptBottomRightY})
        spin->interpretText();
    // The last keystrokes may have pushed a scale out of range. The dialog then stays open and
    // nothing is stored.
    if (!cmdOK->isEnabled())
        return;
    Result().Store();
    accept();
}
