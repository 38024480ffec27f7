#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

// The test double of Dialogs: records every call and answers from queues. An empty queue
// answers No / cancel / false, so a test never blocks on a dialog it did not expect.
class ScriptedDialogs : public Dialogs
{
public:
    struct Call
    {
        QString kind; // "warning", "information", "question", "open", "save", "print", "choose",
                      // "open-external"
        QString caption;
        QString text;
        // File dialogs and print: the folder the dialog starts in, and the file name it offers
        // (save, and a PDF when printing), both as the real dialog gets them.
        QString folder;
        QString offeredName;
        // A question: the answer Enter would give.
        Answer onEnter = Answer::Yes;
    };

    void message(QWidget *parent, Icon icon, const QString &text) override;
    bool question(QWidget *parent, const QString &text, Answer onEnter) override;
    QString askOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                            const QString &filter) override;
    QString askSaveFileName(QWidget *parent, const QString &title, const QString &filter,
                            const QString &startPath, const QString &defaultSuffix) override;
    bool askPrint(QWidget *parent, QPrinter &printer, const QString &pdfPath,
                  const QSizeF &paperMM) override;
    // Recorded as "choose" with the title as caption and the label and items, one a line.
    int chooseItem(QWidget *parent, const QString &title, const QString &label,
                   const QStringList &items) override;
    bool openExternal(const QUrl &url, OpenFailed failedLater = {}) override;

    QList<Call> calls;
    QQueue<bool> questionAnswers;
    QQueue<QString> fileAnswers;
    QQueue<bool> printAnswers;
    QQueue<int> itemAnswers; // indexes; an empty queue cancels
    // Called with the printer when a print dialog is confirmed, e.g. to point it at a PDF.
    std::function<void(QPrinter &)> onPrint;
    QList<QUrl> openedUrls;
    // How the desktop answers openExternal: opened, refused at once, or started an opener
    // that fails afterwards (the test then calls failLater, as the desktop would).
    enum class Opening { Works, FailsAtOnce, FailsLater };
    Opening opening = Opening::Works;
    OpenFailed failLater;

    QStringList kinds() const;
    int count(const QString &kind) const;
    const Call *last(const QString &kind) const;

    // Installs a fresh instance and returns it (owned by Dialogs).
    static ScriptedDialogs *installNew();
};
