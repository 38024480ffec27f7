#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own. Its configuration, spool and logs, and the PDFs its
// cups-pdf queues write, all live in one temporary folder; it listens only on a local socket
// there, so tests print through real queues without touching the machine's own printers or
// settings. While it runs, this process and the programs it starts print through it.
class CupsServer
{
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    // Starts the scheduler; an empty text when it runs, else why it cannot.
    QString start();

    // Adds an enabled cups-pdf queue (the driver's own description, CUPS-PDF_opt.ppd) that
    // writes its PDFs into outputFolder(name), fonts kept as outlines. An empty text when it was
    // added, else why not.
    QString addPdfQueue(const QString &name, bool makeDefault = false);

    // Makes queue take new jobs or refuse them (cupsaccept, cupsreject). An empty text when
    // done, else why not.
    QString setAccepting(const QString &queue, bool accepting);

    // Sets queue up for the paper named key (a page-size keyword such as "A5"), as one does
    // for the paper in its tray. An empty text when done, else why not.
    QString setDefaultPaper(const QString &queue, const QString &key);

    // Gives queue the driver description at ppdPath instead of its own (the cups-pdf queues'
    // is pdfDriver()). An empty text when done, else why not.
    QString setDriver(const QString &queue, const QString &ppdPath);

    // The driver description the cups-pdf queues use.
    static QString pdfDriver();

    QString outputFolder(const QString &queue) const;

    // Removes what earlier jobs on queue wrote.
    void clearOutput(const QString &queue) const;

    // The PDF the job on queue wrote, once the queue has finished every job (empty when none
    // came within timeoutMs).
    QString waitForPdf(const QString &queue, int timeoutMs = 90000) const;

    // The media the last finished job on queue was printed on, as the scheduler recorded it.
    QString lastJobMedia(const QString &queue) const;

    // The end of the scheduler's log, for failure messages.
    QString logTail(int lines = 40) const;

private:
    QString run(const QString &program, const QStringList &arguments, int *exitCode) const;
    QString path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    QProcess cupsd;
    QStringList backendConfigs; // cups-pdf's per-queue settings, which it reads only from /etc
    QByteArray previousServer;
    bool hadServer = false;
};
