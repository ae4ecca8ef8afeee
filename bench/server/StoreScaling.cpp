// ranking_scaling: the ranking service's stores under load over loopback, in one
// run: SQLite with one instance, then PostgreSQL with 1, 2 and 4 instances
// sharing one database.
//
//   ranking_scaling [--players N] [--seconds S] [--connections C] [--threads T] [--folder DIR]
//                   [--pgbench 1]
//
// Seeds a SQLite database with N players (default 1 000 000), each with a
// result in ranking 0 (higher first), copies it into a throw-away PostgreSQL
// cluster (scripts/pg-cluster, 127.0.0.1 only, fsync on) with
// `treeline-ranking migrate`, and then, for each set-up, starts the instances
// (--threads T each, default 8) on a fresh copy of the data and runs two
// closed-loop phases of S seconds (default 5): own-rank queries, then score
// submissions with valid keys, of random players (about half beat the stored
// result and are written). Each instance gets C connections (default 32), each
// kept alive with one request at a time. Prints requests per second and the
// p50/p99 latency (from sending a request to having its whole answer) per
// set-up and phase, then the scaling ratios from one PostgreSQL instance to two
// and to four. Every loop is bounded by time and by count; the instances and
// the cluster are stopped at the end. With --pgbench 1, pgbench runs first on the
// same cluster (1 000 000 accounts, one-row UPDATE transactions at C and 2C
// connections), and the submit rates of one and two instances are printed as
// shares of its rates. DIR (default /tmp/treeline-ranking-scaling)
// keeps the seeded SQLite file for the next run. With TREELINE_PORT_RANGE=LOW-HIGH
// the instances and the cluster listen on free ports of that range only.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RankingBench.h"

namespace {

using Clock = std::chrono::steady_clock;

struct _tOptions {
    long players = 1000000;
    int seconds = 5;
    int connections = 32;
    int threads = 8;
    bool pgbench = false;  // pgbench's one-row UPDATE on the same cluster first, as the reference
    std::string folder = "/tmp/treeline-ranking-scaling";
};

// What RunPhase measured over all its connections. A failed request also leaves a latency, so
// requests equals latencies.size() and includes the failures.
struct _tPhase {
    long requests = 0;
    long failures = 0;
    double seconds = 0;
    std::vector<double> latencies;  // microseconds, sorted
};

// Runs a shell command and returns its exit status, or -1 when it could not be started or was
// ended by a signal. Standard output is appended to output if given, else dropped.
int Run(const std::string& command, std::string* output = nullptr) {
    // The shell parses the command, which is why callers put paths in single quotes and
    // ParseOptions refuses a folder that contains one.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    // Reads to the end even when nobody wants the text, so that the command cannot block on a full
    // pipe. A line longer than the buffer arrives in pieces that join up again.
    while (fgets(buffer, sizeof buffer, pipe)) {
        if (output) *output += buffer;
    }
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts one instance (its port from TREELINE_PORT_RANGE when that is set); its pid, and
// its port, or 0 when it did not start.
pid_t StartInstance(const _tOptions& options, const std::string& database, const std::string& secretFile,
                    int index, int& port) {
    port = 0;
    const pid_t pid = RankingBench::StartService(
        {"--db", database, "--secret-file", secretFile, "--threads", std::to_string(options.threads)},
        options.folder + "/instance-" + std::to_string(index) + ".log", port);
    if (pid < 0) port = 0;
    return pid;
}

_tPhase RunPhase(const _tOptions& options, const std::vector<int>& ports, bool submit) {
    constexpr long kMaxRequestsPerConnection = 2000000;
    const size_t connections = static_cast<size_t>(options.connections) * ports.size();
    std::vector<std::vector<double>> latencies(connections);
    std::vector<long> failures(connections, 0);
    std::vector<std::thread> threads;
    auto started = Clock::now();
    auto until = started + std::chrono::seconds(options.seconds);
    for (size_t c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            const int port = ports[c % ports.size()];
            std::mt19937_64 random(c * 7919 + (submit ? 1 : 2));
            std::uniform_int_distribution<long> anyPlayer(0, options.players - 1);
            std::uniform_int_distribution<int> anyScore(0, 50);
            int fd = -1;
            std::string buffer;
            auto& mine = latencies[c];
            mine.reserve(100000);
            for (long k = 0; k < kMaxRequestsPerConnection && Clock::now() < until; ++k) {
                const long i = anyPlayer(random);
                const std::string request =
                    submit ? RankingBench::SubmitRequest(i, anyScore(random)) : RankingBench::OwnRankRequest(i);
                auto sent = Clock::now();
                int status = RankingBench::Exchange(port, fd, request, buffer);
                mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                if (status != 200) ++failures[c];
            }
            if (fd >= 0) close(fd);
        });
    }
    for (auto& t : threads) t.join();
    _tPhase phase;
    phase.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (size_t c = 0; c < connections; ++c) {
        phase.latencies.insert(phase.latencies.end(), latencies[c].begin(), latencies[c].end());
        phase.failures += failures[c];
    }
    phase.requests = static_cast<long>(phase.latencies.size());
    std::sort(phase.latencies.begin(), phase.latencies.end());
    return phase;
}

