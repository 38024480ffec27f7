#include "FileCommands.h"

#include "Dialogs.h"
#include "DocumentDataFile.h"
#include "LoadingWindow.h"
#include "MainWindow.h"
#include "NavGroup.h"
#include "RegularFile.h"
#include "TemplatePackage.h"
#include "WaitCursor.h"
#include "ucDocument.h"
#include "ucField.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <memory>
#include <optional>

namespace {

// What reading a data file gave: its contents, or why it was refused.
struct ReadResult
{
    std::optional<DocumentDataFile::Contents> contents;
    std::optional<DataFileError> error;
};

ReadResult readDataFile(const QString &path)
{
    ReadResult result;
    try {
        result.contents = DocumentDataFile::Read(path);
    } catch (const DataFileError &error) {
        result.error = error;
    } catch (const std::bad_alloc &) {
        result.error =
            DataFileError(DataFileError::Kind::Unreadable,
                          FileCommands::tr("There is not enough memory to read the file."));
    }
    return result;
}

// Reads the file on a thread of its own while the window's thread goes on with its events:
// painting, timers and the listener's messages. Input stays queued until the reading is done,
// so no other command can start in the meantime; the loading window says why.
ReadResult readOffTheWindowThread(QWidget *owner, const QString &path)
{
    LoadingWindow loading(owner);
    WaitCursor wait(Qt::BusyCursor);

    ReadResult result;
    std::unique_ptr<QThread> reader(
        QThread::create([&result, path] { result = readDataFile(path); }));
    QEventLoop loop;
    QObject::connect(reader.get(), &QThread::finished, &loop, &QEventLoop::quit);
    reader->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application is told to quit; the reading ends on its own
    // soon after, as its time is bounded by the file's size.
    reader->wait();
    return result;
}

} // namespace

void FileCommands::ExportDocumentData()
{
    // By the name the document was opened under, also when the template has left the list.
    const QString name = window_.documentTemplateName();
    ucDocument *document = window_.documentPanel();
    if (name.isEmpty() || !document)
        return;
    if (document->DoExportData(name))
        window_.setStatusText(tr("The values are saved."));
}

void FileCommands::ImportDocumentData()
{
    if (!window_.AskToSave())
        return;
    const QString path = Dialogs::instance().openFileName(
        &window_, Dialogs::FileKind::DataFiles, tr("Import document values"),
        tr("Overprint document values (*.xml);;All files (*)"));
    if (path.isEmpty())
        return;
    ImportDocumentDataFile(path);
}

void FileCommands::ImportDocumentDataFile(const QString &path)
{
    const QPointer<MainWindow> alive(&window_);
    ReadResult read = readOffTheWindowThread(&window_, path);
    if (!alive)
        return;
    const QString shownPath = QDir::toNativeSeparators(path);
    // The status bar may still tell of an earlier import; it must not seem to be this one.
    const auto refuse = [&](const QString &warning) {
        window_.setStatusText(tr("No values were imported from %1.").arg(shownPath));
        Dialogs::instance().warning(&window_, warning);
    };
    if (read.error) {
        if (read.error->kind() == DataFileError::Kind::NoTemplateName)
            refuse(tr("The file %1 does not say which template its "
                      "values belong to, so they cannot be imported.")
                       .arg(shownPath));
        else
            refuse(
                tr("The file %1 could not be read:\n\n%2").arg(shownPath, read.error->message()));
        return;
    }
    const DocumentDataFile::Contents &contents = *read.contents;

    NavGroup *templates = window_.navGroupTemplate;
    // Names need not be unique (a package imported twice gives two): the template the user has
    // open keeps the values when it bears the name, rather than the first one of that name.
    QListWidgetItem *target = templates->selectedItem();
    if (target && target->text() != contents.TemplateName)
        target = nullptr;
    for (int row = 0; row < templates->count() && !target; ++row) {
        if (templates->item(row)->text() == contents.TemplateName)
            target = templates->item(row);
    }
    if (!target) {
        refuse(tr("The values are for the template “%1”, which is not "
                  "in your list of templates. Import that template "
                  "first, or rename yours to match.")
                   .arg(contents.TemplateName));
        return;
    }
    const int key = NavGroup::tagOf(target);
    templates->selectItem(target);
    if (!(window_.activeWindow == ActiveWindow::Document && window_.currentTemplateID == key &&
          window_.documentPanel())) {
        window_.currentTemplateID = key;
        window_.OpenDocument();
    }
    if (ucDocument *document = window_.documentPanel())
        document->DoImportData(contents);
    window_.ApplyDocument();
    // An entry the reader could not take ended the import there; the warning said so.
    if (contents.EntryError.isEmpty())
        window_.setStatusText(
            tr("Filled “%1” with the values from %2.").arg(contents.TemplateName, shownPath));
    else
        window_.setStatusText(tr("Filled “%1” with only part of the values from %2.")
                                  .arg(contents.TemplateName, shownPath));
}

