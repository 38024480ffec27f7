#pragma once

#include <QObject>
#include <QStringList>

class QSocketNotifier;

// One running Overprint per user. The first process holds a lock in the user's runtime folder
// and listens on a local socket beside it that only this user can reach; a later start (from
// the file manager, say) hands its files to that process and ends, so the database is never
// opened by two processes at once.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // folder holds the lock and the socket; empty means the user's runtime folder.
    explicit SingleInstance(const QString &folder = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        First,      // this process is the one instance and may open the database
        HandedOver, // the files went to the running instance; this process should end
        Failed      // another instance holds the lock but did not take the files
    };
    Q_ENUM(Role)

    // Becomes the one instance, or hands files (absolute paths; none just brings the running
    // window forward) to it. problem tells why on Failed, or what does not work on First
    // (files cannot be handed to this process then).
    Role Start(const QStringList &files, QString *problem = nullptr);

    QString socketPath() const { return folder_ + QStringLiteral("/overprint.socket"); }
    QString lockPath() const { return folder_ + QStringLiteral("/overprint.lock"); }

    // The paths as the running instance should see them: absolute, from file: URLs too.
    static QStringList AbsolutePaths(const QStringList &arguments);

signals:
    // Files that a later start handed over; an empty list asks only to come forward.
    void filesReceived(const QStringList &files);

private:
    bool tryLock();
    bool listen(QString *problem);
    bool handOver(const QStringList &files);
    void acceptWaiting();
    void serve(int fd);

    QString folder_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    QSocketNotifier *listening_ = nullptr;
};
