// ranking_load: load test of treeline-ranking over loopback.
//
//   ranking_load [--players N] [--seconds S] [--connections C] [--server-threads T] [--folder DIR]
//
// T: the service's --threads (default: the service's own default).
//
// Seeds a database with N players (default 1 000 000), each with a result in
// ranking 0 (higher first), then starts the real service on a free loopback port
// and runs two closed-loop phases of S seconds (default 5) with C connections
// (default 32), each kept alive and sending one request at a time: own-rank
// queries and score submissions with valid keys, of random players. Prints
// requests per second and latency percentiles per phase. Every loop is bounded
// by time and by count; the service is stopped at the end. The seeded database
// is kept in DIR (default /tmp/treeline-ranking-bench) and reused when it holds
// N players and has the page size the service gives a new database; each run
// works on a fresh copy of it, so runs start alike.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

struct _tOptions {
    long players = 1000000;
    int seconds = 5;
    int connections = 32;
    int serverThreads = 0;  // 0: the service's default
    std::string folder = "/tmp/treeline-ranking-bench";
};

std::string Uuid(long i) {
    char text[32];
    std::snprintf(text, sizeof text, "bench-%08ld", i);
    return text;
}

std::string Password(long i) {
    char text[32];
    std::snprintf(text, sizeof text, "benchPw%08ldx", i);
    return text;
}