// Counts failed requests too, so a rate should be read together with the failed column.
double Rate(const _tPhase& p) { return p.seconds > 0 ? static_cast<double>(p.requests) / p.seconds : 0; }

void PrintRow(const std::string& setup, const char* kind, const _tPhase& p) {
    std::printf("%-16s %-9s %9ld %10.0f %8.0f %8.0f %8ld\n", setup.c_str(), kind, p.requests, Rate(p),
                RankingBench::Percentile(p.latencies, 0.50), RankingBench::Percentile(p.latencies, 0.99), p.failures);
    std::fflush(stdout);
}

// Runs both phases on instances started on database; false when one did not start.
bool Measure(const _tOptions& options, const std::string& setup, const std::string& database,
             const std::string& secretFile, int instances, _tPhase& own, _tPhase& submit) {
    std::vector<pid_t> pids;
    std::vector<int> ports;
    bool ok = true;
    for (int i = 0; i < instances; ++i) {
        int port = 0;
        pid_t pid = StartInstance(options, database, secretFile, i, port);
        // Kept even when no port was announced, so that the process is still stopped and reaped
        // below.
        if (pid > 0) pids.push_back(pid);
        if (port == 0) ok = false;
        ports.push_back(port);
    }
    if (ok) {
        // Queries run first, on the data as it was copied; the submissions then change it.
        own = RunPhase(options, ports, false);
        PrintRow(setup, "own-rank", own);
        submit = RunPhase(options, ports, true);
        PrintRow(setup, "submit", submit);
    } else {
        std::fprintf(stderr, "ranking_scaling: an instance did not start (see %s/instance-*.log)\n",
                     options.folder.c_str());
    }
    // All are signalled before the first wait, so they shut down side by side. Waiting for them
    // keeps a finished set-up from taking processor time or database sessions from the next.
    for (pid_t pid : pids) kill(pid, SIGTERM);
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    return ok;
}

// pgbench on the cluster: a database of 1 000 000 accounts, then transactions of one
// UPDATE of a random account each (synchronous commit on, as the service's writes), for
// options.seconds at each connection count; the transactions per second, 0 on a failure.
bool PgbenchReference(const _tOptions& options, const std::string& base, const std::vector<int>& clients,
                      std::vector<double>& rates) {
    const std::string url = base + "pgref";
    const std::string script = options.folder + "/pgbench-update.sql";
    FILE* file = std::fopen(script.c_str(), "w");
    if (!file) return false;
    std::fputs("\\set aid random(1, 1000000)\nUPDATE pgbench_accounts SET abalance = abalance + 1 WHERE aid = :aid;\n",
               file);
    std::fclose(file);
    if (Run("psql -q '" + base + "postgres' -c 'CREATE DATABASE pgref' >/dev/null") != 0 ||
        Run("pgbench -i -q -s 10 '" + url + "' >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "ranking_scaling: pgbench could not set up its tables\n");
        return false;
    }
    rates.clear();
    for (int c : clients) {
        std::string output;
        const std::string n = std::to_string(c);
        Run("pgbench -n -M prepared -c " + n + " -j 2 -T " + std::to_string(options.seconds) + " -f '" + script +
                "' '" + url + "' 2>/dev/null",
            &output);
        const size_t at = output.find("tps = ");
        const double tps = at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + 6);
        std::printf("%-16s %-9s %9s %10.0f %8s %8s %8s\n", ("pgbench x" + n).c_str(), "update", "-", tps, "-", "-",
                    "-");
        std::fflush(stdout);
        rates.push_back(tps);
    }
    Run("psql -q '" + base + "postgres' -c 'DROP DATABASE pgref' >/dev/null");
    return true;
}

