#pragma once

#include <QList>
#include <functional>

class MainWindow;
class QAction;
class QString;
class StoreError;

// The window's commands: every action of the menus and the tool bar with its shortcut, the
// rule that says when it can be used, and the guard every command runs inside. The actions
// are children of the window, so that they are found there by name, and their texts are
// translated as the window's.
class CommandTable
{
public:
    explicit CommandTable(MainWindow &window) : window_(window) {}

    // Creates the actions and puts them into the window's menus and tool bar.
    void Build();
    // Enables each command whose rule holds and disables the others.
    void Update();
    // Ticks the theme item of the named theme and clears the others.
    void MarkTheme(const QString &name);
    // Runs a command and turns a database failure or any other exception into a warning, so
    // that the window stays usable. Returns false when it failed.
    bool Guarded(const std::function<void()> &command);

private:
    QAction *add(const char *name, const QString &text, const char *icon,
                 void (MainWindow::*slot)(), std::function<bool()> enabled = {});
    void buildThemes();
    // The warning's words for a database failure; when the server had ended the connection,
    // connects again (unless the command did already) and says how that went.
    static QString failureReason(const StoreError &error, int reconnectsBefore);

    struct Command
    {
        QAction *action;
        std::function<bool()> enabled;
    };

    MainWindow &window_;
    QList<Command> commands_;
    QList<QAction *> themeItems_;
};
