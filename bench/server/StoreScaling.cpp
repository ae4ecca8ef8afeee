// ranking_scaling: the ranking service's stores under load over loopback, in one
// run: SQLite with one instance, then PostgreSQL with 1, 2 and 4 instances
// sharing one database.
//
//   ranking_scaling [--players N] [--seconds S] [--connections C] [--threads T] [--folder DIR]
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
// the cluster are stopped at the end. DIR (default /tmp/treeline-ranking-scaling)
// keeps the seeded SQLite file for the next run.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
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

#include "PasswordVault.h"
#include "SqliteStore.h"
#include "SubmitKey.h"

namespace {

using Clock = std::chrono::steady_clock;

// Connections and threads count per instance, so with the defaults the set-up of four instances
// runs 128 client connections against 32 service threads. ParseOptions checks the ranges.
struct _tOptions {
    long players = 1000000;
    int seconds = 5;
    int connections = 32;
    int threads = 8;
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

// Derived from the player's number alone, so a load thread can name a seeded player without
// reading the database: 42 gives bench-00000042. The reuse check in main compares just the number
// of players, so a change here or in Password needs seed.db deleted by hand.
std::string Uuid(long i) {
    char text[32];
    std::snprintf(text, sizeof text, "bench-%08ld", i);
    return text;
}

// Seed seals this text and RunPhase sends it, so both must get the same result for a number: 42
// gives benchPw00000042x.
std::string Password(long i) {
    char text[32];
    std::snprintf(text, sizeof text, "benchPw%08ldx", i);
    return text;
}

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

// Gives -1 for a file that is absent, unreadable or has no players table. That never equals a
// valid --players value, so main then seeds. Opening read-only keeps SQLite from creating an empty
// file here.
long StoredPlayers(const std::string& path) {
    sqlite3* db = nullptr;
    long count = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM players", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            count = static_cast<long>(sqlite3_column_int64(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

// N players and their results written straight into a new SQLite database,
// with the counts the service keeps beside them.
bool Seed(const _tOptions& options, const std::string& database, const std::string& secretFile) {
    // The side files go too: a write-ahead log left from an earlier database must not lie beside
    // the new one.
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((database + suffix).c_str());
    std::string error;
    PasswordVault vault;
    {
        // The inserts below need their tables to exist once this block ends, since nothing else
        // here creates them. The store is gone before the raw connection opens, while the vault
        // lives on to seal the passwords.
        SqliteStore store;
        if (!PasswordVault::Load(secretFile, vault, error) || !store.Open(database, error)) {
            std::fprintf(stderr, "ranking_scaling: %s\n", error.c_str());
            return false;
        }
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return false;
    bool ok = sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* result = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db, "INSERT INTO players(id, uuid, name, sealed, registered) VALUES(?1, ?2, ?3, ?4, 0)",
                            -1, &player, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db,
                            "INSERT INTO results(board, player, score, ord, seq, achieved) "
                            "VALUES(1, ?1, ?2, ?3, ?1, 0)",
                            -1, &result, nullptr) == SQLITE_OK;
    // One slot for each score from 0 to 50, written to result_counts after the loop.
    long counts[51] = {};
    for (long i = 0; ok && i < options.players; ++i) {
        std::string uuid = Uuid(i);
        std::string name = "b" + std::to_string(i % 10000000);
        std::string sealed;
        ok = vault.Seal(Password(i), uuid, sealed);
        // Ids start at 1 while i starts at 0, so bench-00000000 has id 1. The result row uses the
        // same id as its player and as its seq.
        sqlite3_bind_int64(player, 1, i + 1);
        sqlite3_bind_text(player, 2, uuid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(player, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(player, 4, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(player) == SQLITE_DONE;
        sqlite3_reset(player);
        // The factor leaves remainder 1 when divided by 51, so scores go round from 0 to 50 as i
        // grows (player 52 gets 1) and are spread evenly. The value must stay within 0 to 50, as
        // it indexes counts on the next line.
        int score = static_cast<int>((i * 2654435761u) % 51);
        ++counts[score];
        sqlite3_bind_int64(result, 1, i + 1);
        sqlite3_bind_int64(result, 2, score);
        // The negated score makes ascending ord put the best first: 50 is stored as -50 and sorts
        // before 0.
        sqlite3_bind_int64(result, 3, -score);
        ok = ok && sqlite3_step(result) == SQLITE_DONE;
        sqlite3_reset(result);
    }
    sqlite3_finalize(player);
    sqlite3_finalize(result);
    sqlite3_stmt* count = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO result_counts(board, score, players) VALUES(1, ?1, ?2)", -1,
                                  &count, nullptr) == SQLITE_OK;
    // Scores that no player has get a row as well, with a count of 0.
    for (int s = 0; ok && s <= 50; ++s) {
        sqlite3_bind_int(count, 1, s);
        sqlite3_bind_int64(count, 2, counts[s]);
        ok = sqlite3_step(count) == SQLITE_DONE;
        sqlite3_reset(count);
    }
    sqlite3_finalize(count);
    // main copies seed.db without its side files, so the checkpoint must move the whole log into
    // the main file. It follows COMMIT because it cannot run inside the transaction.
    ok = ok && sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    // After a failure the transaction is still open and closing rolls it back, so the next run
    // finds no players and seeds again.
    sqlite3_close(db);
    return ok;
}

// Starts one instance; its port, or 0 when it did not start.
pid_t StartInstance(const _tOptions& options, const std::string& database, const std::string& secretFile,
                    int index, int& port) {
    // Carries the instance's standard output to this process, which learns the port from it.
    int out[2];
    if (pipe(out) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::string log = options.folder + "/instance-" + std::to_string(index) + ".log";
        if (!freopen(log.c_str(), "w", stderr)) _exit(126);
        std::string threads = std::to_string(options.threads);
        // Port 0 lets the system pick a free port, so several instances can run side by side.
        execl(TREELINE_RANKING_BINARY, TREELINE_RANKING_BINARY, "--port", "0", "--db", database.c_str(),
              "--secret-file", secretFile.c_str(), "--threads", threads.c_str(), static_cast<char*>(nullptr));
        // Reached when execl failed. _exit skips the flush of stdio buffers inherited from the
        // parent, whose pending output would otherwise appear twice.
        _exit(127);
    }
    // While the parent held this end open, the read below would never see end of file from an
    // instance that died before printing a line.
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    // A read may return part of a line, so pieces are gathered until a newline comes or the
    // instance closes its output.
    while (text.find('\n') == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    size_t colon = text.rfind(':');
    port = colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
    return pid;
}

// Opens a blocking loopback connection that the caller must close, or returns -1. A failed socket
// call ends there too, since connect then fails on the invalid descriptor.
int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Sends a small request at once instead of letting the system hold it back to merge it with
    // later data, which would distort the latencies.
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Bounds each recv, so an instance that stops answering cannot hang a load thread and with it
    // the join in RunPhase.
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One request and its answer on a kept-alive connection; the status, 0 on a failure.
int Exchange(int port, int& fd, const std::string& request, std::string& buffer) {
    // The service may have closed a kept connection since the last request, so a failure gets one
    // more try on a new connection. The latency the caller measures covers both tries.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (fd < 0) fd = Connect(port);
        if (fd < 0) return 0;
        bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
        buffer.clear();
        size_t need = std::string::npos, head = std::string::npos;
        char chunk[4096];
        while (sent) {
            if (head != std::string::npos && buffer.size() >= need) break;
            ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<size_t>(n));
            if (head == std::string::npos && (head = buffer.find("\r\n\r\n")) != std::string::npos) {
                // The 16 skips the field name, colon and space. With the blank line found at 80
                // and a length of 5, the answer is whole at 80 + 4 + 5 = 89 bytes. A match beyond
                // head lies in the body and does not count; the body is then taken as empty.
                size_t field = buffer.find("Content-Length: ");
                need = head + 4 + (field < head ? std::strtoul(buffer.c_str() + field + 16, nullptr, 10) : 0);
            }
        }
        if (head != std::string::npos && buffer.size() >= need) {
            // Closing now makes the next call connect afresh instead of spending its first try on
            // a dead connection.
            if (buffer.find("Connection: close") < head) {
                close(fd);
                fd = -1;
            }
            // The status starts after the nine characters of "HTTP/1.1 ".
            return std::atoi(buffer.c_str() + 9);
        }
        close(fd);
        fd = -1;
    }
    return 0;
}

// Runs one thread per connection, each waiting for its answer before it sends again, so there are
// never more requests under way than connections.
_tPhase RunPhase(const _tOptions& options, const std::vector<int>& ports, bool submit) {
    constexpr long kMaxRequestsPerConnection = 2000000;
    const size_t connections = static_cast<size_t>(options.connections) * ports.size();
    // Each thread writes to its own slot and the outer vectors keep their size while threads run,
    // so no lock is needed. The slots are read after the joins.
    std::vector<std::vector<double>> latencies(connections);
    std::vector<long> failures(connections, 0);
    std::vector<std::thread> threads;
    auto started = Clock::now();
    auto until = started + std::chrono::seconds(options.seconds);
    for (size_t c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            // Deals connections out in turn: with 2 ports and 64 connections, even ones go to the
            // first and odd ones to the second, 32 each.
            const int port = ports[c % ports.size()];
            // The fixed seed gives connection c the same sequence of players and scores in each
            // set-up, so set-ups are compared on like work.
            std::mt19937_64 random(c * 7919 + (submit ? 1 : 2));
            std::uniform_int_distribution<long> anyPlayer(0, options.players - 1);
            std::uniform_int_distribution<int> anyScore(0, 50);
            int fd = -1;
            std::string buffer;
            auto& mine = latencies[c];
            mine.reserve(100000);
            // Time is checked between requests, so the last one may finish after the deadline.
            for (long k = 0; k < kMaxRequestsPerConnection && Clock::now() < until; ++k) {
                long i = anyPlayer(random);
                std::string uuid = Uuid(i), password = Password(i);
                std::string body = "kvs=YsjgtyuT&uuid=" + uuid + "&password=" + password;
                const char* path = "/kestrin/kvs_onlyrank_2_2.php";
                if (submit) {
                    int score = anyScore(random);
                    std::string key;
                    // The key is made from the same score, uuid and password that the body
                    // carries. This happens before the clock is read, so it adds nothing to the
                    // latency, though it does take time from the connection's request rate.
                    SubmitKey::Make(0, score, uuid, password, key);
                    body += "&score=" + std::to_string(score) + "&point=" + key;
                    path = "/kestrin/kvs_score_2_2.php";
                }
                body += "&mode=0&reverse=1";
                std::string request = std::string("POST ") + path +
                                      " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\n\r\n" + body;
                auto sent = Clock::now();
                int status = Exchange(port, fd, request, buffer);
                mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                if (status != 200) ++failures[c];
            }
            if (fd >= 0) close(fd);
        });
    }
    for (auto& t : threads) t.join();
    _tPhase phase;
    // The time really taken, including requests that ran past the deadline, since those are
    // counted as well.
    phase.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (size_t c = 0; c < connections; ++c) {
        phase.latencies.insert(phase.latencies.end(), latencies[c].begin(), latencies[c].end());
        phase.failures += failures[c];
    }
    phase.requests = static_cast<long>(phase.latencies.size());
    // Percentile relies on this order.
    std::sort(phase.latencies.begin(), phase.latencies.end());
    return phase;
}

// Takes the sample at the rounded-down rank, without interpolation: for 200 samples and p = 0.99,
// 0.99 * 199 = 197.01 gives index 197. An empty list gives 0.
double Percentile(const std::vector<double>& sorted, double p) {
    return sorted.empty() ? 0 : sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))];
}

