#include "Dialogs.h"

#include "App.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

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

bool DesktopDialogs::openExternal(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
