// The workspace: the panels of the three modes and the commands that open them.

#include "MainWindow.h"
#include "RowVersion.h"

#include <QDir>

#include "App.h"
#include "DesignHistory.h"
#include "FileCommands.h"
#include "FreedMemory.h"
#include "LoadingWindow.h"
#include "NavGroup.h"
#include "PictureCommands.h"
#include "PrintCommands.h"
#include "Printing.h"
#include "Settings.h"
#include "ShellIcons.h"
#include "TemplateStore.h"
#include "WaitCursor.h"
#include "frmOptions.h"
#include "ucDocument.h"
#include "ucFUW.h"
#include "ucField.h"
#include "ucTemplate.h"

#include <QDockWidget>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabBar>

void MainWindow::ClearWorkspace()
{
    const QScopedValueRollback clearing(clearing_, true);
    // What is closed now can no longer be undone.
    history_->Clear();
    for (int i = dgMain->count() - 1; i >= 0; --i) {
        QWidget *panel = dgMain->widget(i);
        dgMain->removeTab(i);
        panel->hide();
        if (auto *document = qobject_cast<ucDocument *>(panel); document && !spareDocument_)
            spareDocument_ = document;
        else
            panel->deleteLater();
    }
    // The closed panels go with the next pass of the event loop; their memory then goes back.
    FreedMemory::GiveBackSoon();
    updateTitle();
    updateDragSelection();
}

int MainWindow::addPanel(QWidget *content, const QString &caption, const QIcon &icon)
{
    return dgMain->addTab(content, icon, caption);
}

ucDocument *MainWindow::documentPanel() const
{
    return qobject_cast<ucDocument *>(dgMain->widget(0));
}

QString MainWindow::documentTemplateName() const
{
    if (const QListWidgetItem *item = navGroupTemplate->selectedItem())
        return item->text();
    return documentPanel() ? dgMain->tabBar()->tabData(0).toString() : QString();
}

ucTemplate *MainWindow::templatePanel() const
{
    return qobject_cast<ucTemplate *>(dgMain->widget(0));
}

ucField *MainWindow::fieldPanel() const
{
    return qobject_cast<ucField *>(dgMain->widget(1));
}

ucFUW *MainWindow::fuwPanel() const
{
    return qobject_cast<ucFUW *>(dgMain->widget(0));
}

void MainWindow::OpenDocument()
{
    if (!AskToSave())
        return;
    // The scan decodes while the workspace is cleared and the loading window shows: on a busy
    // machine the worker may wait a while for a core of its own.
    if (currentTemplateID != 0)
        prefetchPicture(currentTemplateID);
    ClearWorkspace();
    LoadingWindow loading(this);
    guarded([&] { ShowDocumentPanel(currentTemplateID); });
}

