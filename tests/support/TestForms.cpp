#include "TestForms.h"

#include "App.h"
#include "FieldStore.h"
#include "TestDatabase.h"

#include <QProcess>

namespace TestForms {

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

} // namespace TestForms
