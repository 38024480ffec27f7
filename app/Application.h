#pragma once

#include <QApplication>

// The application object of the program and of its tests. Qt's event loop cannot carry an
// exception: one that leaves an event handler would end the process and take the user's
// unsaved work with it. The window's commands answer their own failures; anything that still
// gets out of a handler is reported here in a message box, and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The message shown for a failure that reached the event loop (exposed for the tests).
    static QString failureText(const QString &reason);

private:
    void report(const QString &reason);
    bool reporting_ = false;
};
