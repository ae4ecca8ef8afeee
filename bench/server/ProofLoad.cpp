// ranking_proofs: proofs of verified scores under load. Seeds a SQLite database
// with players, records autoplay games of the normal mode on known seeds, hands
// each game's seed to a player whose stored result is that game's score (the
// seeds written straight into the database, issued an hour ago, sealed with the
// service's secret), starts the service on loopback and measures own-rank and
// submit requests, first alone, then with proofs sent beside them at a target
// rate; each proof is replayed by the service's workers and verifies.
//
//   ranking_proofs [--seconds 5] [--players 100000] [--rate 2000] [--replay-workers 4]
//                  [--connections 8 (each of own-rank and submit)] [--games 64] [--folder DIR]
//                  [--postgres 1]
//
// With --postgres 1 the database (seeds included) is copied with migrate into a
// throw-away PostgreSQL cluster of the run's own (scripts/pg-cluster, fsync on),
// which the service then serves.
//
// Printed: requests, rate, p50, p99, p99.9 (microseconds) of own ranks and
// submissions per phase and the ratio of their p99s; the proofs sent, verified,
// refused and answered busy, their rate and latency; the load average. Every
// loop is bounded in count and time.

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

#include "AutoplaySession.h"
#include "PasswordVault.h"
#include "PlayRecord.h"
#include "PlayRecorder.h"
#include "ProofDesk.h"
#include "RankingBench.h"
#include "SqliteStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// The values here are the defaults, kept for each option the command line leaves out; ParseOptions
// clamps the numbers given for the others. connections counts each kind on its own, so 8 means 16
// request threads in RunPhase.
struct _tOptions {
    int seconds = 5;
    long players = 100000;
    int rate = 2000;
    int replayWorkers = 4;
    int connections = 8;
    int games = 64;
    bool postgres = false;
    std::string folder;
};

// Runs a shell command, reads its standard output to the end and returns its exit status, or -1
// when the pipe cannot be opened or the command did not exit normally. Output is appended to
// *output, not put in its place, and is read and dropped when output is null. Standard error is
// not captured unless the command redirects it.
int Run(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) {
        if (output) *output += buffer;
    }
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct _tGame {
    uint32_t seed = 0;
    int score = 0;
    std::string record;  // bytes
    // An index from 0 to players - 1, not a database id: RankingBench::Uuid turns it into the uuid
    // that WriteSeeds looks up.
    long player = 0;     // the seeded player who proves it
};

// One proof ready to send. There are many more of these than games, so the record's bytes are not
// copied.
struct _tProof {
    long player = 0;
    int score = 0;
    long long id = 0;
    std::string seal;
    // Points into an element of main's games vector, so that vector must neither change nor go
    // away while proofs are in use.
    const std::string* record = nullptr;
};

// Plays the normal mode from the given seed until the recorder's observer has seen a replayable
// game that also encodes, and returns that game; it is empty if none came within the 60 * 60 * 30
// bound given to runUntil. The player field stays 0 until main picks a prover.
std::optional<_tGame> Record(uint32_t seed, int missAt) {
    std::optional<_tGame> out;
    // The observer is shared by all sessions and holds a reference to the local out, so it must be
    // cleared before this function returns. Once out is set, later games of the same session are
    // ignored.
    PlayRecorder::SetObserver([&out, seed](const PlayRecorder& r) {
        if (out || !r.isReplayable()) return;
        std::vector<uint8_t> bytes;
        if (!PlayRecord::Encode(r.record(), bytes)) return;
        out = _tGame{seed, r.score(), std::string(bytes.begin(), bytes.end()), 0};
    });
    {
        AutoplayOptions options;
        options.headless = true;
        options.offline = true;
        options.mode = 0;
        options.seed = seed;
        options.missAt = missAt;
        AutoplaySession session(options);
        session.runUntil([&out] { return out.has_value(); }, 60 * 60 * 30);
    }
    PlayRecorder::SetObserver(PlayRecorder::Observer());
    return out;
}

