// Another program filling the open document over TCP: messages per second and the latency from
// connecting to the message's value being in the form with the preview recomposed after it,
// against a bare loopback echo server, which is the least any round trip on this machine costs.
// Each message goes on its own connection and the client waits for the listener to close it
// before it sends the next; the listener does not wait for the window, so the time until the
// value is shown is watched on the window's thread.

#include "BenchWindow.h"
#include "PreviewCanvas.h"
#include "SocketListener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTcpServer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace BenchWindow;

using Clock = std::chrono::steady_clock;

MainWindow *window = nullptr;

// Which value of field 3 the preview shows, watched on the window's thread after every call
// posted to the window (the listener's hand-overs are such calls): the number N of the last
// "Value N" shown, with the moment it was first seen.
struct Shown
{
    std::mutex lock;
    std::condition_variable changed;
    int last = 0;
    std::vector<std::pair<int, Clock::time_point>> seen;

    void look()
    {
        const auto &texts = window->preview()->content().texts();
        if (texts.size() < 3 || !texts.at(2).text.startsWith(QLatin1String("Value ")))
            return;
        const int n = texts.at(2).text.mid(6).toInt();
        const auto now = Clock::now();
        {
            std::lock_guard guard(lock);
            if (n <= last)
                return;
            last = n;
            seen.emplace_back(n, now);
        }
        changed.notify_all();
    }

    bool waitFor(int n)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return last >= n; });
    }
};
Shown shown;

class WatchingApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool call = event->type() == QEvent::MetaCall && receiver == window;
        const bool done = QApplication::notify(receiver, event);
        if (call)
            shown.look();
        return done;
    }
};

int connectTo(quint16 port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool sendAll(int fd, const QByteArray &bytes)
{
    return send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

bool receive(int fd, int count)
{
    char buffer[1024];
    while (count > 0) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        count -= int(n);
    }
    return true;
}

void reportLatencies(benchmark::State &state, std::vector<double> &micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[size_t(q * double(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.SetItemsProcessed(int64_t(micros.size()));
}

// Reads until the peer has closed its sending side; false when the connection broke first.
bool readToEnd(int fd)
{
    char buffer[1024];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n == 0)
            return true;
        if (n < 0)
            return false;
    }
}

// One message on its own connection, as tools/overprint-send sends it: connect, send, shut the
// sending side, read the reply, read to the end. The other side closes only once it has dealt
// with the message, so the end of the stream is the moment it is done.
bool sendOnItsOwnConnection(quint16 port, const QByteArray &message, int replySize)
{
    const int fd = connectTo(port);
    if (fd < 0)
        return false;
    const bool done = sendAll(fd, message) && shutdown(fd, SHUT_WR) == 0 &&
                      receive(fd, replySize) && readToEnd(fd);
    close(fd);
    return done;
}

// A bare echo server on loopback: every read is sent back at once; it serves one connection
// after another until the listening socket is shut down. state.range(0) == 0 keeps one
// connection for all messages, 1 sends each message on its own connection as the listener
// benchmark does.
void BM_EchoLoopback(benchmark::State &state)
{
    const int listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listenFd, reinterpret_cast<sockaddr *>(&address), &length);
    listen(listenFd, 16);
    std::thread server([listenFd] {
        for (int fd; (fd = accept(listenFd, nullptr, nullptr)) >= 0;) {
            char buffer[1024];
            for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
                send(fd, buffer, size_t(n), MSG_NOSIGNAL);
            close(fd);
        }
    });
    const quint16 port = ntohs(address.sin_port);
    const bool connectionPerMessage = state.range(0) != 0;
    const int fd = connectionPerMessage ? -1 : connectTo(port);
    const QByteArray message("overprint-bench\tField 3\tValue 123456");
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool answered = connectionPerMessage
                                  ? sendOnItsOwnConnection(port, message, int(message.size()))
                                  : sendAll(fd, message) && receive(fd, int(message.size()));
        if (!answered) {
            state.SkipWithError("the echo server did not answer");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    if (fd >= 0)
        close(fd);
    shutdown(listenFd, SHUT_RDWR); // wakes the server's accept
    server.join();
    close(listenFd);
    reportLatencies(state, micros);
}

// One message per value, each on its own connection, sent one after another as a busy sending
// program sends them, in bursts of kBurst: the time of a burst runs from the first connect
// until the preview shows the burst's last value, so the rate counts every message applied and
// recomposed. A message's latency runs from its connect until the preview has been recomposed
// with its value or a later one. The repaints that follow run on the window's thread between
// the hand-overs, so they are in the rate too.
void BM_ListenerMessage(benchmark::State &state)
{
    constexpr int kBurst = 100;
    const quint16 port = window->listener()->port();
    std::vector<double> micros;
    std::vector<Clock::time_point> starts;
    int first;
    {
        std::lock_guard guard(shown.lock);
        first = shown.last + 1;
        shown.seen.clear();
    }
    int n = first - 1;
    while (state.KeepRunningBatch(kBurst)) {
        for (int i = 0; i < kBurst; ++i) {
            const QByteArray message = "overprint-bench\tField 3\tValue " + QByteArray::number(++n);
            starts.push_back(Clock::now());
            if (!sendOnItsOwnConnection(port, message, 2)) {
                state.SkipWithError("the listener did not answer");
                return;
            }
        }
        if (!shown.waitFor(n)) {
            // A message box left open by a failure stops the window from recomposing.
            QString box;
            QMetaObject::invokeMethod(
                window,
                [&] {
                    if (auto *open = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                        box = open->text();
                },
                Qt::BlockingQueuedConnection);
            if (!box.isEmpty())
                fprintf(stderr, "bench_listener: a message box is open: %s\n", qPrintable(box));
            state.SkipWithError("the preview does not show the last value sent");
            return;
        }
    }
    std::lock_guard guard(shown.lock);
    size_t at = 0;
    for (int i = first; i <= n; ++i) {
        while (shown.seen.at(at).first < i)
            ++at;
        micros.push_back(std::chrono::duration<double, std::micro>(shown.seen.at(at).second -
                                                                   starts.at(size_t(i - first)))
                             .count());
    }
    reportLatencies(state, micros);
    // How many messages each recompose took on, on average.
    if (!shown.seen.empty())
        state.counters["per_recompose"] = double(micros.size()) / double(shown.seen.size());
}

BENCHMARK(BM_EchoLoopback)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_ListenerMessage)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

void prepareDatabase()
{
    newDatabase();
    addForm(1, {210, 297}, BenchForm::a4Scan(1));
    App::CloseConnection();
}

} // namespace

int main(int argc, char **argv)
{
    prepareProcess();
    WatchingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    prepareDatabase();
    Settings::instance().setListen(QStringLiteral("Yes"));
    Settings::instance().setListenPort(QString::number(port));
    std::unique_ptr<MainWindow> mainWindow = openWindow();
    window = mainWindow.get();
    select(*window, 0);
    if (!window->listener() || !window->documentPanel()) {
        fprintf(stderr, "bench_listener: no listener or no document\n");
        return 1;
    }

    // The listener hands each message to this thread's event loop, so the client runs apart.
    std::thread client([] {
        benchmark::RunSpecifiedBenchmarks();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    client.join();
    benchmark::Shutdown();
    mainWindow.reset();
    App::CloseConnection();
    QFile::remove(DatabasePath::FullPath());
    return 0;
}