int InitialScore(long i) { return static_cast<int>((i * 2654435761u) % 51); }

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::fprintf(stderr, "ranking_load: %s\n", message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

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

// The page size of a database, 0 when it cannot be read.
long PageSize(const std::string& path) {
    sqlite3* db = nullptr;
    long size = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            size = static_cast<long>(sqlite3_column_int64(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return size;
}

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

// Writes N players and their results straight into a new database, with the
// counts the service keeps beside them.
bool Seed(const _tOptions& options, const std::string& database, const std::string& secretFile) {
    unlink(database.c_str());
    unlink((database + "-wal").c_str());
    unlink((database + "-shm").c_str());
    std::string error;
    PasswordVault vault;
    SqliteStore store;
    if (!PasswordVault::Load(secretFile, vault, error) || !store.Open(database, error)) {
        std::fprintf(stderr, "ranking_load: %s\n", error.c_str());
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return false;
    bool ok = Exec(db, "PRAGMA synchronous=OFF; BEGIN");
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* result = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db, "INSERT INTO players(id, uuid, name, sealed, registered) VALUES(?1, ?2, ?3, ?4, 0)",
                            -1, &player, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db,
                            "INSERT INTO results(board, player, score, ord, seq, achieved) "
                            "VALUES(1, ?1, ?2, ?3, ?1, 0)",
                            -1, &result, nullptr) == SQLITE_OK;
    long counts[51] = {};
    auto started = Clock::now();
    for (long i = 0; ok && i < options.players; ++i) {
        std::string uuid = Uuid(i);
        char name[16];
        std::snprintf(name, sizeof name, "b%ld", i % 10000000);
        std::string sealed;
        ok = vault.Seal(Password(i), uuid, sealed);
        sqlite3_bind_int64(player, 1, i + 1);
        sqlite3_bind_text(player, 2, uuid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(player, 3, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(player, 4, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(player) == SQLITE_DONE;
        sqlite3_reset(player);
        int score = InitialScore(i);
        ++counts[score];
        sqlite3_bind_int64(result, 1, i + 1);
        sqlite3_bind_int64(result, 2, score);
        sqlite3_bind_int64(result, 3, -score);
        ok = ok && sqlite3_step(result) == SQLITE_DONE;
        sqlite3_reset(result);
    }
    sqlite3_finalize(player);
    sqlite3_finalize(result);
    sqlite3_stmt* count = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO result_counts(board, score, players) VALUES(1, ?1, ?2)", -1,
                                  &count, nullptr) == SQLITE_OK;
    for (int s = 0; ok && s <= 50; ++s) {
        sqlite3_bind_int(count, 1, s);
        sqlite3_bind_int64(count, 2, counts[s]);
        ok = sqlite3_step(count) == SQLITE_DONE;
        sqlite3_reset(count);
    }
    sqlite3_finalize(count);
    ok = ok && Exec(db, "COMMIT") && Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
    std::printf("seeded %ld players in %.1f s\n", options.players,
                std::chrono::duration<double>(Clock::now() - started).count());
    return ok;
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

pid_t StartServer(const _tOptions& options, const std::string& database, const std::string& secretFile,
                  int& port) {
    int out[2];
    if (pipe(out) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        int log = open((options.folder + "/service.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) dup2(log, STDERR_FILENO);
        std::string threads = std::to_string(options.serverThreads);
        if (options.serverThreads > 0) {
            execl(TREELINE_RANKING_BINARY, TREELINE_RANKING_BINARY, "--port", "0", "--db", database.c_str(),
                  "--secret-file", secretFile.c_str(), "--threads", threads.c_str(), static_cast<char*>(nullptr));
        } else {
            execl(TREELINE_RANKING_BINARY, TREELINE_RANKING_BINARY, "--port", "0", "--db", database.c_str(),
                  "--secret-file", secretFile.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while (text.find('\n') == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "ranking_load: the service did not start: %s\n", text.c_str());
        return -1;
    }
    port = std::atoi(text.c_str() + colon + 1);
    return pid;
}

int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One request and its answer on a kept-alive connection; reconnects when the
// service closed it. Returns the status, 0 on a failure.
int Exchange(int port, int& fd, const std::string& request, std::string& buffer) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (fd < 0) fd = Connect(port);
        if (fd < 0) return 0;
        bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
        buffer.clear();
        size_t need = std::string::npos;
        size_t head = std::string::npos;
        char chunk[4096];
        while (sent) {
            if (head != std::string::npos && buffer.size() >= need) break;
            ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<size_t>(n));
            if (head == std::string::npos && (head = buffer.find("\r\n\r\n")) != std::string::npos) {
                size_t field = buffer.find("Content-Length: ");
                need = head + 4 + (field < head ? std::strtoul(buffer.c_str() + field + 16, nullptr, 10) : 0);
            }
        }
        if (head != std::string::npos && buffer.size() >= need) {
            int status = std::atoi(buffer.c_str() + 9);
            if (buffer.find("Connection: close") < head) {
                close(fd);
                fd = -1;
            }
            return status;
        }
        close(fd);
        fd = -1;  // closed by the service between requests: once more on a new connection
    }
    return 0;
}

std::string Request(const char* path, const std::string& body) {
    return std::string("POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct _tPhaseResult {
    long requests = 0;
    long failures = 0;
    double seconds = 0;
    std::vector<double> latencies;  // microseconds
};

_tPhaseResult RunPhase(const _tOptions& options, int port, bool submit) {
    constexpr long kMaxRequestsPerConnection = 2000000;
    std::vector<std::vector<double>> latencies(static_cast<size_t>(options.connections));
    std::vector<long> failures(static_cast<size_t>(options.connections), 0);
    std::vector<std::thread> threads;
    auto started = Clock::now();
    auto until = started + std::chrono::seconds(options.seconds);
    for (int c = 0; c < options.connections; ++c) {
        threads.emplace_back([&, c] {
            std::mt19937_64 random(static_cast<uint64_t>(c) * 7919 + (submit ? 1 : 2));
            std::uniform_int_distribution<long> anyPlayer(0, options.players - 1);
            std::uniform_int_distribution<int> anyScore(0, 50);
            int fd = -1;
            std::string buffer;
            auto& mine = latencies[static_cast<size_t>(c)];
            mine.reserve(200000);
            for (long k = 0; k < kMaxRequestsPerConnection && Clock::now() < until; ++k) {
                long i = anyPlayer(random);
                std::string uuid = Uuid(i);
                std::string password = Password(i);
                std::string body = "kvs=YsjgtyuT&uuid=" + uuid + "&password=" + password;
                std::string request;
                if (submit) {
                    int score = anyScore(random);
                    std::string key;
                    SubmitKey::Make(0, score, uuid, password, key);
                    request = Request("/kestrin/kvs_score_2_2.php", body + "&score=" + std::to_string(score) +
                                                                        "&mode=0&point=" + key + "&reverse=1");
                } else {
                    request = Request("/kestrin/kvs_onlyrank_2_2.php", body + "&mode=0&reverse=1");
                }
                auto sent = Clock::now();
                int status = Exchange(port, fd, request, buffer);
                mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                if (status != 200) ++failures[static_cast<size_t>(c)];
            }
            if (fd >= 0) close(fd);
        });
    }
    for (auto& t : threads) t.join();
    _tPhaseResult result;
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (size_t c = 0; c < latencies.size(); ++c) {
        result.latencies.insert(result.latencies.end(), latencies[c].begin(), latencies[c].end());
        result.failures += failures[c];
    }
    result.requests = static_cast<long>(result.latencies.size());
    std::sort(result.latencies.begin(), result.latencies.end());
    return result;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[index];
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
        } else if (name == "--folder") {
            options.folder = value;
        } else {
            return false;
        }
    }
    return options.players > 0 && options.seconds > 0 && options.seconds <= 120 && options.connections > 0 &&
           options.connections <= 512 && options.serverThreads >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    _tOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ranking_load [--players N] [--seconds S<=120] [--connections C<=512] "
                     "[--server-threads T] [--folder DIR]\n");
        return 2;
    }
    mkdir(options.folder.c_str(), 0700);
    const std::string seed = options.folder + "/seed.db";
    const std::string database = options.folder + "/ranking.db";
    const std::string secretFile = options.folder + "/ranking.db.secret";
    // A seed made by an older build with another page size is made again.
    bool reuse = StoredPlayers(seed) == options.players && PageSize(seed) == NewPageSize(options.folder);
    if (!reuse && !Seed(options, seed, secretFile)) return 1;
    if (!CopyFile(seed, database)) return 1;
    int port = 0;
    pid_t server = StartServer(options, database, secretFile, port);
    if (server < 0) return 1;
    std::printf("service on 127.0.0.1:%d, %s threads; %d connections, %d s per phase, %ld players\n", port,
                options.serverThreads > 0 ? std::to_string(options.serverThreads).c_str() : "default",
                options.connections, options.seconds, options.players);
    std::printf("%-10s %10s %10s %9s %9s %9s %9s\n", "phase", "requests", "req/s", "p50 us", "p99 us",
                "p99.9 us", "failed");
    for (bool submit : {false, true}) {
        _tPhaseResult r = RunPhase(options, port, submit);
        std::printf("%-10s %10ld %10.0f %9.0f %9.0f %9.0f %9ld\n", submit ? "submit" : "own-rank", r.requests,
                    static_cast<double>(r.requests) / r.seconds, Percentile(r.latencies, 0.50),
                    Percentile(r.latencies, 0.99), Percentile(r.latencies, 0.999), r.failures);
        std::fflush(stdout);
    }
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    // The seed stays for the next run; the worked copy goes.
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((database + suffix).c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
