#include "CalibrationSheet.h"

#include "App.h"
#include "PrinterDriver.h"

#include <QCoreApplication>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QTextLayout>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CalibrationSheet", text);
}

constexpr double px(double mm)
{
    return mm / App::MMperPixel;
}

QString millimetres(double pixels)
{
    return QLocale().toString(pixels * App::MMperPixel, 'f', 1);
}

QFont sheetFont(double sizeMM, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qMax(1, qRound(px(sizeMM))));
    font.setBold(bold);
    return font;
}

// One crosshair: two thin arms, and along each a scale whose labels give the deviation
// directly. The user marks the true place (measured from the paper's edges) and reads the
// label at the mark: a mark left of the centre means the print went right, so the ticks left
// of the centre carry positive numbers. Ticks stand out on both sides of their arm alike, so
// they do not pull the arm's visible middle to one side.
void paintCrosshair(QPainter &painter, const QPointF &c)
{
    QPen arm(Qt::black, px(0.1));
    arm.setCapStyle(Qt::FlatCap);
    painter.setPen(arm);
    painter.drawLine(QPointF(c.x() - px(CalibrationSheet::ArmMM), c.y()),
                     QPointF(c.x() + px(CalibrationSheet::ArmMM), c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - px(CalibrationSheet::ArmMM)),
                     QPointF(c.x(), c.y() + px(CalibrationSheet::ArmMM)));

    QPen tick(Qt::black, px(0.08));
    tick.setCapStyle(Qt::FlatCap);
    painter.setPen(tick);
    const int steps = int(CalibrationSheet::ScaleMM * 2);
    for (int i = -steps; i <= steps; ++i) {
        if (i == 0)
            continue;
        const double at = px(i * 0.5);
        const double half = px(i % 10 == 0 ? 1.5 : i % 2 == 0 ? 0.9 : 0.5);
        painter.drawLine(QPointF(c.x() + at, c.y() - half), QPointF(c.x() + at, c.y() + half));
        painter.drawLine(QPointF(c.x() - half, c.y() + at), QPointF(c.x() + half, c.y() + at));
    }

    painter.setFont(sheetFont(1.6));
    const QSizeF box(px(6), px(2.2));
    for (int mm = -int(CalibrationSheet::ScaleMM); mm <= int(CalibrationSheet::ScaleMM); mm += 5) {
        if (mm == 0)
            continue;
        const QString reading =
            mm < 0 ? QStringLiteral("+%1").arg(-mm) : QStringLiteral("\u2212%1").arg(mm);
        // Above the horizontal arm, and right of the vertical one.
        painter.drawText(QRectF(QPointF(c.x() + px(mm) - box.width() / 2, c.y() - px(4.2)), box),
                         Qt::AlignCenter, reading);
        painter.drawText(QRectF(QPointF(c.x() + px(2), c.y() + px(mm) - box.height() / 2), box),
                         Qt::AlignLeft | Qt::AlignVCenter, reading);
    }
    // Where the centre belongs, measured from the paper's left and top edges; in the quadrant
    // the scales leave free.
    painter.setFont(sheetFont(2.2, true));
    painter.drawText(QRectF(c.x() - px(26), c.y() + px(2.5), px(24), px(10)),
                     Qt::AlignRight | Qt::AlignTop,
                     // Outside the class, where lupdate needs the context spelled out.
                     QCoreApplication::translate("CalibrationSheet", "X %1 mm\nY %2 mm")
                         .arg(millimetres(c.x()), millimetres(c.y())));
}

// Paints text with the painter's font in lines as wide as the boxes, filling each box from its
// top before going on in the next; the last takes whatever is left.
void flowText(QPainter &painter, const QString &text, const QList<QRectF> &boxes)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, painter.font(), painter.device());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qsizetype box = 0;
    double y = boxes.at(box).top();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(boxes.at(box).width());
        if (y + line.height() > boxes.at(box).bottom() && box + 1 < boxes.size())
            y = boxes.at(++box).top();
        line.setPosition(QPointF(boxes.at(box).left(), y));
        y += line.height();
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
}

} // namespace