// Reads the 1, 5 and 15 minute averages from Linux's /proc. Where that file cannot be read, the
// result is only the two separating spaces.
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// The proofs' seeds, written into the database the service will serve.
bool WriteSeeds(const std::string& database, const std::string& secretFile, const std::vector<_tGame>& games,
                long count, std::vector<_tProof>& proofs) {
    // The key is derived from the same secret file the service is started with, so the seals made
    // below match the ones the service works out itself.
    PasswordVault vault;
    std::string error;
    std::array<uint8_t, 32> key{};
    if (!PasswordVault::Load(secretFile, vault, error) || !ProofDesk::SealKey(vault, key)) {
        std::fprintf(stderr, "ranking_proofs: %s\n", error.c_str());
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return false;
    // One transaction around all the inserts, so that SQLite does not commit to disk once for each
    // of the thousands of rows.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* find = nullptr;
    sqlite3_stmt* add = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM players WHERE uuid = ?1", -1, &find, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO play_seeds(player, mode, start, value, issued) VALUES(?1, 0, 0, ?2, ?3)", -1,
                       &add, nullptr);
    // Milliseconds since the epoch, moved back by 3,600,000, which is one hour. The same number
    // goes into the row and into the seal below, and the two must agree.
    const int64_t issued = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count() -
                           3600 * 1000;
    bool ok = find && add;
    for (long n = 0; n < count && ok; ++n) {
        // The games are dealt out in turn. With 64 games, rows 0, 64 and 128 all carry game 0: the
        // same seed value and player, but each with a row id and a seal of its own, so one
        // recorded game serves many proofs.
        const _tGame& game = games[static_cast<size_t>(n) % games.size()];
        const std::string uuid = RankingBench::Uuid(game.player);
        sqlite3_bind_text(find, 1, uuid.c_str(), -1, SQLITE_TRANSIENT);
        // The player must already be in the database. A uuid that is not found clears ok, which
        // skips the insert and ends the loop.
        ok = sqlite3_step(find) == SQLITE_ROW;
        const int64_t player = ok ? sqlite3_column_int64(find, 0) : 0;
        // A statement has to be reset after stepping before SQLite accepts new bindings, hence the
        // reset of both statements in every round.
        sqlite3_reset(find);
        sqlite3_bind_int64(add, 1, player);
        sqlite3_bind_int64(add, 2, game.seed);
        sqlite3_bind_int64(add, 3, issued);
        ok = ok && sqlite3_step(add) == SQLITE_DONE;
        sqlite3_reset(add);
        ProofStore::_tSeed seed;
        // Taken straight after the insert on the same connection, so it is the id of the row just
        // written. The seal is made over it, which is why the row must exist before the proof can
        // be built.
        seed.id = sqlite3_last_insert_rowid(db);
        seed.value = game.seed;
        seed.issued = issued;
        proofs.push_back({game.player, game.score, seed.id, ProofDesk::SealWith(key, uuid, seed), &game.record});
    }
    // Both statements must be finalized before the close, or SQLite refuses to close the
    // connection. Finalizing a null statement does nothing, so this also holds when a prepare
    // failed.
    sqlite3_finalize(find);
    sqlite3_finalize(add);
    // After a failure COMMIT is left out, and closing the connection rolls the open transaction
    // back: either all the seeds are written or none.
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The samples of one connection, or of one kind of request once RunPhase has merged them. Failed
// requests leave a sample in micros too, so its size counts requests sent, not requests answered
// well.
struct _tLatencies {
    std::vector<double> micros;
    long failures = 0;
};

// Sorts the samples in place, which is why r is not const. The p99 ratios main prints at the end
// use the same sets after they were sorted here.
void PrintRow(const char* phase, const char* kind, _tLatencies& r, double seconds) {
    std::sort(r.micros.begin(), r.micros.end());
    std::printf("%-14s %-9s %9zu %9.0f/s %8.0f %8.0f %8.0f  failures %ld\n", phase, kind, r.micros.size(),
                static_cast<double>(r.micros.size()) / seconds, RankingBench::Percentile(r.micros, 0.5),
                RankingBench::Percentile(r.micros, 0.99), RankingBench::Percentile(r.micros, 0.999), r.failures);
}

// Gives each connection a loopback source address of its own. The last two numbers are 1.1 for c =
// 0, 1.250 for c = 249 and 2.1 for c = 250. With the most connections allowed, c reaches 2 * 256 +
// 128 - 1 = 639, which gives 3.140.
std::string ClientAddress(int c) { return "127.0." + std::to_string(1 + c / 250) + "." + std::to_string(1 + c % 250); }

// One phase: own-rank and submit connections in closed loops for options.seconds,
// and with proofs, senders that keep to options.rate proofs a second.
void RunPhase(const _tOptions& options, int port, const std::set<long>& provers, const std::vector<_tProof>* proofs,
              _tLatencies& own, _tLatencies& submit, _tLatencies& proved, long& verified, long& refused, long& busy,
              double& seconds) {
    constexpr long kMaxRequests = 2000000;
    constexpr int kSenders = 128;  // enough that the rate is offered while proofs wait for their replays
    // One slot per thread, all made before the first thread starts, so each thread writes to its
    // own without a lock and the references stay valid. With 8 connections, slots 0 to 7 are own
    // ranks, 8 to 15 submissions and 16 to 143 proof senders; the merge at the end relies on this
    // order.
    std::vector<_tLatencies> each(static_cast<size_t>(2 * options.connections + kSenders));
    std::atomic<long> next{0}, ok{0}, no{0}, full{0};
    std::vector<std::thread> threads;
    const auto started = Clock::now();
    const auto until = started + std::chrono::seconds(options.seconds);
    for (int c = 0; c < 2 * options.connections; ++c) {
        threads.emplace_back([&, c] {
            const bool submits = c >= options.connections;
            // The seed is fixed per connection, so both phases draw the same sequence of players
            // and scores, and differ only in how far they get through it.
            std::mt19937_64 random(static_cast<uint64_t>(c) * 7919 + 3);
            std::uniform_int_distribution<long> anyPlayer(0, options.players - 1);
            std::uniform_int_distribution<int> anyScore(0, 50);
            int fd = -1;
            std::string buffer;
            const std::string from = ClientAddress(c);
            _tLatencies& mine = each[static_cast<size_t>(c)];
            // A closed loop: the next request goes out only after the last one was answered, so a
            // slower service also receives fewer requests. The count bounds the loop besides the
            // clock, and skipped provers use it up too.
            for (long k = 0; k < kMaxRequests && Clock::now() < until; ++k) {
                long i = anyPlayer(random);
                if (submits && provers.count(i)) continue;  // their results are what the proofs prove
                const std::string request = submits ? RankingBench::SubmitRequest(i, anyScore(random))
                                                    : RankingBench::OwnRankRequest(i);
                const auto sent = Clock::now();
                const int status = RankingBench::Exchange(port, fd, request, buffer, from.c_str());
                // Recorded before the status is looked at, so failed requests weigh in the
                // percentiles as well.
                mine.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                if (status != 200) ++mine.failures;
            }
            if (fd >= 0) close(fd);
        });
    }
    if (proofs) {
        for (int s = 0; s < kSenders; ++s) {
            threads.emplace_back([&, s] {
                int fd = -1;
                std::string buffer;
                const std::string from = ClientAddress(2 * options.connections + s);
                // The senders' slots come after those of the own-rank and submit connections.
                _tLatencies& mine = each[static_cast<size_t>(2 * options.connections + s)];
                // Each sender keeps to its share of the rate: proof k at started + k / share.
                const double share = static_cast<double>(options.rate) / kSenders;
                for (long k = 0; k < kMaxRequests; ++k) {
                    // With 2000 proofs a second over 128 senders the share is 15.625, so a
                    // sender's proofs fall due 64 ms apart. Due times count from the start of the
                    // phase, not from the last answer: a sender held up by a slow replay finds the
                    // next one already due, does not sleep and catches up.
                    const auto due = started + std::chrono::microseconds(static_cast<long long>(1e6 * k / share));
                    if (due >= until || Clock::now() >= until) break;
                    std::this_thread::sleep_until(due);
                    // The shared counter hands each proof to one sender only, so no seed is sent
                    // twice. A sender that draws a number past the end stops.
                    const long n = next.fetch_add(1);
                    if (n >= static_cast<long>(proofs->size())) break;
                    const _tProof& p = (*proofs)[static_cast<size_t>(n)];
                    const std::string request = RankingBench::ProofRequest(p.player, p.score, p.id, p.seal, *p.record);
                    // Latency runs from the actual sending, not from the due time, so a sender's
                    // own delay is not part of it.
                    const auto sent = Clock::now();
                    const int status = RankingBench::Exchange(port, fd, request, buffer, from.c_str());
                    mine.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
                    // Refused (422) and busy (503) are answers the run counts on their own. Only
                    // other statuses are failures, so verified, refused, busy and failures add up
                    // to the proofs sent.
                    if (status == 200) {
                        ++ok;
                    } else if (status == 422) {
                        ++no;
                    } else if (status == 503) {
                        ++full;
                    } else {
                        ++mine.failures;
                    }
                }
                if (fd >= 0) close(fd);
            });
        }
    }
    for (auto& t : threads) t.join();
    // Taken after the last thread has ended. Requests under way at the deadline are still waited
    // for, so this can be longer than options.seconds, and the printed rates divide by this real
    // time.
    seconds = std::chrono::duration<double>(Clock::now() - started).count();
    // The results are cleared first because the merge below appends.
    own = submit = proved = {};
    for (size_t c = 0; c < each.size(); ++c) {
        _tLatencies& into = c < static_cast<size_t>(options.connections)       ? own
                            : c < static_cast<size_t>(2 * options.connections) ? submit
                                                                                : proved;
        into.micros.insert(into.micros.end(), each[c].micros.begin(), each[c].micros.end());
        into.failures += each[c].failures;
    }
    verified = ok.load();
    refused = no.load();
    busy = full.load();
}

// Reads the arguments as pairs of name and value. Numbers out of range are clamped, not refused:
// --players 10 gives 1000, and a value that is not a number reads as 0, so --rate abc gives 1. An
// unknown name returns false, and main prints the usage.
bool ParseOptions(int argc, char** argv, _tOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const long value = std::atol(argv[i + 1]);
        if (name == "--seconds") {
            options.seconds = static_cast<int>(std::clamp(value, 1L, 120L));
        } else if (name == "--players") {
            options.players = std::clamp(value, 1000L, 2000000L);
        } else if (name == "--rate") {
            options.rate = static_cast<int>(std::clamp(value, 1L, 100000L));
        } else if (name == "--replay-workers") {
            options.replayWorkers = static_cast<int>(std::clamp(value, 1L, 64L));
        } else if (name == "--connections") {
            options.connections = static_cast<int>(std::clamp(value, 1L, 256L));
        } else if (name == "--games") {
            options.games = static_cast<int>(std::clamp(value, 1L, 1000L));
        } else if (name == "--postgres") {
            options.postgres = value != 0;
        } else if (name == "--folder") {
            options.folder = argv[i + 1];
        } else {
            return false;
        }
    }
    // The program's name plus whole pairs makes an odd count. An even one means a last name
    // without its value, which the loop above never looks at.
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    _tOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ranking_proofs [--seconds 5] [--players 100000] [--rate 2000] [--replay-workers 4] "
                     "[--connections 8] [--games 64] [--folder DIR] [--postgres 1]\n");
        return 2;
    }
    std::string folder = options.folder;
    if (folder.empty()) {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array. A folder
        // made here is removed at the end of the run; one given with --folder is kept.
        char pattern[] = "/tmp/ranking-proofs-XXXXXX";
        if (!mkdtemp(pattern)) return 1;
        folder = pattern;
    }
    // mkdtemp creates the folder with mode 0700. 0711 lets other users pass through to a path they
    // know, but not list what is there.
    chmod(folder.c_str(), 0711);  // the cluster's own user (scripts/pg-cluster) makes its folder inside
    const std::string database = folder + "/ranking.db", secret = folder + "/ranking.db.secret";
    std::printf("load average before: %s\n", LoadAverage().c_str());

    // The games, each proven by a seeded player whose stored result is its score.
    std::vector<_tGame> games;
    std::set<long> provers;
    long candidate = 0;
    for (int k = 0; k < options.games; ++k) {
        // Every eighth game gets -1; the others get values from 5 to 44: k = 0 gives 5, k = 1
        // gives 12 and k = 6 gives 5 + 42 % 40 = 7. As 7 and 40 share no factor, the values spread
        // over that whole range before they repeat.
        const int missAt = k % 8 == 7 ? -1 : 5 + (k * 7) % 40;
        std::optional<_tGame> game = Record(1000u + static_cast<uint32_t>(k), missAt);
        if (!game) continue;
        // Walks round the players from where the last search stopped, for at most one full turn,
        // until one has this game's score as the initial score.
        for (long tries = 0; tries < options.players && RankingBench::InitialScore(candidate) != game->score;
             ++tries) {
            candidate = (candidate + 1) % options.players;
        }
        // The walk may have ended without a match, or come round to a player who already proves
        // another game. Such a game is dropped, so each prover has exactly one game and there may
        // be fewer games than asked for.
        if (RankingBench::InitialScore(candidate) != game->score || provers.count(candidate)) continue;
        game->player = candidate;
        provers.insert(candidate);
        candidate = (candidate + 1) % options.players;
        games.push_back(std::move(*game));
    }
    if (games.empty()) {
        std::fprintf(stderr, "ranking_proofs: no game recorded\n");
        return 1;
    }
    // The records are parsed back only to print the average size of the work a proof brings.
    double frames = 0, bytes = 0;
    for (const _tGame& g : games) {
        PlayRecord r;
        PlayRecord::Parse(reinterpret_cast<const uint8_t*>(g.record.data()), g.record.size(), r);
        frames += r.FrameCount();
        bytes += static_cast<double>(g.record.size());
    }
    std::printf("games: %zu, %.0f frames and %.0f record bytes on average\n", games.size(),
                frames / static_cast<double>(games.size()), bytes / static_cast<double>(games.size()));

    std::string error;
    // Seeding comes before the other database steps: WriteSeeds looks its players up in this
    // database and loads this secret file.
    if (!RankingBench::Seed(options.players, database, secret, error)) {
        std::fprintf(stderr, "ranking_proofs: %s\n", error.c_str());
        return 1;
    }
    {
        // Opened only for its schema update. The block closes the store again before WriteSeeds
        // opens a connection of its own and inserts into play_seeds.
        SqliteStore store;
        if (!store.Open(database, error)) {  // brings the schema up to date
            std::fprintf(stderr, "ranking_proofs: %s\n", error.c_str());
            return 1;
        }
    }
    std::vector<_tProof> proofs;
    // One second's worth more than the target needs: 2000 a second for 5 seconds gives 10000 +
    // 2000 = 12000 seeds.
    const long count = static_cast<long>(options.rate) * options.seconds + options.rate;
    if (!WriteSeeds(database, secret, games, count, proofs)) {
        std::fprintf(stderr, "ranking_proofs: cannot write the seeds\n");
        return 1;
    }
    std::string served = database;
    const std::string cluster = folder + "/cluster";
    const std::string script = std::string(TREELINE_SOURCE_DIR) + "/scripts/pg-cluster";
    if (options.postgres) {
        std::string url;
        // Stops a cluster that may still run in this folder, as when --folder names one used
        // before. The status is ignored, since usually there is none to stop.
        Run("'" + script + "' stop '" + cluster + "' 2>/dev/null");
        if (Run("'" + script + "' start '" + cluster + "' fsync=on max_connections=200", &url) != 0) {
            std::fprintf(stderr, "ranking_proofs: cannot start a PostgreSQL cluster\n");
            return 1;
        }
        // The script's first line of output is the cluster's URL. Cutting it after the last slash
        // leaves a base to which either database name can be added.
        url = url.substr(0, url.find('\n'));
        const std::string base = url.substr(0, url.rfind('/') + 1);
        std::string said;
        // The new database is created over a connection to the existing postgres one, then filled
        // from the SQLite file. This has to follow WriteSeeds, so that the seeds are copied too;
        // the proofs name the row ids given there.
        if (Run("psql -q '" + base + "postgres' -c 'CREATE DATABASE proofs' >/dev/null") != 0 ||
            Run("'" + std::string(TREELINE_RANKING_BINARY) + "' migrate --from '" + database + "' --to '" + base +
                    "proofs'",
                &said) != 0) {
            std::fprintf(stderr, "ranking_proofs: the copy into PostgreSQL failed\n%s", said.c_str());
            Run("'" + script + "' stop '" + cluster + "'");
            return 1;
        }
        served = base + "proofs";
        std::printf("store: PostgreSQL (copied with migrate)\n");
    } else {
        std::printf("store: SQLite\n");
    }
    int port = 0;
    // Started only once the data is complete. It gets the secret file the seals were made with,
    // and the port it listens on comes back in port.
    pid_t pid = RankingBench::StartService({"--db", served, "--secret-file", secret, "--replay-workers",
                                            std::to_string(options.replayWorkers), "--seed-lifetime", "86400"},
                                           folder + "/service.log", port);
    if (pid < 0) return 1;

    std::printf("%-14s %-9s %9s %11s %8s %8s %8s   (microseconds)\n", "phase", "request", "count", "rate", "p50",
                "p99", "p99.9");
    // Index 0 is the phase without proofs, index 1 the phase with them.
    _tLatencies own[2], submit[2], proved[2];
    long verified = 0, refused = 0, busy = 0;
    double seconds[2] = {};
    long ignored[3];
    // The phase without proofs runs first, on the same service and data, as the baseline for the
    // ratios below. No senders run in it, so its proof counters have nothing to tell.
    RunPhase(options, port, provers, nullptr, own[0], submit[0], proved[0], ignored[0], ignored[1], ignored[2],
             seconds[0]);
    RunPhase(options, port, provers, &proofs, own[1], submit[1], proved[1], verified, refused, busy, seconds[1]);
    PrintRow("without proofs", "own rank", own[0], seconds[0]);
    PrintRow("without proofs", "submit", submit[0], seconds[0]);
    PrintRow("with proofs", "own rank", own[1], seconds[1]);
    PrintRow("with proofs", "submit", submit[1], seconds[1]);
    PrintRow("with proofs", "proof", proved[1], seconds[1]);
    std::printf("proofs: %.0f/s target, %zu sent, %ld verified (%.0f/s), %ld refused, %ld busy (503)\n",
                static_cast<double>(options.rate), proved[1].micros.size(), verified,
                static_cast<double>(verified) / seconds[1], refused, busy);
    // 1.00 means the proofs cost the other requests nothing at p99; 2.00 means their p99 doubled.
    std::printf("p99 with proofs / without: own rank %.2f, submit %.2f\n",
                RankingBench::Percentile(own[1].micros, 0.99) / RankingBench::Percentile(own[0].micros, 0.99),
                RankingBench::Percentile(submit[1].micros, 0.99) / RankingBench::Percentile(submit[0].micros, 0.99));
    std::printf("load average after: %s\n", LoadAverage().c_str());
    // The service is asked to end and waited for before the cluster it may be using is stopped and
    // the folder with its database and log is removed.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (options.postgres) Run("'" + script + "' stop '" + cluster + "'");
    if (options.folder.empty()) std::filesystem::remove_all(folder);
    return 0;
}
