// ranking_load: load test of treeline-ranking over loopback.
//
//   ranking_load [--players N] [--seconds S] [--connections C] [--server-threads T] [--port P] [--folder DIR]
//                [--slow N] [--slow-hosts H] [--flood-seconds S] [--flood-only 1] [--db URL]
//
// T: the service's --threads (default: the service's own default). P: the
// loopback port the service listens on (default 0: a free one of
// TREELINE_PORT_RANGE=LOW-HIGH when that is set, else any free port).
//
// Seeds a database with N players (default 1 000 000), each with a result in
// ranking 0 (higher first), then starts the real service on 127.0.0.1 and runs
// three closed-loop phases of S seconds (default 5) with C connections (default
// 32) per kind of request, each kept alive and sending one request at a time:
// own-rank queries of random players; score submissions with valid keys, of
// random players (about half of them beat the stored result and are written);
// and both at once (C connections each), which shows what submissions cost the
// readers. Each connection comes from a loopback address of its own
// (127.0.1.1, 127.0.1.2, ...). Prints, per phase and kind, requests per second,
// latency percentiles (p50, p99, p99.9) and the maximum, each measured by the
// client from sending a request to having its whole answer, and the largest
// size the service's write-ahead log file reached. Every loop is bounded by time and by count; the
// service is stopped at the end. The seeded database is kept in DIR (default
// /tmp/treeline-ranking-bench) and reused when it holds N players and has the
// page size the service gives a new database; each run works on a fresh copy of
// it, so runs start alike.
//
// With --slow N a fourth phase shows whether hosts holding connections can
// starve the others: each of H hosts (--slow-hosts, default 1: 127.0.0.2, then
// 127.2.0.1, 127.2.0.2, ...) keeps N connections open, sending their requests one
// header line a second (opening them again when closed), and host 127.0.0.3
// registers new accounts in a loop, while C connections (each from its own
// address) ask own ranks, for --flood-seconds (default S). It prints the share
// of their requests that failed, how many slow connections the service still
// held at the end, and how many registrations it accepted. --flood-only 1 runs
// that phase alone.
//
// With --db URL the service serves a PostgreSQL database instead (an empty one:
// the seeded players are copied into it with the service's own migrate).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "RankingBench.h"
#include "SqliteStore.h"

namespace {

using Clock = std::chrono::steady_clock;
using RankingBench::Connect;
using RankingBench::Exchange;
using RankingBench::PageSize;
using RankingBench::Post;
using RankingBench::StoredPlayers;

struct _tOptions {
    long players = 1000000;
    int seconds = 5;
    int connections = 32;
    int serverThreads = 0;  // 0: the service's default
    int port = 0;           // 0: from TREELINE_PORT_RANGE, else any free port
    int slow = 0;           // slow connections of each flooding host; 0: no flood phase
    int slowHosts = 1;      // hosts flooding
    int floodSeconds = 0;   // 0: seconds
    bool floodOnly = false;
    std::string url;        // PostgreSQL database to serve; empty: SQLite
    std::string folder = "/tmp/treeline-ranking-bench";
};

// The page size the service gives a new database.
long NewPageSize(const std::string& folder) {
    const std::string probe = folder + "/page-probe.db";
    long size = 0;
    {
        SqliteStore store;
        std::string error;
        if (store.Open(probe, error)) size = PageSize(probe);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((probe + suffix).c_str());
    return size;
}

bool CopyFile(const std::string& from, const std::string& to) {
    unlink((to + "-wal").c_str());
    unlink((to + "-shm").c_str());
    int in = open(from.c_str(), O_RDONLY);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = in >= 0 && out >= 0;
    char buffer[1 << 16];
    ssize_t n = 0;
    while (ok && (n = read(in, buffer, sizeof buffer)) > 0) ok = write(out, buffer, static_cast<size_t>(n)) == n;
    ok = ok && n == 0;
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    if (!ok) std::fprintf(stderr, "ranking_load: cannot copy %s to %s\n", from.c_str(), to.c_str());
    return ok;
}

// Copies the players of the SQLite database into the empty PostgreSQL database
// url with the service's migrate.
bool Migrate(const std::string& database, const std::string& url) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execl(TREELINE_RANKING_BINARY, TREELINE_RANKING_BINARY, "migrate", "--from", database.c_str(), "--to",
              url.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "ranking_load: the copy into PostgreSQL failed\n");
        return false;
    }
    return true;
}

