#include "RankingBench.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PasswordVault.h"
#include "SqliteStore.h"
#include "SubmitKey.h"

namespace RankingBench {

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

namespace {

// The first column of the first row of a statement on a database opened read-only; fallback
// when it cannot be read.
long ReadOne(const std::string& path, const char* sql, long fallback) {
    sqlite3* db = nullptr;
    long value = fallback;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            value = static_cast<long>(sqlite3_column_int64(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

bool PortIsFree(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return free;
}

}  // namespace

long StoredPlayers(const std::string& path) { return ReadOne(path, "SELECT COUNT(*) FROM players", -1); }

long PageSize(const std::string& path) { return ReadOne(path, "PRAGMA page_size", 0); }

bool Seed(long players, const std::string& database, const std::string& secretFile, std::string& error) {
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((database + suffix).c_str());
    PasswordVault vault;
    {
        // The service's own schema, made by the store itself.
        SqliteStore store;
        if (!PasswordVault::Load(secretFile, vault, error) || !store.Open(database, error)) return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
        error = "cannot open " + database;
        sqlite3_close(db);
        return false;
    }
    bool ok = Exec(db, "PRAGMA synchronous=OFF; BEGIN", error);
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
    for (long i = 0; ok && i < players; ++i) {
        const std::string uuid = Uuid(i);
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
        const int score = InitialScore(i);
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
    if (!ok && error.empty()) error = sqlite3_errmsg(db);
    ok = ok && Exec(db, "COMMIT", error) && Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", error);
    sqlite3_close(db);
    return ok;
}

bool ChoosePort(int& port) {
    port = 0;
    const char* range = std::getenv("TREELINE_PORT_RANGE");
    if (!range || !*range) return true;
    int low = 0, high = 0;
    if (std::sscanf(range, "%d-%d", &low, &high) != 2 || low < 1 || high > 65535 || low > high) {
        std::fprintf(stderr, "TREELINE_PORT_RANGE: \"%s\" is not LOW-HIGH\n", range);
        return false;
    }
    // From a place of this process's own, so that tools started together try different ports first.
    const int span = high - low + 1;
    const int start = static_cast<int>(getpid() % span);
    for (int k = 0; k < span; ++k) {
        const int candidate = low + (start + k) % span;
        if (PortIsFree(candidate)) {
            port = candidate;
            return true;
        }
    }
    std::fprintf(stderr, "TREELINE_PORT_RANGE: no free port in %d-%d\n", low, high);
    return false;
}

pid_t StartService(const std::vector<std::string>& arguments, const std::string& logPath, int& port) {
    const int given = port;
    // Another program may take a port of the range between the choice and the service's bind:
    // a service that did not start is started again on another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        int chosen = given;
        if (given == 0 && !ChoosePort(chosen)) return -1;
        int out[2];
        if (pipe(out) != 0) return -1;
        const std::string portText = std::to_string(chosen);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (log >= 0) dup2(log, STDERR_FILENO);
            std::vector<const char*> argv = {TREELINE_RANKING_BINARY, "--port", portText.c_str()};
            for (const std::string& a : arguments) argv.push_back(a.c_str());
            argv.push_back(nullptr);
            execv(TREELINE_RANKING_BINARY, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(out[1]);
        if (pid < 0) {
            close(out[0]);
            return -1;
        }
        std::string text;
        char buffer[256];
        ssize_t n;
        while (text.find('\n') == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(n));
        }
        close(out[0]);
        const size_t colon = text.rfind(':');
        if (colon != std::string::npos) {
            port = std::atoi(text.c_str() + colon + 1);
            return pid;
        }
        waitpid(pid, nullptr, 0);
        if (chosen == 0) break;  // any free port: nothing to try again with
    }
    std::fprintf(stderr, "the ranking service did not start (see %s)\n", logPath.c_str());
    return -1;
}

int Connect(int port, const char* from) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    if (inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
        close(fd);
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);  // also bounds connect
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int Exchange(int port, int& fd, const std::string& request, std::string& buffer, const char* from) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (fd < 0) fd = Connect(port, from);
        if (fd < 0) return 0;
        const bool sent =
            send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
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
            const int status = std::atoi(buffer.c_str() + 9);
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

std::string Post(const char* path, const std::string& body) {
    return std::string("POST ") + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string OwnRankRequest(long player) {
    return Post("/kestrin/kvs_onlyrank_2_2.php",
                "kvs=YsjgtyuT&uuid=" + Uuid(player) + "&password=" + Password(player) + "&mode=0&reverse=1");
}

std::string SubmitRequest(long player, int score) {
    const std::string uuid = Uuid(player), password = Password(player);
    std::string key;
    SubmitKey::Make(0, score, uuid, password, key);
    return Post("/kestrin/kvs_score_2_2.php", "kvs=YsjgtyuT&uuid=" + uuid + "&password=" + password +
                                                  "&score=" + std::to_string(score) + "&mode=0&point=" + key +
                                                  "&reverse=1");
}

std::string ProofRequest(long player, int score, long long seedId, const std::string& seal,
                         const std::string& record) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string encoded;
    uint32_t bits = 0;
    int held = 0;
    for (unsigned char b : record) {
        bits = (bits << 8) | b;
        held += 8;
        while (held >= 6) {
            held -= 6;
            encoded += kAlphabet[(bits >> held) & 63];
        }
    }
    if (held > 0) encoded += kAlphabet[(bits << (6 - held)) & 63];
    return Post("/treeline/play_proof.php", "uuid=" + Uuid(player) + "&password=" + Password(player) +
                                                "&mode=0&score=" + std::to_string(score) +
                                                "&seed_id=" + std::to_string(seedId) + "&seal=" + seal +
                                                "&record=" + encoded);
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))];
}

}  // namespace RankingBench