bool ParseOptions(int argc, char** argv, _tOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--players") {
            options.players = std::atol(value);
        } else if (name == "--seconds") {
            options.seconds = std::atoi(value);
        } else if (name == "--connections") {
            options.connections = std::atoi(value);
        } else if (name == "--threads") {
            options.threads = std::atoi(value);
        } else if (name == "--folder") {
            options.folder = value;
        } else if (name == "--pgbench") {
            options.pgbench = std::string(value) == "1";
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && options.players > 0 && options.seconds > 0 && options.seconds <= 60 &&
           options.connections > 0 && options.connections <= 128 && options.threads > 0 && options.threads <= 64 &&
           !options.folder.empty() && options.folder.find('\'') == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    _tOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ranking_scaling [--players N] [--seconds S<=60] [--connections C<=128] "
                     "[--threads T<=64] [--folder DIR] [--pgbench 1]\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    mkdir(options.folder.c_str(), 0711);
    const std::string seed = options.folder + "/seed.db";
    const std::string work = options.folder + "/ranking.db";
    const std::string secretFile = options.folder + "/ranking.db.secret";
    const std::string cluster = options.folder + "/cluster";
    const std::string script = std::string(TREELINE_SOURCE_DIR) + "/scripts/pg-cluster";
    if (RankingBench::StoredPlayers(seed) != options.players) {
        auto started = Clock::now();
        std::string error;
        if (!RankingBench::Seed(options.players, seed, secretFile, error)) {
            std::fprintf(stderr, "ranking_scaling: %s\n", error.c_str());
            return 1;
        }
        std::printf("seeded %ld players in %.1f s\n", options.players,
                    std::chrono::duration<double>(Clock::now() - started).count());
    }
    // A cluster of the run's own, with commits flushed to disk as in service.
    Run("'" + script + "' stop '" + cluster + "' 2>/dev/null");
    std::string url;
    if (Run("'" + script + "' start '" + cluster +
                "' fsync=on full_page_writes=on shared_buffers=1GB max_wal_size=8GB max_connections=400",
            &url) != 0) {
        std::fprintf(stderr, "ranking_scaling: cannot start a PostgreSQL cluster\n");
        return 1;
    }
    url = url.substr(0, url.find('\n'));
    const std::string base = url.substr(0, url.rfind('/') + 1);
    auto started = Clock::now();
    std::string output;
    bool ok = Run("psql -q '" + base + "postgres' -c 'CREATE DATABASE seed' >/dev/null") == 0 &&
              Run("'" + std::string(TREELINE_RANKING_BINARY) + "' migrate --from '" + seed + "' --to '" + base +
                      "seed'",
                  &output) == 0;
    std::printf("copied into PostgreSQL in %.1f s%s\n", std::chrono::duration<double>(Clock::now() - started).count(),
                ok ? "" : " (failed)");
    std::printf("%ld players, %d s per phase, %d connections and %d threads per instance\n", options.players,
                options.seconds, options.connections, options.threads);
    std::printf("%-16s %-9s %9s %10s %8s %8s %8s\n", "setup", "phase", "requests", "req/s", "p50 us", "p99 us",
                "failed");
    // The database's own commit rate beside ours: at the connections of one instance and of two.
    std::vector<double> pgbench;
    if (ok && options.pgbench) PgbenchReference(options, base, {options.connections, 2 * options.connections}, pgbench);
    _tPhase own[4], submit[4];
    if (ok) {
        // SQLite: a fresh copy of the seed.
        ok = Run("cp '" + seed + "' '" + work + "' && rm -f '" + work + "-wal' '" + work + "-shm'") == 0 &&
             Measure(options, "sqlite x1", work, secretFile, 1, own[0], submit[0]);
    }
    const int counts[] = {1, 2, 4};
    for (int k = 0; ok && k < 3; ++k) {
        // Each set-up on a fresh copy of the copied database.
        std::string name = "run" + std::to_string(counts[k]);
        ok = Run("psql -q '" + base + "postgres' -c 'CREATE DATABASE " + name +
                 " TEMPLATE seed STRATEGY FILE_COPY' >/dev/null") == 0 &&
             Measure(options, "postgres x" + std::to_string(counts[k]), base + name, secretFile, counts[k],
                     own[k + 1], submit[k + 1]);
    }
    if (ok) {
        std::printf("scaling from 1 to 2 PostgreSQL instances: own-rank %.2f, submit %.2f\n",
                    Rate(own[2]) / Rate(own[1]), Rate(submit[2]) / Rate(submit[1]));
        std::printf("scaling from 1 to 4 PostgreSQL instances: own-rank %.2f, submit %.2f\n",
                    Rate(own[3]) / Rate(own[1]), Rate(submit[3]) / Rate(submit[1]));
        if (pgbench.size() == 2 && pgbench[0] > 0 && pgbench[1] > 0) {
            std::printf("submit against pgbench's one-row UPDATE: 1 instance (%d connections) %.2f, "
                        "2 instances (%d connections) %.2f\n",
                        options.connections, Rate(submit[1]) / pgbench[0], 2 * options.connections,
                        Rate(submit[2]) / pgbench[1]);
        }
    }
    Run("'" + script + "' stop '" + cluster + "'");
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((work + suffix).c_str());
    return ok ? 0 : 1;
}