void FileCommands::ExportTemplate()
{
    QListWidgetItem *item = window_.navGroupTemplate->selectedItem();
    if (!item)
        return;
    // A package is made from the stored template. Edits still open in its design would be
    // missing from it without a word; saving them first is offered, and without it they stay
    // open and unsaved as they were.
    if (window_.activeWindow == ActiveWindow::Template &&
        window_.currentTemplateID == NavGroup::tagOf(item)) {
        if (ucField *fields = window_.fieldPanel())
            fields->AskToApply();
        if (window_.dirty() &&
            Dialogs::instance().question(
                &window_,
                tr("The template has changes that are not saved yet, and a package "
                   "holds the saved template. Save the changes first?"),
                Dialogs::Answer::Yes)) {
            bool saved = false;
            if (!window_.guarded([&] { saved = window_.saveNow(); }) || !saved)
                return;
        }
    }
    const QString path = Dialogs::instance().saveFileName(
        &window_, Dialogs::FileKind::Packages, tr("Export template"),
        tr("Overprint templates (*.opkg);;All files (*)"), item->text(), QStringLiteral("opkg"));
    if (path.isEmpty())
        return;
    try {
        TemplatePackage::Export(NavGroup::tagOf(item), path);
        window_.setStatusText(
            tr("Exported “%1” to %2.").arg(item->text(), QDir::toNativeSeparators(path)));
    } catch (const StoreError &error) {
        Dialogs::instance().warning(
            &window_, tr("The template could not be exported:\n\n%1").arg(error.message()));
    }
}

void FileCommands::ImportTemplate()
{
    const QString path = Dialogs::instance().openFileName(
        &window_, Dialogs::FileKind::Packages, tr("Import template"),
        tr("Overprint templates (*.opkg);;All files (*)"));
    if (path.isEmpty())
        return;
    ImportTemplateFile(path);
}

void FileCommands::ImportTemplateFile(const QString &path)
{
    try {
        const TemplatePackage::Imported imported = TemplatePackage::Import(path);
        window_.navGroupTemplate->appendItem(imported.DocumentName, imported.DocumentID,
                                             MainWindow::templateItemIcon());
        window_.setStatusText(
            tr("Imported “%1”; it is at the end of the list.").arg(imported.DocumentName));
    } catch (const StoreError &error) {
        // The status bar may still tell of an earlier import; it must not seem to be this one.
        window_.setStatusText(
            tr("No template was imported from %1.").arg(QDir::toNativeSeparators(path)));
        Dialogs::instance().warning(
            &window_, tr("The template could not be imported:\n\n%1").arg(error.message()));
    }
    window_.updateCommands();
}

bool FileCommands::IsTemplatePackage(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("opkg"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a regular file is opened to look at: a pipe would block the window. Whatever else
    // it is, the data-file import refuses it with its own message.
    if (RegularFile::kindOf(path) != RegularFile::Kind::Regular)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray sqliteHeader("SQLite format 3\0", 16);
    return file.read(sqliteHeader.size()) == sqliteHeader;
}

void FileCommands::OpenFile(const QString &path)
{
    window_.guarded([&] {
        if (IsTemplatePackage(path)) {
            ImportTemplateFile(path);
            return;
        }
        // As Document > Import values: unsaved design edits are offered for saving first.
        if (!window_.AskToSave())
            return;
        ImportDocumentDataFile(path);
    });
}
