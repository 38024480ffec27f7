#include "Dialogs.h"

#include "App.h"
#include "PaperKeepingPrintDialog.h"
#include "SafeFileName.h"
#include "Settings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
std::unique_ptr<Dialogs> &current()
{
    static std::unique_ptr<Dialogs> dialogs = std::make_unique<DesktopDialogs>();
    return dialogs;
}
} // namespace

Dialogs &Dialogs::instance()
{
    return *current();
}

void Dialogs::install(std::unique_ptr<Dialogs> dialogs)
{
    current() = std::move(dialogs);
}

QString Dialogs::folderKey(FileKind kind)
{
    switch (kind) {
    case FileKind::Pictures:
        return QStringLiteral("Pictures");
    case FileKind::DataFiles:
        return QStringLiteral("DataFiles");
    case FileKind::Packages:
        return QStringLiteral("Packages");
    case FileKind::Pdf:
        return QStringLiteral("Pdf");
    }
    return QStringLiteral("Other");
}

QString Dialogs::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString Dialogs::startFolder(FileKind kind)
{
    // A folder that has gone (a USB stick taken out, a folder tidied away) would leave Qt's
    // dialog in the working folder of the process, which the user never chose.
    const QString kept = Settings::instance().Folder(folderKey(kind));
    return !kept.isEmpty() && QFileInfo(kept).isDir() ? kept : documentsFolder();
}

namespace {
void remember(Dialogs::FileKind kind, const QString &chosen)
{
    if (!chosen.isEmpty())
        Settings::instance().setFolder(Dialogs::folderKey(kind), QFileInfo(chosen).absolutePath());
}

QString untitled()
{
    return QCoreApplication::translate("Dialogs", "Untitled");
}
} // namespace

QString Dialogs::openFileName(QWidget *parent, FileKind kind, const QString &title,
                              const QString &filter)
{
    const QString chosen = askOpenFileName(parent, title, startFolder(kind), filter);
    remember(kind, chosen);
    return chosen;
}

QString Dialogs::saveFileName(QWidget *parent, FileKind kind, const QString &title,
                              const QString &filter, const QString &proposedName,
                              const QString &defaultSuffix)
{
    const QString start =
        QDir(startFolder(kind)).filePath(SafeFileName(proposedName, defaultSuffix, untitled()));
    const QString chosen = askSaveFileName(parent, title, filter, start, defaultSuffix);
    remember(kind, chosen);
    return chosen;
}

bool Dialogs::print(QWidget *parent, QPrinter &printer, const QString &pdfName,
                    const QSizeF &paperMM)
{
    const QString offered =
        QDir(startFolder(FileKind::Pdf))
            .filePath(SafeFileName(pdfName.isEmpty() ? printer.docName() : pdfName,
                                   QStringLiteral("pdf"), untitled()));
    if (!askPrint(parent, printer, offered, paperMM))
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        remember(FileKind::Pdf, printer.outputFileName());
    return true;
}

void DesktopDialogs::message(QWidget *parent, Icon icon, const QString &text)
{
    QMessageBox box(icon == Icon::Warning    ? QMessageBox::Warning
                    : icon == Icon::Question ? QMessageBox::Question
                                             : QMessageBox::Information,
                    App::Title(), text, QMessageBox::Ok, parent);
    // Paths, addresses and the database's own words are worth copying into a search or a mail.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool DesktopDialogs::question(QWidget *parent, const QString &text, Answer onEnter)
{
    QMessageBox box(QMessageBox::Question, App::Title(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(onEnter == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString DesktopDialogs::askOpenFileName(QWidget *parent, const QString &title,
                                        const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString DesktopDialogs::askSaveFileName(QWidget *parent, const QString &title,
                                        const QString &filter, const QString &startPath,
                                        const QString &defaultSuffix)
{
    // A dialog object rather than the static helper, because only it adds the default suffix
    // when the user types a name without one. It asks before overwriting by default.
    const QFileInfo start(startPath);
    QFileDialog dialog(parent, title, start.absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool DesktopDialogs::askPrint(QWidget *parent, QPrinter &printer, const QString &pdfPath,
                              const QSizeF &paperMM)
{
    PaperKeepingPrintDialog dialog(&printer, paperMM, parent);
    dialog.setWindowTitle(App::Title());
    // Qt's dialog offers a PDF in the working folder under the job's name, and a printer that
    // is given a file name starts out printing into it. So the offer goes into the dialog's
    // own file box; a dialog without one (another platform's) keeps its own offer.
    if (printer.outputFileName().isEmpty() && !pdfPath.isEmpty()) {
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(pdfPath);
    }
    return dialog.exec() == QDialog::Accepted;
}

int DesktopDialogs::chooseItem(QWidget *parent, const QString &title, const QString &label,
                               const QStringList &items)
{
    bool ok = false;
    const QString item = QInputDialog::getItem(parent, title, label, items, 0, false, &ok);
    return ok ? int(items.indexOf(item)) : -1;
}

bool DesktopDialogs::openExternal(const QUrl &url, OpenFailed failedLater)
{
    // Qt hands the address to xdg-open and reports success once it has started, although
    // xdg-open may then find no program for it and say so on standard error only. Run it
    // ourselves to hear its answer. Without it, Qt's own search for a browser is all there is.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !failedLater)
        return QDesktopServices::openUrl(url);

    // No pipes: in a desktop without a session helper xdg-open runs the program it found in
    // the foreground, and that program must outlive us untouched when Overprint closes first.
    auto errors = std::make_shared<QTemporaryFile>();
    if (!errors->open())
        return QDesktopServices::openUrl(url);
    errors->close();
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errors->fileName());
    QElapsedTimer running;
    running.start();
    QObject::connect(
        process, &QProcess::finished, qApp,
        [process, errors, running, failedLater](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            // A program that xdg-open ran in the foreground ends when the user closes it, with
            // whatever code it likes; only an answer that comes soon is about the opening.
            constexpr qint64 answerWithinMs = 15000;
            if ((status == QProcess::NormalExit && exitCode == 0) ||
                running.elapsed() > answerWithinMs)
                return;
            QString reason;
            if (errors->open())
                reason = QString::fromLocal8Bit(errors->readAll()).trimmed();
            failedLater(reason);
        });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}
