#pragma once

#include "Settings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>

// Lets another program on this machine fill the open document over TCP. One background thread
// listens on 127.0.0.1, serves one client at a time in the order they connect, treats every read
// of up to 1024 bytes as one message, answers each message with a fixed reply and then queues the
// decoded text for the user-interface thread. It does not wait for the message to be applied:
// it goes on reading and accepting while the user-interface thread applies, which then takes
// every message that has arrived meanwhile at once, so that a burst of messages costs one
// recompose of the preview instead of one each. At most MaxWaitingMessages wait; while that many
// do, the listener reads nothing more. A client that breaks off only ends that client's turn;
// only a failure of the listening socket itself ends the listener.
class SocketListener : public QObject
{
    Q_OBJECT
public:
    // How many received messages may wait for the user-interface thread before the listener
    // stops reading: a client that floods it then waits in its own send buffer, and the memory
    // held stays at about this many messages of at most 1024 bytes.
    static constexpr int MaxWaitingMessages = 64;

    // apply runs on the thread of `receiver` (the UI thread) with the messages that have arrived
    // since it last ran, oldest first, never empty. Destroying `receiver` stops the listener.
    SocketListener(QObject *receiver, std::function<void(const QStringList &messages)> apply);
    ~SocketListener() override;

    // Checks the port and code page texts, binds 127.0.0.1:port and starts the background thread
    // (stopping a previous one first). A client that sends nothing for idleSeconds is closed
    // without a reply and the next one served, and so is one whose reply has found no room for
    // as long (it sends but does not read); a value that is not a positive number means
    // Settings::DefaultListenIdleSeconds. Returns an empty string on success, else one short line
    // for the status bar that says why there is no listener.
    QString start(const QString &listenPort, const QString &codePage,
                  double idleSeconds = Settings::DefaultListenIdleSeconds);
    // Wakes and joins the thread; messages not yet applied are dropped. Safe to call twice.
    void stop();
    bool isRunning() const;
    // The port listened on; 0 when not running.
    quint16 port() const;

    // The line written to standard output for each message received, as UTF-8, with every
    // character that could steer a terminal written as an escape (\x1b, \t, \r, \n, \u202e).
    static QByteArray ReceivedTrace(const QString &strData);

private:
    struct Run;

    QObject *receiver_;
    std::function<void(const QStringList &)> apply_;
    std::shared_ptr<Run> run_;
    std::thread thread_;
    quint16 port_ = 0;
};
