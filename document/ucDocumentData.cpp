// The document form's side of the document data file: which slots go into it and how the
// entries come back. The file format itself is DocumentDataFile's.

#include "Dialogs.h"
#include "DocumentDataFile.h"
#include "ucDocument.h"

#include <QDir>

bool ucDocument::DoExportData(const QString &strTemplateName)
{
    const QString path = Dialogs::instance().saveFileName(
        this, Dialogs::FileKind::DataFiles, tr("Export document values"),
        tr("Overprint document values (*.xml);;All files (*)"), strTemplateName,
        QStringLiteral("xml"));
    if (path.isEmpty())
        return false;
    const QList<DocumentDataEntry> entries = document_.Entries();
    try {
        DocumentDataFile::Write(path, strTemplateName, entries);
        return true;
    } catch (const DataFileError &error) {
        Dialogs::instance().warning(
            this, tr("The values could not be saved to\n\n%1\n\n%2\nAny file that was there "
                     "before is unchanged.")
                      .arg(QDir::toNativeSeparators(path), error.message()));
        return false;
    }
}

void ucDocument::DoImportData(const QString &strFile)
{
    DocumentDataFile::Contents contents;
    try {
        contents = DocumentDataFile::Read(strFile);
    } catch (const DataFileError &error) {
        Dialogs::instance().warning(this,
                                    tr("The values could not be read:\n\n%1").arg(error.message()));
        return;
    }
    DoImportData(contents);
}

void ucDocument::DoImportData(const DocumentDataFile::Contents &contents)
{
    for (const DocumentDataEntry &entry : std::as_const(contents.Entries))
        DoSetData(entry.Name, entry.Value);
    if (!contents.EntryError.isEmpty())
        Dialogs::instance().warning(
            this, tr("Only part of the values could be imported:\n\n%1").arg(contents.EntryError));
}