pid_t StartServer(const _tOptions& options, const std::string& database, const std::string& secretFile,
                  int& port) {
    std::vector<std::string> arguments = {"--db", database, "--secret-file", secretFile};
    if (options.serverThreads > 0) {
        arguments.push_back("--threads");
        arguments.push_back(std::to_string(options.serverThreads));
    }
    port = options.port;
    return RankingBench::StartService(arguments, options.folder + "/service.log", port);
}

struct _tPhaseResult {
    long requests = 0;
    long failures = 0;
    double seconds = 0;
    std::vector<double> latencies;  // microseconds, sorted
};

// Polls the size of the service's write-ahead log file while a phase runs and
// keeps the largest seen (bytes).
class LogWatch {
public:
    explicit LogWatch(std::string path) : m_path(std::move(path)) {
        m_thread = std::thread([this] {
            // Bounded: a phase lasts at most 120 s.
            for (int i = 0; i < 200000 && !m_stop.load(); ++i) {
                struct stat info {};
                if (stat(m_path.c_str(), &info) == 0 && info.st_size > m_largest.load()) {
                    m_largest.store(info.st_size);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~LogWatch() { Stop(); }
    long long Stop() {
        m_stop.store(true);
        if (m_thread.joinable()) m_thread.join();
        return m_largest.load();
    }

private:
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_largest{0};
    std::thread m_thread;
};

// The loopback address connection c comes from: each its own (127.0.1.1,
// 127.0.1.2, ...), as players each have their own, so that the service's limits
// per address see many hosts.
std::string ClientAddress(int c) {
    return "127.0." + std::to_string(1 + c / 250) + "." + std::to_string(1 + c % 250);
}

// One closed-loop phase: ownRank connections asking own ranks and submit
// connections submitting results, all at once for options.seconds.
void RunPhase(const _tOptions& options, int port, int ownRank, int submit, _tPhaseResult& ownResult,
              _tPhaseResult& submitResult) {
    constexpr long kMaxRequestsPerConnection = 2000000;
    const int connections = ownRank + submit;
    std::vector<std::vector<double>> latencies(static_cast<size_t>(connections));
    std::vector<long> failures(static_cast<size_t>(connections), 0);
    std::vector<std::thread> threads;
    auto started = Clock::now();
    auto until = started + std::chrono::seconds(options.seconds);
    for (int c = 0; c < connections; ++c) {
        const bool submits = c >= ownRank;
        threads.emplace_back([&, c, submits] {
            std::mt19937_64 random(static_cast<uint64_t>(c) * 7919 + (submits ? 1 : 2));
            std::uniform_int_distribution<long> anyPlayer(0, options.players - 1);
            std::uniform_int_distribution<int> anyScore(0, 50);
            int fd = -1;
            std::string buffer;
            const std::string from = ClientAddress(c);
            auto& mine = latencies[static_cast<size_t>(c)];
            mine.reserve(200000);
            for (long k = 0; k < kMaxRequestsPerConnection && Clock::now() < until; ++k) {
                const long i = anyPlayer(random);
                const std::string request = submits ? RankingBench::SubmitRequest(i, anyScore(random))
                                                    : RankingBench::OwnRankRequest(i);
                auto sent = Clock::now();
                int status = Exchange(port, fd, request, buffer, from.c_str());
                mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                if (status != 200) ++failures[static_cast<size_t>(c)];
            }
            if (fd >= 0) close(fd);
        });
    }
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    ownResult = {};
    submitResult = {};
    for (int c = 0; c < connections; ++c) {
        _tPhaseResult& result = c >= ownRank ? submitResult : ownResult;
        const auto& mine = latencies[static_cast<size_t>(c)];
        result.latencies.insert(result.latencies.end(), mine.begin(), mine.end());
        result.failures += failures[static_cast<size_t>(c)];
    }
    for (_tPhaseResult* result : {&ownResult, &submitResult}) {
        result->seconds = seconds;
        result->requests = static_cast<long>(result->latencies.size());
        std::sort(result->latencies.begin(), result->latencies.end());
    }
}

struct _tFloodResult {
    long slowHeld = 0;         // slow connections open at the end
    long registered = 0;       // registrations of the flooding address accepted
    long registerRefused = 0;  // ... and refused
};

// The address of flooding host h.
std::string SlowHost(int h) {
    if (h == 0) return "127.0.0.2";
    return "127.2." + std::to_string(h / 250) + "." + std::to_string(1 + h % 250);
}

// Each of options.slowHosts hosts keeps `options.slow` connections open, each
// sending its request one header line a second and opened again when closed
// (by a few threads, each for some of the hosts), while another (127.0.0.3)
// registers new accounts in a loop; meanwhile ownRank connections from
// addresses of their own ask own ranks, as in the other phases.
void RunFloodPhase(const _tOptions& options, int port, _tPhaseResult& ownResult, _tFloodResult& flood) {
    const char* const kRegisteringHost = "127.0.0.3";
    std::atomic<bool> over{false};
    std::atomic<long> held{0};
    const int seconds = options.floodSeconds > 0 ? options.floodSeconds : options.seconds;
    auto until = Clock::now() + std::chrono::seconds(seconds);
    const int floodThreads = std::min(options.slowHosts, 8);
    std::vector<std::thread> slow;
    for (int t = 0; t < floodThreads; ++t) {
        slow.emplace_back([&, t] {
            std::vector<std::string> hosts;
            for (int h = t; h < options.slowHosts; h += floodThreads) hosts.push_back(SlowHost(h));
            std::vector<int> fds(hosts.size() * static_cast<size_t>(options.slow), -1);
            const std::string start = "POST /kestrin/kvs_onlyrank_2_2.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            for (int line = 0; !over.load() && line < 3600; ++line) {
                for (size_t k = 0; k < fds.size(); ++k) {
                    int& fd = fds[k];
                    if (over.load()) break;
                    char probe;
                    bool open = fd >= 0 && recv(fd, &probe, 1, MSG_DONTWAIT | MSG_PEEK) < 0 && errno == EAGAIN;
                    std::string header = "X-Slow-" + std::to_string(line) + ": typing\r\n";
                    if (open && send(fd, header.data(), header.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0) continue;
                    if (fd >= 0) close(fd);
                    fd = Connect(port, hosts[k / static_cast<size_t>(options.slow)].c_str());
                    if (fd >= 0 && send(fd, start.data(), start.size(), MSG_NOSIGNAL) < 0) {
                        close(fd);
                        fd = -1;
                    }
                }
                for (int i = 0; i < 100 && !over.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (int fd : fds) {
                if (fd < 0) continue;
                char probe;
                if (recv(fd, &probe, 1, MSG_DONTWAIT | MSG_PEEK) < 0 && errno == EAGAIN) held.fetch_add(1);
                close(fd);
            }
        });
    }
    std::thread registering([&] {
        int fd = -1;
        std::string buffer;
        for (long i = 0; i < 10000000 && Clock::now() < until; ++i) {
            std::string body = "uuid=flood-" + std::to_string(i) + "&name=flood";
            int status = Exchange(port, fd, Post("/kestrin/register.php", body), buffer, kRegisteringHost);
            if (status == 200) {
                ++flood.registered;
            } else {
                ++flood.registerRefused;
            }
        }
        if (fd >= 0) close(fd);
    });
    // Give the slow hosts a moment to open their connections.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    _tOptions phase = options;
    phase.seconds = seconds;
    _tPhaseResult unused;
    RunPhase(phase, port, options.connections, 0, ownResult, unused);
    over.store(true);
    for (auto& t : slow) t.join();
    registering.join();
    flood.slowHeld = held.load();
}

void PrintRow(const char* phase, const char* kind, int connections, const _tPhaseResult& r, long long logBytes) {
    std::printf("%-9s %-9s %5d %9ld %9.0f %8.0f %8.0f %8.0f %8.0f %7ld %7.1f\n", phase, kind, connections,
                r.requests, static_cast<double>(r.requests) / r.seconds, RankingBench::Percentile(r.latencies, 0.50),
                RankingBench::Percentile(r.latencies, 0.99), RankingBench::Percentile(r.latencies, 0.999),
                r.latencies.empty() ? 0.0 : r.latencies.back(), r.failures,
                static_cast<double>(logBytes) / (1024.0 * 1024.0));
    std::fflush(stdout);
}

bool ParseOptions(int argc, char** argv, _tOptions& options) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (name == "--players") {
            options.players = std::atol(value);
        } else if (name == "--seconds") {
            options.seconds = std::atoi(value);
        } else if (name == "--connections") {
            options.connections = std::atoi(value);
        } else if (name == "--server-threads") {
            options.serverThreads = std::atoi(value);
        } else if (name == "--slow") {
            options.slow = std::atoi(value);
        } else if (name == "--slow-hosts") {
            options.slowHosts = std::atoi(value);
        } else if (name == "--flood-seconds") {
            options.floodSeconds = std::atoi(value);
        } else if (name == "--flood-only") {
            options.floodOnly = std::atoi(value) != 0;
        } else if (name == "--db") {
            options.url = value;
        } else if (name == "--port") {
            options.port = std::atoi(value);
        } else if (name == "--folder") {
            options.folder = value;
        } else {
            return false;
        }
    }
    return options.players > 0 && options.seconds > 0 && options.seconds <= 120 && options.connections > 0 &&
           options.connections <= 512 && options.serverThreads >= 0 && options.port >= 0 && options.port <= 65535 &&
           options.slow >= 0 && options.slow <= 10000 && options.slowHosts >= 1 && options.slowHosts <= 1000 &&
           static_cast<long>(options.slow) * options.slowHosts <= 16000 && options.floodSeconds >= 0 &&
           options.floodSeconds <= 120 &&
           !options.folder.empty();
}

}  // namespace

int main(int argc, char** argv) {
    _tOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ranking_load [--players N] [--seconds S<=120] [--connections C<=512] "
                     "[--server-threads T] [--port P] [--folder DIR] [--slow N<=10000] [--slow-hosts H]\n"
                     "       [--flood-seconds S<=120] [--flood-only 1] [--db postgresql://...]\n"
                     "       (slow connections of all hosts at most 16000)\n");
        return 2;
    }
    if (mkdir(options.folder.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "ranking_load: cannot make %s: %s\n", options.folder.c_str(), std::strerror(errno));
        return 1;
    }
    const std::string seed = options.folder + "/seed.db";
    const std::string database = options.folder + "/ranking.db";
    const std::string secretFile = options.folder + "/ranking.db.secret";
    // A seed made by an older build with another page size is made again.
    bool reuse = StoredPlayers(seed) == options.players && PageSize(seed) == NewPageSize(options.folder);
    if (!reuse) {
        const auto started = Clock::now();
        std::string error;
        if (!RankingBench::Seed(options.players, seed, secretFile, error)) {
            std::fprintf(stderr, "ranking_load: %s\n", error.c_str());
            return 1;
        }
        std::printf("seeded %ld players in %.1f s\n", options.players,
                    std::chrono::duration<double>(Clock::now() - started).count());
    }
    if (!CopyFile(seed, database)) return 1;
    if (!options.url.empty() && !Migrate(database, options.url)) return 1;
    const std::string served = options.url.empty() ? database : options.url;
    int port = 0;
    pid_t server = StartServer(options, served, secretFile, port);
    if (server < 0) return 1;
    std::printf("service on 127.0.0.1:%d, %s threads; %d connections, %d s per phase, %ld players\n", port,
                options.serverThreads > 0 ? std::to_string(options.serverThreads).c_str() : "default",
                options.connections, options.seconds, options.players);
    std::printf("%-9s %-9s %5s %9s %9s %8s %8s %8s %8s %7s %7s\n", "phase", "kind", "conns", "requests",
                "req/s", "p50 us", "p99 us", "p99.9 us", "max us", "failed", "log MiB");
    const int c = options.connections;
    _tPhaseResult own, submit;
    if (!options.floodOnly) {
        LogWatch log(database + "-wal");
        RunPhase(options, port, c, 0, own, submit);
        PrintRow("alone", "own-rank", c, own, log.Stop());
    }
    if (!options.floodOnly) {
        LogWatch log(database + "-wal");
        RunPhase(options, port, 0, c, own, submit);
        PrintRow("alone", "submit", c, submit, log.Stop());
    }
    if (!options.floodOnly) {
        LogWatch log(database + "-wal");
        RunPhase(options, port, c, c, own, submit);
        long long logBytes = log.Stop();
        PrintRow("together", "own-rank", c, own, logBytes);
        PrintRow("together", "submit", c, submit, logBytes);
    }
    if (options.slow > 0) {
        _tFloodResult flood;
        RunFloodPhase(options, port, own, flood);
        PrintRow("flooded", "own-rank", c, own, 0);
        std::printf("flooded: %.2f %% of own-rank requests failed, p99 %.1f ms; %ld slow connections of %d hosts "
                    "held at the end (of %d x %d kept trying); another host's registrations: %ld accepted, %ld "
                    "refused\n",
                    own.requests > 0 ? 100.0 * static_cast<double>(own.failures) / static_cast<double>(own.requests)
                                     : 0.0,
                    RankingBench::Percentile(own.latencies, 0.99) / 1000.0, flood.slowHeld, options.slowHosts, options.slowHosts,
                    options.slow, flood.registered, flood.registerRefused);
    }
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    // The seed stays for the next run; the worked copy goes.
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((database + suffix).c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
