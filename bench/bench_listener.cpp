// Another program filling the open document over TCP: messages per second and the latency from
// connecting to the message having been applied, against a bare loopback echo server, which is
// the least any round trip on this machine costs. Each message goes on its own connection and
// the client waits for the listener to close it before it sends the next.

#include "BenchWindow.h"
#include "PreviewCanvas.h"
#include "SocketListener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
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

// Whether the preview, read on the window's thread, shows value as field 3's text.
bool previewShows(const QString &value)
{
    bool shown = false;
    QMetaObject::invokeMethod(
        window,
        [&] {
            const auto &texts = window->preview()->content().texts();
            shown = texts.size() > 2 && texts.at(2).text == value;
        },
        Qt::BlockingQueuedConnection);
    return shown;
}

// One message per value, each on its own connection: latency from connecting to the end of the
// stream, which the listener closes only after the window has applied the message (values set,
// preview recomposed). The repaint that follows is not waited for.
void BM_ListenerMessage(benchmark::State &state)
{
    const quint16 port = window->listener()->port();
    std::vector<double> micros;
    int n = 0;
    QString value;
    for (auto _ : state) {
        value = QStringLiteral("Value %1").arg(++n);
        const QByteArray message = "overprint-bench\tField 3\t" + value.toUtf8();
        const auto start = Clock::now();
        if (!sendOnItsOwnConnection(port, message, 2)) {
            state.SkipWithError("the listener did not answer");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // The end of the stream is only worth timing if it really means applied.
    if (n > 0 && !previewShows(value))
        state.SkipWithError("the preview does not show the last value sent");
    reportLatencies(state, micros);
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
    QApplication app(argc, argv);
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
