/*
 * Plays the user's part in a test: a dialog call is first recorded in calls, then answered from
 * the front of its queue. A test therefore fills the queues before it runs the code under test,
 * and reads the record afterwards. Open and save dialogs draw on the same fileAnswers queue, so
 * their answers must be queued in the order the dialogs come up.
 */
#include "ScriptedDialogs.h"

#include "App.h"

#include <QFileInfo>
#include <QPrinter>

void ScriptedDialogs::message(QWidget *, Icon icon, const QString &text)
{
    const QString kind = icon == Icon::Warning       ? QStringLiteral("warning")
                         : icon == Icon::Information ? QStringLiteral("information")
                                                     : QStringLiteral("question-message");
    calls.append({kind, App::Title(), text});
}

bool ScriptedDialogs::question(QWidget *, const QString &text, Answer onEnter)
{
    // The two empty strings fill folder and offeredName, so that onEnter lands in its own field.
    calls.append({QStringLiteral("question"), App::Title(), text, QString(), QString(), onEnter});
    return questionAnswers.isEmpty() ? false : questionAnswers.dequeue();
}

QString ScriptedDialogs::askOpenFileName(QWidget *, const QString &title, const QString &folder,
                                         const QString &filter)
{
    calls.append({QStringLiteral("open"), title, filter, folder, QString()});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::askSaveFileName(QWidget *, const QString &title, const QString &filter,
                                         const QString &startPath, const QString &)
{
    // Only splits the path: "/jobs/a.pdf" gives folder "/jobs" and offered name "a.pdf", a bare
    // "a.pdf" gives folder ".".
    const QFileInfo start(startPath);
    calls.append({QStringLiteral("save"), title, filter + QLatin1Char('|') + start.fileName(),
                  start.path(), start.fileName()});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

bool ScriptedDialogs::askPrint(QWidget *, QPrinter &printer, const QString &pdfPath, const QSizeF &)
{
    const QFileInfo pdf(pdfPath);
    calls.append(
        {QStringLiteral("print"), App::Title(), printer.docName(), pdf.path(), pdf.fileName()});
    const bool ok = printAnswers.isEmpty() ? false : printAnswers.dequeue();
    // Runs before the return, so the caller prints with whatever onPrint set on its printer.
    if (ok && onPrint)
        onPrint(printer);
    return ok;
}

int ScriptedDialogs::chooseItem(QWidget *, const QString &title, const QString &label,
                                const QStringList &items)
{
    calls.append(
        {QStringLiteral("choose"), title, (QStringList{label} + items).join(QLatin1Char('\n'))});
    // Cancel is -1 because 0 is the first item.
    return itemAnswers.isEmpty() ? -1 : itemAnswers.dequeue();
}

bool ScriptedDialogs::openExternal(const QUrl &url, OpenFailed failedLater)
{
    calls.append({QStringLiteral("open-external"), QString(), url.toString()});
    openedUrls.append(url);
    // The call still returns true in this case; the failure comes when the test calls failLater.
    if (opening == Opening::FailsLater)
        failLater = std::move(failedLater);
    return opening != Opening::FailsAtOnce;
}

QStringList ScriptedDialogs::kinds() const
{
    QStringList result;
    for (const Call &call : calls)
        result << call.kind;
    return result;
}

int ScriptedDialogs::count(const QString &kind) const
{
    return int(kinds().count(kind));
}

const ScriptedDialogs::Call *ScriptedDialogs::last(const QString &kind) const
{
    // Newest first. The result points into calls, so recording another dialog can invalidate it.
    for (auto it = calls.crbegin(); it != calls.crend(); ++it) {
        if (it->kind == kind)
            return &*it;
    }
    return nullptr;
}

ScriptedDialogs *ScriptedDialogs::installNew()
{
    // The plain pointer is taken before the move, which leaves dialogs empty.
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs *raw = dialogs.get();
    Dialogs::install(std::move(dialogs));
    return raw;
}