void MainWindow::ShowDocumentPanel(int templateID)
{
    if (templateID == 0)
        return;
    WaitCursor wait;
    setStatusText(tr("Type or pick the values, then Apply (F5) to see them on the preview."));
    // A scan takes about as long to decode as the form takes to build, so the two run side by
    // side: the picture is decoded on another thread while the form is filled.
    prefetchPicture(templateID);
    // The panels of the previous workspace go now, while the scan decodes, rather than after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ucDocument *document = spareDocument_ ? spareDocument_.data() : new ucDocument(dgMain);
    const bool refill = spareDocument_;
    spareDocument_.clear();
    const QString name =
        navGroupTemplate->selectedItem() ? navGroupTemplate->selectedItem()->text() : QString();
    const auto show = [&] {
        const int tab = addPanel(
            document, tr("Fill in: %1").arg(name),
            ShellIcons::Theme("accessories-text-editor", QStyle::SP_FileDialogContentsView));
        dgMain->tabBar()->setTabData(tab, name);
    };
    bool refilled = false;
    if (refill) {
        // The last form is refilled while it is out of sight, so that its hundred rows are
        // shown once, in their new state, instead of changing on screen one by one.
        try {
            document->DoGetDocumentField(templateID);
            refilled = true;
        } catch (...) {
            // A refill that failed leaves the last document's values in the slots it did not
            // reach, without their labels. A new form shows only what could be read.
            document->deleteLater();
            document = new ucDocument(dgMain);
        }
    }
    if (refilled) {
        show();
    } else {
        // A new form makes its rows once it is in its tab, under the style it will show with.
        show();
        document->DoGetDocumentField(templateID);
    }
    // Lay the new form out and paint it while the scan is still decoding, instead of after.
    // The scroll area sizes its content in answer to the form's layout, which asks for
    // another pass, and that one for the viewport's.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (pictures_.IsDecoding()) {
        // Every widget shown asks for its paint in an event of its own; left queued, they
        // would have the whole form painted a second time once the picture is there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        dgMain->repaint();
    }
    DrawDocumentPreview(templateID);
    pictures_.TakePrefetched();
    // The preview's copy of the old scan has just gone; it was made on a decoding thread, whose
    // heap keeps what is freed there until it is trimmed. Under a millisecond, and nothing of a
    // scan's size is handed back, so the next switch pays no page faults for it.
    FreedMemory::GiveBack();
    activeWindow = ActiveWindow::Document;
    panPreview->show();
    updateTitle();
    updateDragSelection();
}

void MainWindow::ApplyDocument()
{
    guarded([&] { DrawDocumentPreview(currentTemplateID); });
}

void MainWindow::PrintDocument()
{
    ucDocument *document = documentPanel();
    if (!document || PrintCommands::RefuseBarcodes(this, document->document()))
        return;
    // Rendered before the dialog, so placeholders show the moment the user asked to print.
    // The printer's corrections (its profile, or the print offsets) are applied on the way.
    const Drawing drawing = document->DoDrawField(0, 0);
    Printing::Job job =
        PrintCommands::DocumentJob(document->document(), templatePaper(currentTemplateID));
    const QString name = documentTemplateName();
    job.pdfName = name;
    QString pdfFile;
    if (!Printing::PrintDrawing(this, drawing, job, &pdfFile))
        return;
    if (!pdfFile.isEmpty())
        setStatusText(
            tr("Saved “%1” as a PDF file: %2").arg(name, QDir::toNativeSeparators(pdfFile)));
    else
        setStatusText(tr("Sent to the printer. If the texts miss their boxes, print a "
                         "calibration sheet (Tools menu)."));
}

void MainWindow::PrintTestPage()
{
    ucDocument *document = documentPanel();
    if (!document || PrintCommands::RefuseBarcodes(this, document->document()))
        return;
    const Drawing drawing = document->DoDrawField(0, 0);
    Printing::Job job =
        PrintCommands::DocumentJob(document->document(), templatePaper(currentTemplateID));
    {
        TemplateStore store;
        store.OpenByID(currentTemplateID);
        // Read for this print alone when the preview keeps only its copy of the scan.
        if (store.Read())
            job.faintPicture = pictures_.PictureCopyFor(store);
        store.Close();
    }
    job.pdfName = documentTemplateName();
    if (Printing::PrintDrawing(this, drawing, job))
        setStatusText(tr("Test print sent. Hold it over a form against the light to see where "
                         "the texts land."));
}

void MainWindow::PrintCalibrationSheet()
{
    const QString status = PrintCommands::PrintCalibrationSheet(
        this, documentPanel() ? templatePaper(currentTemplateID) : QSizeF());
    if (!status.isEmpty())
        setStatusText(status);
}

void MainWindow::EditTemplate()
{
    // Leaving unsaved word-list edits behind without asking would lose them.
    if (!AskToSave())
        return;
    ClearWorkspace();
    if (currentTemplateID <= 0)
        return;
    LoadingWindow loading(this);
    guarded([&] { ShowTemplateDesign(currentTemplateID); });
}