// Counts failed requests too, so a rate should be read together with the failed column.
double Rate(const _tPhase& p) { return p.seconds > 0 ? static_cast<double>(p.requests) / p.seconds : 0; }

void PrintRow(const std::string& setup, const char* kind, const _tPhase& p) {
    std::printf("%-16s %-9s %9ld %10.0f %8.0f %8.0f %8ld\n", setup.c_str(), kind, p.requests, Rate(p),
                Percentile(p.latencies, 0.50), Percentile(p.latencies, 0.99), p.failures);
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
        } else {
            return false;
        }
    }
    // An odd argc means that each option has a value; the loop skips a lone last name and this
    // test refuses it. Text that is not a number becomes 0 and fails the lower bounds.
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
                     "[--threads T<=64] [--folder DIR]\n");
        return 2;
    }
    // An ignored signal stays ignored across fork and exec, so instances start with this setting
    // too. StartInstance closes its end of their output pipe after the first line, and later
    // output then gets an error instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    // The result is not checked because the folder normally exists from an earlier run.
    mkdir(options.folder.c_str(), 0711);
    const std::string seed = options.folder + "/seed.db";
    const std::string work = options.folder + "/ranking.db";
    const std::string secretFile = options.folder + "/ranking.db.secret";
    const std::string cluster = options.folder + "/cluster";
    const std::string script = std::string(TREELINE_SOURCE_DIR) + "/scripts/pg-cluster";
    if (StoredPlayers(seed) != options.players) {
        auto started = Clock::now();
        if (!Seed(options, seed, secretFile)) return 1;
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
    // The script's first output line is the address of a database in the cluster. Cutting it after
    // the last slash gives a base to which each database name is appended.
    url = url.substr(0, url.find('\n'));
    const std::string base = url.substr(0, url.rfind('/') + 1);
    auto started = Clock::now();
    std::string output;
    // The database named seed receives the migrated rows and is never served itself, so it stays
    // unchanged as the template for the set-ups.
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
    // Index 0 is SQLite; 1, 2 and 3 are PostgreSQL with 1, 2 and 4 instances.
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
        // PostgreSQL refuses to copy a template that has other sessions, so nothing may stay
        // connected to seed. FILE_COPY copies the files themselves instead of writing each block
        // to the log.
        ok = Run("psql -q '" + base + "postgres' -c 'CREATE DATABASE " + name +
                 " TEMPLATE seed STRATEGY FILE_COPY' >/dev/null") == 0 &&
             Measure(options, "postgres x" + std::to_string(counts[k]), base + name, secretFile, counts[k],
                     own[k + 1], submit[k + 1]);
    }
    if (ok) {
        // Each instance brings its own connections, so the load grows with the instances and 2.00
        // would be perfect scaling. Rates of 10000 and 17000 print 1.70.
        std::printf("scaling from 1 to 2 PostgreSQL instances: own-rank %.2f, submit %.2f\n",
                    Rate(own[2]) / Rate(own[1]), Rate(submit[2]) / Rate(submit[1]));
        std::printf("scaling from 1 to 4 PostgreSQL instances: own-rank %.2f, submit %.2f\n",
                    Rate(own[3]) / Rate(own[1]), Rate(submit[3]) / Rate(submit[1]));
    }
    // Also reached when the copy or a set-up failed, so the cluster does not outlive the run.
    Run("'" + script + "' stop '" + cluster + "'");
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((work + suffix).c_str());
    return ok ? 0 : 1;
}
