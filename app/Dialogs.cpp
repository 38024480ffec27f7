#include "Dialogs.h"

#include "App.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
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

bool DesktopDialogs::question(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, App::Title(), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString DesktopDialogs::openFileName(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString DesktopDialogs::saveFileName(QWidget *parent, const QString &title, const QString &filter,
                                     const QString &initialName, const QString &defaultSuffix)
{
    // A dialog object rather than the static helper, because only it adds the default suffix
    // when the user types a name without one. It asks before overwriting by default.
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool DesktopDialogs::print(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(App::Title());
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