QList<CalibrationSheet::Crosshair> CalibrationSheet::Crosshairs(const QSizeF &pageSize)
{
    const double inset = px(InsetMM);
    const double right = pageSize.width() - inset, bottom = pageSize.height() - inset;
    return {{QStringLiteral("top-left"), QPointF(inset, inset)},
            {QStringLiteral("top-right"), QPointF(right, inset)},
            {QStringLiteral("bottom-left"), QPointF(inset, bottom)},
            {QStringLiteral("bottom-right"), QPointF(right, bottom)},
            {QStringLiteral("centre"), QPointF(pageSize.width() / 2, pageSize.height() / 2)}};
}

QSizeF CalibrationSheet::PaperOf(const QPrinter &printer)
{
    // The paper the job prints on: a CUPS queue's at its driver's size, which Qt's may round.
    return PaperOf(PrinterDriver::JobPaper(printer));
}

QSizeF CalibrationSheet::PaperOf(const QPageLayout &layout)
{
    return layout.fullRect(QPageLayout::Point).size() * (96.0 / 72.0);
}

void CalibrationSheet::Paint(QPainter &painter, const QSizeF &pageSize, const QString &printerName,
                             const PrinterProfile &printedWith)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<Crosshair> crosshairs = Crosshairs(pageSize);
    for (const Crosshair &crosshair : crosshairs)
        paintCrosshair(painter, crosshair.centre);

    // The explanation sits between the upper crosshairs and the centre, clear of every scale.
    const QPointF topLeft = crosshairs.at(0).centre;
    const double left = topLeft.x() - px(ArmMM);
    const double width = pageSize.width() - 2 * left;
    double y = topLeft.y() + px(ArmMM + 8);
    painter.setPen(Qt::black);
    painter.setFont(sheetFont(4, true));
    painter.drawText(QRectF(left, y, width, px(8)), Qt::AlignLeft | Qt::AlignTop,
                     tr("Overprint calibration sheet"));
    y += px(9);
    painter.setFont(sheetFont(2.6));
    const QString printer = printerName.isEmpty() ? tr("PDF file or unnamed printer") : printerName;
    const QString corrections =
        tr("Printed for: %1. Corrections in force: offset %2 mm across, %3 mm down; "
           "scale %4 % across, %5 % down.")
            .arg(printer, millimetres(printedWith.OffsetX), millimetres(printedWith.OffsetY),
                 QLocale().toString(printedWith.ScaleX * 100, 'f', 2),
                 QLocale().toString(printedWith.ScaleY * 100, 'f', 2));
    const QString steps =
        tr("1. Print this sheet on plain paper from the tray you use for your forms.\n"
           "2. At the top-left crosshair, measure with a ruler from the paper's left edge the "
           "X distance printed beside it, and from the top edge the Y distance; mark that point "
           "with a pencil.\n"
           "3. Read the scale of each arm at your mark: that is the deviation in millimetres "
           "(+ means the print went right or down). Write down X and Y.\n"
           "4. Do the same at the bottom-right crosshair.\n"
           "5. Enter the four readings in the dialog Overprint shows after printing. The other "
           "crosshairs are for checking the result.");
    // Clear of the centre crosshair's arms and labels: on A4 all of it fits above; on smaller
    // paper what does not goes on below the centre, above the lower crosshairs.
    const QPointF centre = crosshairs.at(4).centre;
    const double clear = px(ArmMM + 3);
    flowText(painter, corrections + QStringLiteral("\n\n") + steps,
             {QRectF(left, y, width, centre.y() - clear - y),
              QRectF(left, centre.y() + clear, width,
                     crosshairs.at(3).centre.y() - clear - (centre.y() + clear))});
    painter.restore();
}