void MainWindow::ShowTemplateDesign(int templateID)
{
    WaitCursor wait;
    setStatusText(tr("On the Fields tab, drag a rectangle on the preview to place the field you "
                     "are editing; Add or Apply takes it."));
    auto *templateEditor = new ucTemplate(dgMain);
    auto *fieldEditor = new ucField(dgMain);
    addPanel(templateEditor, tr("Template"),
             ShellIcons::Theme("document-properties", QStyle::SP_FileDialogInfoView));
    addPanel(fieldEditor, tr("Fields"),
             ShellIcons::Theme("insert-text", QStyle::SP_FileDialogListView));
    // Read before the rows, so that a save made in between counts as a change.
    loadedVersion_ = RowVersion::Current(App::Connection(), RowVersion::Kind::Template, templateID);
    templateEditor->DoGetTemplate(templateID);
    dgMain->setTabText(0, templateEditor->templateName());
    fieldEditor->DoGetTemplateField(templateID);
    DrawDesignPreview(templateID);

    // The editors record each change in the history, and the marker follows the history.
    history_->Start(templateEditor, fieldEditor);
    const auto changed = [this] { guarded([&] { DrawDesignPreview(currentTemplateID); }); };
    connect(templateEditor, &ucTemplate::DataChanged, this, changed);
    connect(fieldEditor, &ucField::DataChanged, this, changed);
    // An undone step shows where it was made.
    connect(templateEditor, &ucTemplate::StepRestored, this,
            [this] { dgMain->setCurrentIndex(0); });
    // The tab and the title name the design as it stands, also after an undo or redo; the
    // navigation lists what is stored and changes on save.
    connect(templateEditor, &ucTemplate::NameChanged, this, &MainWindow::showPanelName);
    connect(fieldEditor, &ucField::StepRestored, this, [this] { dgMain->setCurrentIndex(1); });
    connect(fieldEditor, &ucField::FocusedRowChanged, this,
            [this] { guarded([&] { DrawDesignPreview(currentTemplateID); }); });

    activeWindow = ActiveWindow::Template;
    panPreview->show();
    updateTitle();
    updateDragSelection();
}

void MainWindow::ShowFUWEditor(int fuwID)
{
    if (fuwID == 0)
        return;
    ClearWorkspace();
    LoadingWindow loading(this);
    WaitCursor wait;
    setStatusText(tr("Add the words this list offers; Save keeps them."));
    auto *editor = new ucFUW(dgMain);
    addPanel(editor, QString(), ShellIcons::WordList());
    loadedVersion_ = RowVersion::Current(App::Connection(), RowVersion::Kind::WordList, fuwID);
    editor->DoGetFUW(fuwID);
    dgMain->setTabText(0, editor->listName());
    history_->Start(editor);
    connect(editor, &ucFUW::NameChanged, this, &MainWindow::showPanelName);
    activeWindow = ActiveWindow::FUW;
    panPreview->hide();
    updateTitle();
    updateDragSelection();
}

void MainWindow::Undo()
{
    const QString step = history_->undoText();
    history_->Undo(activeWindow == ActiveWindow::Template ? fieldPanel() : nullptr);
    if (history_->redoText() == step)
        setStatusText(tr("Undone: %1.").arg(step));
}

void MainWindow::Redo()
{
    const QString step = history_->redoText();
    history_->Redo(activeWindow == ActiveWindow::Template ? fieldPanel() : nullptr);
    if (history_->undoText() == step)
        setStatusText(tr("Done again: %1.").arg(step));
}

void MainWindow::ShowOptions()
{
    frmOptions options(this);
    options.exec();
}

void MainWindow::CompactPictures()
{
    PictureCommands::CompactPictures(this);
}

void MainWindow::ExportDocumentData()
{
    FileCommands(*this).ExportDocumentData();
}

void MainWindow::ImportDocumentData()
{
    FileCommands(*this).ImportDocumentData();
}

void MainWindow::ExportTemplate()
{
    FileCommands(*this).ExportTemplate();
}

void MainWindow::ImportTemplate()
{
    FileCommands(*this).ImportTemplate();
}

QIcon MainWindow::templateItemIcon()
{
    return ShellIcons::Template();
}
