#pragma once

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
    // A question captioned App::Title() with Yes and No; true means Yes.
    virtual bool question(QWidget *parent, const QString &text) = 0;
    // Empty result means the user cancelled.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &filter,
                                 const QString &initialName, const QString &defaultSuffix) = 0;
    // Shows the system print dialog for printer; true when the user confirmed.
    virtual bool print(QWidget *parent, QPrinter &printer) = 0;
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
};

// The real dialogs of the desktop.
class DesktopDialogs : public Dialogs
{
public:
    void message(QWidget *parent, Icon icon, const QString &text) override;
    bool question(QWidget *parent, const QString &text) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &filter,
                         const QString &initialName, const QString &defaultSuffix) override;
    bool print(QWidget *parent, QPrinter &printer) override;
    int chooseItem(QWidget *parent, const QString &title, const QString &label,
                   const QStringList &items) override;
    bool openExternal(const QUrl &url, OpenFailed failedLater = {}) override;
};
