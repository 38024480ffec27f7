#include "CupsServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cups/cups.h>

#include <unistd.h>

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
// cups-pdf reads the settings of the queue whose address is cups-pdf:/NAME from here.
const QString kBackendConfigs = QStringLiteral("/etc/cups");

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

CupsServer::CupsServer()
{
    hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    previousServer = qgetenv("CUPS_SERVER");
}

CupsServer::~CupsServer()
{
    for (const QString &config : std::as_const(backendConfigs))
        QFile::remove(config);
    if (cupsd.state() != QProcess::NotRunning) {
        cupsd.terminate();
        if (!cupsd.waitForFinished(10000))
            cupsd.kill();
        cupsd.waitForFinished(5000);
    }
    if (hadServer)
        qputenv("CUPS_SERVER", previousServer);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

QString CupsServer::pdfDriver()
{
    return QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
}

QString CupsServer::start()
{
    if (!QFileInfo::exists(kCupsd))
        return QStringLiteral("cupsd is not installed (Debian package cups)");
    if (!QFileInfo::exists(kBackend) || !QFileInfo::exists(pdfDriver()))
        return QStringLiteral("cups-pdf is not installed (Debian package printer-driver-cups-pdf)");
    // cupsd runs backends that only root may run (cups-pdf among them) as root, and only when
    // it runs as root itself.
    if (geteuid() != 0)
        return QStringLiteral("the scheduler must run as root for its cups-pdf backend to run");
    if (!folder.isValid())
        return QStringLiteral("no temporary folder for the scheduler");
    // Settings left by runs that ended without cleaning up (a crash, a kill) name their process.
    const QRegularExpression leftOver(QStringLiteral("^cups-pdf-overprint-([0-9]+)-.*\\.conf$"));
    for (const QString &name : QDir(kBackendConfigs).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = leftOver.match(name);
        if (m.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/") + m.captured(1)))
            QFile::remove(kBackendConfigs + u'/' + name);
    }
    // The scheduler runs its filters as its own user, who must reach the spool in here.
    for (const QString &sub : {"root/ppd", "spool/tmp", "cache", "state", "log", "out"})
        QDir(folder.path()).mkpath(sub);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                             QFile::ExeOther);
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %2\n"
                                         "TempDir %3\n"
                                         "CacheDir %4\n"
                                         "StateDir %5\n"
                                         "ErrorLog %6/error_log\n"
                                         "AccessLog %6/access_log\n"
                                         "PageLog %6/page_log\n"
                                         "ServerBin /usr/lib/cups\n"
                                         "DataDir /usr/share/cups\n"
                                         "FileDevice No\n")
                              .arg(path("root"), path("spool"), path("spool/tmp"), path("cache"),
                                   path("state"), path("log"));
    const QString daemon = QStringLiteral("Listen %1\n"
                                          "LogLevel debug\n"
                                          "Browsing No\n"
                                          "WebInterface No\n"
                                          "DefaultAuthType None\n"
                                          "MaxJobs 0\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n"
                                          "</Location>\n"
                                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                          "  </Limit>\n</Policy>\n")
                               .arg(path("cups.sock"));
    if (!writeText(path("root/cups-files.conf"), files) ||
        !writeText(path("root/cupsd.conf"), daemon))
        return QStringLiteral("cannot write the scheduler's configuration");

    cupsd.setProcessChannelMode(QProcess::MergedChannels);
    cupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), path("root/cupsd.conf"),
                         QStringLiteral("-s"), path("root/cups-files.conf")});
    if (!cupsd.waitForStarted(10000))
        return QStringLiteral("cupsd does not start: %1").arg(cupsd.errorString());

    qputenv("CUPS_SERVER", path("cups.sock").toLocal8Bit());
    cupsSetServer(path("cups.sock").toLocal8Bit().constData());
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (cupsd.state() == QProcess::NotRunning)
            return QStringLiteral("cupsd stopped at once: %1%2")
                .arg(QString::fromLocal8Bit(cupsd.readAll()), logTail(10));
        int code = -1;
        const QString status = run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &code);
        if (code == 0 && status.contains(QLatin1String("is running")))
            return QString();
        QThread::msleep(100);
    }
    return QStringLiteral("cupsd does not answer on its socket:\n%1").arg(logTail(10));
}

