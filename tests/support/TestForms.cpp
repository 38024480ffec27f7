#include "TestForms.h"

#include "App.h"
#include "FieldStore.h"
#include "TestDatabase.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace TestForms {

namespace {
constexpr int kDpi = 1200; // a pixel is 0.021 mm
} // namespace

FieldData field(const QString &name, double left, double top, double width, const QString &value)
{
    FieldData f;
    f.FieldName = name;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = 7;
    f.DefaultValue = value;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 14;
    f.ForeColor = QStringLiteral("#FF000000");
    return f;
}

int newTemplate(const FieldDataList &fields, const QSizeF &paperMM)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO Template (DocumentID, DocumentName, Width, "
                                      "Height) VALUES (1, 'Form', %1, %2)")
                           .arg(paperMM.width())
                           .arg(paperMM.height()));
    FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
    return 1;
}

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QRectF inkBox(const QString &pdf, const QRectF &areaMM)
{
    const auto px = [](double mm) { return QString::number(qRound(mm * kDpi / 25.4)); };
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("area"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(kDpi),
             QStringLiteral("-x"), px(areaMM.left()), QStringLiteral("-y"), px(areaMM.top()),
             QStringLiteral("-W"), px(areaMM.width()), QStringLiteral("-H"), px(areaMM.height()),
             QStringLiteral("-singlefile"), pdf, prefix});
    const QImage image(prefix + QStringLiteral(".pgm"));
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = qMin(left, x);
                right = qMax(right, x + 1);
                top = qMin(top, y);
                bottom = qMax(bottom, y + 1);
            }
        }
    }
    if (right < 0)
        return QRectF();
    const double mm = 25.4 / kDpi;
    const QPointF origin(qRound(areaMM.left() * kDpi / 25.4) * mm,
                         qRound(areaMM.top() * kDpi / 25.4) * mm);
    return QRectF(origin + QPointF(left * mm, top * mm),
                  QSizeF((right - left) * mm, (bottom - top) * mm));
}

} // namespace TestForms
