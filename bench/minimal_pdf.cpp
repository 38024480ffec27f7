// The least a Qt program can do to put the bench form's hundred texts into a PDF: start, lay
// each text out once with its font, paint it at its place, write the file. What overprint-print
// costs on top of this is its database, settings and document.

#include "BenchForm.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2)
        return 1;
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setResolution(1200);
    QPainter painter(&writer);
    painter.scale(1200 / 96.0, 1200 / 96.0);
    const QDateTime now = QDateTime::currentDateTime();
    for (const FieldData &f : BenchForm::hundredFields()) {
        QString text = f.DefaultValue;
        text.replace(QLatin1String("{dd}.{mm}.{yyyy} {hh}:{nn}"),
                     now.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        QFont font(f.FontName);
        font.setPixelSize(qRound(f.FontSize));
        font.setBold(f.FontBold);
        painter.setFont(font);
        painter.setPen(QColor(0x1A, 0x1A, 0x1A));
        const QRectF box(f.Left / (25.4 / 96), f.Top / (25.4 / 96), f.Width / (25.4 / 96), 1e6);
        painter.drawText(box, (f.WordWrap ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop,
                         text);
    }
    return painter.end() ? 0 : 1;
}