QString CupsServer::addPdfQueue(const QString &name, bool makeDefault)
{
    // One settings file per queue, named for this run, so that parallel runs never share one.
    const QString address = QStringLiteral("overprint-%1-%2").arg(getpid()).arg(name);
    const QString config = kBackendConfigs + QStringLiteral("/cups-pdf-%1.conf").arg(address);
    QDir(folder.path()).mkpath(QStringLiteral("out/") + name);
    if (!writeText(config, QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %3\n")
                               .arg(outputFolder(name), path("cups-pdf-spool"), path("log"))))
        return QStringLiteral("cups-pdf takes its output folder only from %1, which cannot be "
                              "written here")
            .arg(config);
    backendConfigs << config;
    int code = -1;
    const QString said =
        run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("cups-pdf:/") + address, QStringLiteral("-P"), pdfDriver(),
             // Poppler's PostScript keeps the fonts as outlines; ghostscript's would redraw
             // the glyphs as bitmaps on their own grid, which blurs a text's place by several
             // hundredths of a millimetre.
             QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftops")},
            &code);
    if (code != 0)
        return QStringLiteral("lpadmin cannot add %1: %2").arg(name, said);
    if (makeDefault) {
        run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}, &code);
        if (code != 0)
            return QStringLiteral("lpadmin cannot make %1 the default").arg(name);
    }
    return QString();
}

QString CupsServer::setDefaultPaper(const QString &queue, const QString &key)
{
    int code = -1;
    const QString said =
        run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), queue, QStringLiteral("-o"), QStringLiteral("PageSize=") + key},
            &code);
    return code == 0 ? QString() : said;
}

QString CupsServer::setDriver(const QString &queue, const QString &ppdPath)
{
    int code = -1;
    const QString said = run(QStringLiteral("lpadmin"),
                             {QStringLiteral("-p"), queue, QStringLiteral("-P"), ppdPath}, &code);
    return code == 0 ? QString() : said;
}

QString CupsServer::setAccepting(const QString &queue, bool accepting)
{
    int code = -1;
    const QString said = run(
        accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"), {queue}, &code);
    return code == 0 ? QString() : said;
}

QString CupsServer::outputFolder(const QString &queue) const
{
    return path(QStringLiteral("out/") + queue);
}

void CupsServer::clearOutput(const QString &queue) const
{
    QDir out(outputFolder(queue));
    for (const QString &file : out.entryList(QDir::Files))
        out.remove(file);
}

QString CupsServer::waitForPdf(const QString &queue, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        int code = -1;
        const QString pending = run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &code);
        const QStringList pdfs =
            QDir(outputFolder(queue)).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (code == 0 && pending.trimmed().isEmpty() && !pdfs.isEmpty())
            return QDir(outputFolder(queue)).filePath(pdfs.first());
        QThread::msleep(200);
    }
    return QString();
}

QString CupsServer::lastJobMedia(const QString &queue) const
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    const QByteArray uri = QStringLiteral("ipp://localhost/printers/%1").arg(queue).toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "completed");
    const char *wanted[] = {"job-id", "media"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    // Each job's attributes come as a group of their own, ended by a separator (no name).
    QString media, jobMedia;
    int newest = 0, job = 0;
    const auto endJob = [&] {
        if (job > newest) {
            newest = job;
            media = jobMedia;
        }
        job = 0;
        jobMedia.clear();
    };
    for (ipp_attribute_t *a = response ? ippFirstAttribute(response) : nullptr; a;
         a = ippNextAttribute(response)) {
        const char *name = ippGetName(a);
        if (!name)
            endJob();
        else if (qstrcmp(name, "job-id") == 0)
            job = ippGetInteger(a, 0);
        else if (qstrcmp(name, "media") == 0)
            jobMedia = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    endJob();
    ippDelete(response);
    return media;
}

QString CupsServer::logTail(int lines) const
{
    QFile log(path("log/error_log"));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    QStringList all = QString::fromUtf8(log.readAll()).split(u'\n');
    return all.mid(qMax(0, int(all.size()) - lines)).join(u'\n');
}

QString CupsServer::run(const QString &program, const QStringList &arguments, int *exitCode) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), path("cups.sock"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}
