#include "PrinterProfile.h"

#include "App.h"
#include "Settings.h"

#include <QPrinter>

QTransform PrinterProfile::transform() const
{
    return QTransform(ScaleX, 0, 0, ScaleY, OffsetX * ScaleX, OffsetY * ScaleY);
}

PrinterProfile PrinterProfile::For(const QString &printer, const QString &paperSource)
{
    const Settings &settings = Settings::instance();
    const QList<Settings::PrinterProfile> kept =
        printer.isEmpty() ? QList<Settings::PrinterProfile>() : settings.PrinterProfiles();
    const Settings::PrinterProfile *match = nullptr;
    for (const Settings::PrinterProfile &profile : kept) {
        if (profile.Printer != printer)
            continue;
        if (!paperSource.isEmpty() && profile.PaperSource == paperSource) {
            match = &profile;
            break;
        }
        if (profile.PaperSource.isEmpty() && !match)
            match = &profile;
    }
    PrinterProfile result;
    result.Printer = printer;
    if (match) {
        result.PaperSource = match->PaperSource;
        result.OffsetX = match->OffsetX;
        result.OffsetY = match->OffsetY;
        result.ScaleX = match->ScaleX;
        result.ScaleY = match->ScaleY;
        result.Stored = true;
    } else {
        result.OffsetX = settings.OffsetX();
        result.OffsetY = settings.OffsetY();
    }
    return result;
}

QString PrinterProfile::PaperSourceName(const QPrinter &printer)
{
    switch (printer.paperSource()) {
    case QPrinter::Upper:
        return QStringLiteral("Upper");
    case QPrinter::Lower:
        return QStringLiteral("Lower");
    case QPrinter::Middle:
        return QStringLiteral("Middle");
    case QPrinter::Manual:
        return QStringLiteral("Manual");
    case QPrinter::Envelope:
        return QStringLiteral("Envelope");
    case QPrinter::EnvelopeManual:
        return QStringLiteral("EnvelopeManual");
    case QPrinter::Tractor:
        return QStringLiteral("Tractor");
    case QPrinter::SmallFormat:
        return QStringLiteral("SmallFormat");
    case QPrinter::LargeFormat:
        return QStringLiteral("LargeFormat");
    case QPrinter::LargeCapacity:
        return QStringLiteral("LargeCapacity");
    case QPrinter::Cassette:
        return QStringLiteral("Cassette");
    case QPrinter::FormSource:
        return QStringLiteral("FormSource");
    default:
        // Automatic or the printer's own: the profile for all of its sources applies.
        return QString();
    }
}

PrinterProfile PrinterProfile::For(const QPrinter &printer)
{
    // A PDF file has no paper feed to correct; only the settings' offsets apply to it.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return For(QString());
    return For(printer.printerName(), PaperSourceName(printer));
}

PrinterProfile PrinterProfile::FromReadings(const PrinterProfile &printedWith,
                                            const QPointF &nominalA, const QPointF &deviationA,
                                            const QPointF &nominalB, const QPointF &deviationB)
{
    // Per axis the printer is taken to put a commanded place c at a * c + b. The sheet told it
    // c = s * (n + o) for each crosshair, and it landed at n + d; two crosshairs give a and b.
    // The new correction makes a * s' * (n + o') + b = n for every n: s' = 1 / a, o' = -b.
    const auto solve = [](double n1, double d1, double n2, double d2, double o, double s,
                          double *offset, double *scale) {
        const double c1 = s * (n1 + o), c2 = s * (n2 + o);
        const double landed1 = n1 + d1, landed2 = n2 + d2;
        const double a = (landed2 - landed1) / (c2 - c1);
        const double b = landed1 - a * c1;
        *scale = 1 / a;
        *offset = -b;
    };
    const double mm = 1 / App::MMperPixel;
    PrinterProfile result = printedWith;
    solve(nominalA.x(), deviationA.x() * mm, nominalB.x(), deviationB.x() * mm, printedWith.OffsetX,
          printedWith.ScaleX, &result.OffsetX, &result.ScaleX);
    solve(nominalA.y(), deviationA.y() * mm, nominalB.y(), deviationB.y() * mm, printedWith.OffsetY,
          printedWith.ScaleY, &result.OffsetY, &result.ScaleY);
    return result;
}

void PrinterProfile::Store() const
{
    Settings &settings = Settings::instance();
    if (Printer.isEmpty()) {
        settings.setOffsetX(OffsetX);
        settings.setOffsetY(OffsetY);
    } else {
        settings.setPrinterProfile({Printer, PaperSource, OffsetX, OffsetY, ScaleX, ScaleY});
    }
    settings.Save();
}
