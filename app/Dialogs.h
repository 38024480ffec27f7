#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;
class QPrinter;

// Every message box, file dialog, print dialog and "open with the default program" goes
// through this one interface, so that tests can script the answers and no modal dialog ever
// blocks them. The program installs the real implementation at start.
class Dialogs
{
public:
    enum class Icon { Warning, Information, Question };

    virtual ~Dialogs() = default;

    // A message box captioned App::Title() with one OK button.
    virtual void message(QWidget *parent, Icon icon, const QString &text) = 0;
    // The answer Enter gives to a question: Yes where it keeps the user's work (save it, apply
    // it), No where Yes deletes, drops or uses up something (a template, edits, a form).
    enum class Answer { Yes, No };
    // A question captioned App::Title() with Yes and No; true means Yes.
    virtual bool question(QWidget *parent, const QString &text, Answer onEnter) = 0;
    // The kinds of file the user picks, each with a folder of its own: the dialogs start in
    // the folder last used for that kind (kept in the settings), else in the documents folder.
    enum class FileKind { Pictures, DataFiles, Packages, Pdf };

    // The open-file dialog, starting in the kind's folder; empty result means the user
    // cancelled. A chosen file's folder becomes the kind's folder.
    QString openFileName(QWidget *parent, FileKind kind, const QString &title,
                         const QString &filter);
    // The save-file dialog, starting in the kind's folder and offering proposedName made safe
    // for a file name (SafeFileName) with defaultSuffix; empty result means cancelled.
    QString saveFileName(QWidget *parent, FileKind kind, const QString &title,
                         const QString &filter, const QString &proposedName,
                         const QString &defaultSuffix);
    // Shows the system print dialog for printer; true when the user confirmed. Printing into
    // a PDF file is offered in the PDF folder under pdfName (made safe; empty: the job's
    // name), and the folder of a PDF printed into is remembered.
    // paperMM is the paper the page is made for: on each printer picked, the dialog offers that
    // paper where the printer has it, else the printer's own.
    bool print(QWidget *parent, QPrinter &printer, const QString &pdfName = QString(),
               const QSizeF &paperMM = QSizeF());

    // Where a dialog of kind starts: the folder last used for it while it still exists, else
    // documentsFolder().
    static QString startFolder(FileKind kind);
    // The user's documents folder, or the home folder when there is none.
    static QString documentsFolder();
    // The settings key of kind's folder (in the group [Folders]).
    static QString folderKey(FileKind kind);

    // Lets the user pick one of items; the index picked, or -1 when the user cancelled.
    virtual int chooseItem(QWidget *parent, const QString &title, const QString &label,
                           const QStringList &items) = 0;
    // Opens a file or web address with the user's default program. False when the desktop
    // cannot open it. Some desktops find that out only after the opener has started; then
    // failedLater runs, on this thread, with the opener's own reason (possibly empty).
    using OpenFailed = std::function<void(const QString &reason)>;
    virtual bool openExternal(const QUrl &url, OpenFailed failedLater = {}) = 0;

    // Shorthands for the common message boxes.
    void warning(QWidget *parent, const QString &text) { message(parent, Icon::Warning, text); }
    void information(QWidget *parent, const QString &text)
    {
        message(parent, Icon::Information, text);
    }

    static Dialogs &instance();
    // Replaces the implementation in force; the previous one is destroyed.
    static void install(std::unique_ptr<Dialogs> dialogs);

protected:
    // What an implementation shows; the folders are already chosen by the calls above.
    // folder: where to start. startPath: the folder and the offered file name.
    virtual QString askOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter) = 0;
    virtual QString askSaveFileName(QWidget *parent, const QString &title, const QString &filter,
                                    const QString &startPath, const QString &defaultSuffix) = 0;
    // pdfPath: the file offered when the user prints into a PDF.
    virtual bool askPrint(QWidget *parent, QPrinter &printer, const QString &pdfPath,
                          const QSizeF &paperMM) = 0;
};

// The real dialogs of the desktop.
class DesktopDialogs : public Dialogs
{
public:
    void message(QWidget *parent, Icon icon, const QString &text) override;
    bool question(QWidget *parent, const QString &text, Answer onEnter) override;
    QString askOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                            const QString &filter) override;
    QString askSaveFileName(QWidget *parent, const QString &title, const QString &filter,
                            const QString &startPath, const QString &defaultSuffix) override;
    bool askPrint(QWidget *parent, QPrinter &printer, const QString &pdfPath,
                  const QSizeF &paperMM) override;
    int chooseItem(QWidget *parent, const QString &title, const QString &label,
                   const QStringList &items) override;
    bool openExternal(const QUrl &url, OpenFailed failedLater = {}) override;
};
