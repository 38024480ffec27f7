#pragma once

#include <QObject>
#include <QStringList>

class MainWindow;

// Files named on the command line, or handed over by a later start of the program, opened in
// the window one after the other: a template package is imported as Template > Import does, a
// data file's values as Document > Import values does. A file waits while the window is still
// starting, while a dialog is open or while the previous file is being opened.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    explicit FileOpener(MainWindow &window, QObject *parent = nullptr);

    // Queues files (absolute paths) and brings the window forward; an empty list only does
    // the latter.
    void open(const QStringList &paths);
    // The window has finished starting: queued files may open from now on.
    void start();

    qsizetype pending() const { return queue_.size(); }

private:
    void next();
    void later(int milliseconds);

    MainWindow &window_;
    QStringList queue_;
    bool started_ = false;
    bool busy_ = false;
    bool scheduled_ = false;
};
