// The download routine against a server on 127.0.0.1 that streams an endless
// reply as fast as it can: what the process holds meanwhile, how soon a stop
// ends the transfer, and how soon a transfer is let go (the host's close of
// its news window). Goals: under 200 MB resident at any time, a stop within
// 0.5 s, the let-go within 1 s.
#include "bench/bench_app.h"
#include "host/shared/qov_download.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

// Answers one request with a head that states no end and then bytes until
// the peer goes; a thread of its own, so it is never slowed by the loop.
class Endless_Server {
public:
    explicit Endless_Server(const std::string& Head) : head_(Head)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~Endless_Server()
    {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (thread_.joinable())
            thread_.join();
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/game.7z").arg(port_); }
    bool Listening() const { return port_ != 0; }

private:
    void serve()
    {
        const std::string block(1 << 20, 'z');
        while (!stop_) {
            const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0)
                return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(peer, buffer, sizeof(buffer), 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            bool open = ::send(peer, head_.data(), head_.size(), MSG_NOSIGNAL) >= 0;
            while (open && !stop_)
                open = ::send(peer, block.data(), block.size(), MSG_NOSIGNAL) > 0;
            ::close(peer);
        }
    }

    std::string head_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The highest resident size seen while it lives, sampled every 10 ms.
class Peak_Resident {
public:
    Peak_Resident()
        : thread_([this] {
              while (!stop_) {
                  peak_ = std::max(peak_.load(), residentKb());
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~Peak_Resident() { End(); }
    long End()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return peak_;
    }

private:
    std::atomic<long> peak_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

const char Endless_Head[] = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/x-7z-compressed\r\n\r\n";

// The endless server and a folder to fetch into.
struct Endless_Setup {
    Endless_Server Server{Endless_Head};
    QTemporaryDir Folder;

    bool Ready(benchmark::State& state)
    {
        qov_bench::Application();
        if (Server.Listening() && Folder.isValid())
            return true;
        state.SkipWithError("no server or folder");
        return false;
    }
};

// How long a transfer takes the endless reply before it is stopped or let go.
constexpr int Run_Ms = 1500;

// An endless reply taken for a second and a half, then stopped.
void BM_Download_EndlessReplyThenStop(benchmark::State& state)
{
    Endless_Setup setup;
    if (!setup.Ready(state))
        return;
    const Endless_Server& server = setup.Server;
    const QTemporaryDir& folder = setup.Folder;
    double peakMb = 0, stopMs = 0, receivedMb = 0;
    for (auto _ : state) {
        const long before = residentKb();
        Peak_Resident peak;
        qint64 received = 0;
        bool ended = false;
        qov_download::Download_Options options;
        options.Progress = [&received](qint64 bytes, qint64) { received = bytes; };
        QEventLoop loop;
        qov_download::Transfer transfer(server.Url(), folder.filePath(QStringLiteral("extract_qov.7z")), options,
                                        [&](bool) {
                                            ended = true;
                                            loop.quit();
                                        });
        // Stopped as a click would be: whenever the loop gets to it, which
        // counts in the time.
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(Run_Ms, &loop, [&transfer] { transfer.Stop(); });
        if (!ended)
            loop.exec();
        stopMs = std::max(stopMs, static_cast<double>(clock.elapsed() - Run_Ms));
        peakMb = std::max(peakMb, static_cast<double>(peak.End() - before) / 1024.0);
        receivedMb = static_cast<double>(received) / (1 << 20);
    }
    state.counters["peak_growth_MB"] = peakMb;
    state.counters["stop_ms"] = stopMs;
    state.counters["received_MB"] = receivedMb;
}
BENCHMARK(BM_Download_EndlessReplyThenStop)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same reply let go by destroying the transfer, as the host's close does
// with its news window's fetch.
void BM_Download_EndlessReplyLetGo(benchmark::State& state)
{
    Endless_Setup setup;
    if (!setup.Ready(state))
        return;
    const Endless_Server& server = setup.Server;
    const QTemporaryDir& folder = setup.Folder;
    double letGoMs = 0;
    for (auto _ : state) {
        auto transfer = std::make_unique<qov_download::Transfer>(
            server.Url(), folder.filePath(QStringLiteral("qov_news2.qdn")), qov_download::Download_Options{},
            [](bool) {});
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer::singleShot(Run_Ms, &loop, [&] {
            transfer.reset();
            loop.quit();
        });
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        letGoMs = std::max(letGoMs, static_cast<double>(clock.elapsed() - Run_Ms));
    }
    state.counters["let_go_ms"] = letGoMs;
}
BENCHMARK(BM_Download_EndlessReplyLetGo)->Unit(benchmark::kMillisecond)->Iterations(3);

// A news page without a stated length, capped as the host caps it: how soon
// the endless reply fails once past the cap.
void BM_Download_EndlessNewsPageCapped(benchmark::State& state)
{
    Endless_Setup setup;
    if (!setup.Ready(state))
        return;
    const Endless_Server& server = setup.Server;
    const QTemporaryDir& folder = setup.Folder;
    bool failed = true;
    for (auto _ : state) {
        qov_download::Download_Options options;
        options.Max_Bytes = qov_download::News_Page_Limit;
        failed = !qov_download::Download(server.Url(), folder.filePath(QStringLiteral("qov_news2.qdn")), options) &&
                 failed;
    }
    if (!failed)
        state.SkipWithError("an endless page was taken whole");
}
BENCHMARK(BM_Download_EndlessNewsPageCapped)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
