// treeline-ranking: the ranking service the game's world ranking talks to.
//
//   treeline-ranking --port P --db FILE|URL [--listen ADDR] [--key-offset N] [--secret-file FILE]
//                    [--threads N] [--db-connections N] [--head-timeout S] [--read-timeout S]
//                    [--write-timeout S] [--max-connections N] [--reserved-connections N] [--min-rate B]
//                    [--connections-per-address N]
//                    [--registrations-per-minute N] [--web-root DIR] [--house-ads DIR]
//                    [--lists all|verified] [--seed-lifetime S] [--replay-workers N] [--game-resources DIR]
//                    [--replay-worker PATH] [--replay-time-limit S] [--seed-clock-file FILE]
//
//   treeline-ranking migrate --from FILE --to URL
//   treeline-ranking verify --player UUID --db FILE|URL [--game-resources DIR] [--replay-worker PATH]
//   treeline-ranking hide --player UUID --db FILE|URL
//   treeline-ranking unhide --player UUID --db FILE|URL
//
// --db names a SQLite file, or a PostgreSQL database by a "postgresql://" URL
// (shared by any number of instances; --secret-file is then required).
//
// Listens on 127.0.0.1 unless --listen names another address; --port 0 picks a
// free port. Prints "listening on ADDR:PORT" on standard output and standard
// error once it accepts connections, then one log line per request on standard
// error. Stops on SIGINT or SIGTERM.

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpServer.h"
#include "PasswordVault.h"
#include "PgConnection.h"
#include "PlayRecord.h"
#include "ProofDesk.h"
#include "ProofStore.h"
#include "RankCounts.h"
#include "ReplayPool.h"
#include "RankingService.h"
#include "StaticFiles.h"
#include "RankingStore.h"
#include "StoreCopy.h"
#include "StoreSession.h"
#include "SubmitKey.h"

namespace {

// The initial values are what a run gets when an option is absent. ParseOptions overwrites them,
// then main hands http to the server, proofs to the ProofDesk and the rest to the vault, store,
// service, replay pool and static files.
struct _tOptions {
    HttpServer::_tSettings http;
    std::string database;
    // Empty means not given; ParseOptions then derives a name from a SQLite database or refuses a
    // PostgreSQL one.
    std::string secretFile;
    // 0 means not given, since --db-connections accepts only 1 or more. main passes it on to the
    // store unchanged.
    int dbConnections = 0;
    int32_t keyOffset = SubmitKey::Offset();
    int registrationsPerMinute = 20;
    std::string webRoot;
    std::string houseAds = TREELINE_HOUSE_AD_DIR;  // "" = none
    // Decides what a failed mount of the house-ad pages means in main: the start is abandoned when
    // the operator named the folder, but only a message is printed when the built-in default is in
    // use.
    bool houseAdsGiven = false;
    ProofDesk::_tSettings proofs;
    int replayWorkers = 2;
    std::string gameResources = TREELINE_GAME_RESOURCE_DIR;
    std::string replayWorker;  // "" = beside this program
    int replaySeconds = 30;
    bool help = false;
};

// Looked for in ReplayPool::OwnFolder() by both main and Verify when --replay-worker is not given.
constexpr const char* kWorkerName = "treeline-replay-worker";
// A proof's body: the record (at most PlayRecord::kMaxBytes) in base64url, and the other fields.
constexpr size_t kProofBodyLimit = PlayRecord::kMaxBytes / 3 * 4 + 8 + 4096;

// This is a printf format, not plain text: its one %d takes SubmitKey::Offset(), so each caller
// must pass that value, and a literal percent sign added here must be doubled.
constexpr const char* kUsage =
    "usage: treeline-ranking --port P --db FILE|URL [options]\n"
    "  --port P              TCP port, 0 for any free port (printed once listening)\n"
    "  --db FILE             SQLite database, created when absent\n"
    "  --db URL              PostgreSQL database (postgresql://...), shared by many instances;\n"
    "                        tables are created or upgraded on start\n"
    "  --listen ADDR         address to listen on (default 127.0.0.1)\n"
    "  --key-offset N        submit-key offset (default: the build's, %d)\n"
    "  --secret-file FILE    32-byte secret that enciphers the stored passwords\n"
    "                        (default FILE.secret beside a SQLite database; made on first run;\n"
    "                        required with a PostgreSQL URL, the same file for every instance)\n"
    "  --threads N           worker threads (default: one per processor, at most 16)\n"
    "  --db-connections N    PostgreSQL connections for reads and registrations (default: one per thread)\n"
    "  --head-timeout S      seconds for a request's line and headers to arrive (default 5)\n"
    "  --read-timeout S      seconds for a whole request to arrive, and for an idle connection (default 10)\n"
    "  --write-timeout S     seconds for a client to take an answer (default 10)\n"
    "  --max-connections N   connections served at once (default 4096); when full, a connection that\n"
    "                        holds no request makes room for a new one; only with none is it answered 503\n"
    "  --reserved-connections N\n"
    "                        of those, slots only connections holding a request may take (default an eighth)\n"
    "  --min-rate B          bytes a second a request body must arrive at, at the least (default 256, 0 none)\n"
    "  --connections-per-address N\n"
    "                        connections served at once from one address (default 64); more are answered 429\n"
    "  --registrations-per-minute N\n"
    "                        registrations accepted from one address, N at once then N a minute\n"
    "                        (default 20, 0 for no limit); more are answered 429\n"
    "  --web-root DIR        also serve the web files of DIR (GET, HEAD), \"/\" being treeline.html:\n"
    "                        the game's browser page (build/web/dist), which then talks to this\n"
    "                        service as its own origin\n"
    "  --house-ads DIR       serve the house-ad page and the icon page with their images from DIR\n"
    "                        at /api/production/ (default: the pages shipped with the game; \"\" for none)\n"
    "  --lists all|verified  what the lists and own ranks answer: every result (default) or verified ones\n"
    "  --seed-lifetime S     seconds a play seed may be used for a proof (default 7200)\n"
    "  --replay-workers N    replay worker processes for proofs (default 2; 0: no verified scores)\n"
    "  --game-resources DIR  the game's resources the replays read (default: the build's assets)\n"
    "  --replay-worker PATH  the replay worker program (default: treeline-replay-worker beside this one)\n"
    "  --replay-time-limit S seconds a replay may take before its worker is started again (default 30)\n"
    "  --seed-clock-file F   milliseconds added to the clock of seeds, read from F at each seed and proof\n"
    "                        (for tests)\n"
    "\n"
    "  treeline-ranking migrate --from FILE --to URL\n"
    "  treeline-ranking verify --player UUID --db FILE|URL   replay the player's stored proofs again\n"
    "  treeline-ranking hide --player UUID --db FILE|URL     take the player out of every list\n"
    "  treeline-ranking unhide --player UUID --db FILE|URL   bring it back\n";

// Accepts text only when the whole of it is a decimal number from min to max. "12x", an empty
// string and a number too large for long long all fail, and value then keeps what it held. strtoll
// skips leading white space and takes a sign, so " +5" reads as 5.
bool ParseInteger(const char* text, long long min, long long max, long long& value) {
    // strtoll reports overflow through errno but does not reset it on success, so an error left by
    // an earlier call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
    value = v;
    return true;
}

// Walks argv in name and value pairs and stops at the first bad one with error set. An option
// given twice keeps its last value. --help returns true at once, before the required options are
// checked, so the caller must look at options.help before using anything else.
bool ParseOptions(int argc, char** argv, _tOptions& options, std::string& error) {
    unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the count is unknown, which gives 4 threads here. 6
    // processors give 6 and 32 give 16; the cap applies to this default only, as --threads accepts
    // up to 256.
    options.http.threads = cores == 0 ? 4 : static_cast<int>(cores > 16 ? 16 : cores);
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            return true;
        }
        // Every option other than help takes a value. This test comes before the name is looked
        // up, so an unknown option in last place is reported as missing its value.
        if (i + 1 >= argc) {
            error = "missing value after " + name;
            return false;
        }
        // Takes the next argument whatever it looks like, even one that starts with dashes, and
        // moves i past it so the loop goes on at the next name.
        const char* value = argv[++i];
        long long number = 0;
        if (name == "--port") {
            // The comma operator sets error first and then yields false as the returned value; the
            // numeric options below use the same form.
            if (!ParseInteger(value, 0, 65535, number)) return error = "bad --port", false;
            // The range given to ParseInteger is what keeps this narrowing cast from losing bits;
            // widen one only together with the other. The same holds for the casts below.
            options.http.port = static_cast<uint16_t>(number);
            // Port 0 is a valid request for any free port, so the number itself cannot show
            // whether --port was given.
            havePort = true;
        } else if (name == "--db") {
            options.database = value;
        } else if (name == "--listen") {
            options.http.address = value;
        } else if (name == "--key-offset") {
            if (!ParseInteger(value, INT32_MIN, INT32_MAX, number)) return error = "bad --key-offset", false;
            options.keyOffset = static_cast<int32_t>(number);
        } else if (name == "--secret-file") {
            options.secretFile = value;
        } else if (name == "--threads") {
            if (!ParseInteger(value, 1, 256, number)) return error = "bad --threads", false;
            options.http.threads = static_cast<int>(number);
        } else if (name == "--db-connections") {
            if (!ParseInteger(value, 1, 1024, number)) return error = "bad --db-connections", false;
            options.dbConnections = static_cast<int>(number);
        } else if (name == "--head-timeout") {
            if (!ParseInteger(value, 1, 3600, number)) return error = "bad --head-timeout", false;
            options.http.headTimeout = std::chrono::seconds(number);
        } else if (name == "--read-timeout") {
            if (!ParseInteger(value, 1, 3600, number)) return error = "bad --read-timeout", false;
            options.http.readTimeout = std::chrono::seconds(number);
        } else if (name == "--write-timeout") {
            if (!ParseInteger(value, 1, 3600, number)) return error = "bad --write-timeout", false;
            options.http.writeTimeout = std::chrono::seconds(number);
        } else if (name == "--max-connections") {
            if (!ParseInteger(value, 1, 1000000, number)) return error = "bad --max-connections", false;
            options.http.maxConnections = static_cast<int>(number);
        } else if (name == "--reserved-connections") {
            if (!ParseInteger(value, 0, 1000000, number)) return error = "bad --reserved-connections", false;
            options.http.reservedConnections = static_cast<int>(number);
        } else if (name == "--min-rate") {
            if (!ParseInteger(value, 0, 1000000000, number)) return error = "bad --min-rate", false;
            options.http.minBodyBytesPerSecond = static_cast<uint64_t>(number);
        } else if (name == "--connections-per-address") {
            if (!ParseInteger(value, 1, 1000000, number)) return error = "bad --connections-per-address", false;
            options.http.maxConnectionsPerAddress = static_cast<int>(number);
        } else if (name == "--registrations-per-minute") {
            if (!ParseInteger(value, 0, 1000000, number)) return error = "bad --registrations-per-minute", false;
            options.registrationsPerMinute = static_cast<int>(number);
        } else if (name == "--web-root") {
            options.webRoot = value;
        } else if (name == "--house-ads") {
            options.houseAds = value;
            // Set even for an empty value, but main then skips the mount altogether, so
            // --house-ads "" turns the pages off without an error.
            options.houseAdsGiven = true;
        } else if (name == "--lists") {
            if (std::string(value) != "all" && std::string(value) != "verified") return error = "bad --lists", false;
            // Needs replay workers: main refuses to start when this is set and --replay-workers is
            // 0. That is checked there because the two options may come in either order.
            options.proofs.verifiedLists = std::string(value) == "verified";
        } else if (name == "--seed-lifetime") {
            // The upper bound is 365 days in seconds, 31536000; 0 is accepted too.
            if (!ParseInteger(value, 0, 365LL * 86400, number)) return error = "bad --seed-lifetime", false;
            options.proofs.seedLifetimeSeconds = number;
        } else if (name == "--replay-workers") {
            if (!ParseInteger(value, 0, 256, number)) return error = "bad --replay-workers", false;
            options.replayWorkers = static_cast<int>(number);
        } else if (name == "--game-resources") {
            options.gameResources = value;
        } else if (name == "--replay-worker") {
            options.replayWorker = value;
        } else if (name == "--replay-time-limit") {
            if (!ParseInteger(value, 1, 3600, number)) return error = "bad --replay-time-limit", false;
            options.replaySeconds = static_cast<int>(number);
        } else if (name == "--seed-clock-file") {
            options.proofs.clockFile = value;
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    // Checked after the loop so that options may come in any order. A --db with an empty value
    // counts as absent.
    if (!havePort || options.database.empty()) {
        error = "--port and --db are required";
        return false;
    }
    if (options.secretFile.empty()) {
        if (RankingStore::IsUrl(options.database)) {
            error = "--secret-file is required with a PostgreSQL database";
            return false;
        }
        // For example, a database "rank.db" gets "rank.db.secret". A URL names no file to put the
        // secret beside, and instances sharing one database need the same secret to read its
        // passwords, hence the refusal above.
        options.secretFile = options.database + ".secret";
    }
    return true;
}

}  // namespace

// treeline-ranking migrate --from FILE --to URL: see StoreCopy.
int Migrate(int argc, char** argv) {
    std::string from, to;
    // argv[0] is the program and argv[1] the command word, so the pairs start at index 2.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name == "--from") {
            from = argv[i + 1];
        } else if (name == "--to") {
            to = argv[i + 1];
        } else {
            // An empty from fails the check below, so an unknown option ends in the usage message
            // instead of a copy with part of the command line ignored.
            from.clear();
            break;
        }
    }
    // A complete command line has an even argc: program, command and two pairs make 6. An odd one
    // has a name without a value at the end, which the loop does not reach, so it must be caught
    // here.
    if (from.empty() || !RankingStore::IsUrl(to) || argc % 2 != 0) {
        std::fprintf(stderr, "usage: treeline-ranking migrate --from SQLITE_FILE --to postgresql://...\n");
        return 2;
    }
    std::string report, error;
    bool ok = StoreCopy::Copy(from, to, report, error);
    // Printed before ok is tested, so that after a failure the operator still sees the steps
    // reported up to it.
    std::fputs(report.c_str(), stdout);
    if (!ok) {
        std::fprintf(stderr, "treeline-ranking: migrate: %s\n", error.c_str());
        return 1;
    }
    // The target goes through Redact because a PostgreSQL URL can carry a password, which must not
    // land in a terminal or log.
    std::printf("migrated %s to %s\n", from.c_str(), PgConnection::Redact(to).c_str());
    return 0;
}

namespace {

// The options of an operator command: --name value pairs; false for anything else.
bool CommandOptions(int argc, char** argv, const std::vector<std::string>& allowed,
                    std::map<std::string, std::string>& values) {
    // As in Migrate, whole pairs after the program and command make argc even, so a trailing name
    // without its value is refused.
    if (argc % 2 != 0) return false;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        bool known = false;
        for (const std::string& a : allowed) known = known || a == name;
        // A repeated option is refused here, unlike in ParseOptions and Migrate, where the last
        // one wins: two --player values would leave it unclear whose results are to change.
        if (!known || values.count(name)) return false;
        values[name] = argv[i + 1];
    }
    // Both callers need these two options. The others in allowed are optional, so a caller must
    // test for them with count before reading them.
    return values.count("--player") == 1 && values.count("--db") == 1;
}

// Integer division gives two neighbouring boards the same mode, for example 6 and 7 are both "mode
// 3"; the suffix is added for a board where a lower result ranks better.
std::string BoardName(int board) {
    return "mode " + std::to_string(board / 2) + (RankCounts::HigherFirst(board) ? "" : " (lower first)");
}

// treeline-ranking hide|unhide --player UUID --db ...: takes a player out of every
// list and rank count (its results wait aside), or brings it back.
int Hide(int argc, char** argv, bool hidden) {
    // Used in messages only; what happens to the player depends on hidden alone.
    const char* command = hidden ? "hide" : "unhide";
    std::map<std::string, std::string> values;
    if (!CommandOptions(argc, argv, {"--player", "--db"}, values)) {
        std::fprintf(stderr, "usage: treeline-ranking %s --player UUID --db FILE|URL\n", command);
        return 2;
    }
    std::string error;
    RankingStore::_tSettings settings;
    // The command does its work on this one thread, so the store is opened for a single worker.
    settings.workers = 1;
    std::unique_ptr<RankingStore> store = RankingStore::Open(values["--db"], settings, error);
    // ProofStore::Open runs only when the store opened, so error still holds the first failure and
    // one test of proofs covers both. Being declared after store, proofs is destroyed before the
    // store it was opened on.
    std::unique_ptr<ProofStore> proofs = store ? ProofStore::Open(*store, error) : nullptr;
    if (!proofs) {
        std::fprintf(stderr, "treeline-ranking: %s: %s\n", command, error.c_str());
        return 1;
    }
    int64_t moved = 0;
    ProofStore::Status status = proofs->SetHidden(values["--player"], hidden, moved);
    // Told apart from other failures so that a mistyped player id is not reported as a database
    // error.
    if (status == ProofStore::kNotFound) {
        std::fprintf(stderr, "treeline-ranking: %s: no player %s\n", command, values["--player"].c_str());
        return 1;
    }
    if (status != ProofStore::kOk) {
        std::fprintf(stderr, "treeline-ranking: %s: the database refused the change\n", command);
        return 1;
    }
    std::fprintf(stderr, "treeline-ranking: %s: player %s %s (%lld results %s)\n", command,
                 values["--player"].c_str(), hidden ? "hidden from every list" : "shown again",
                 static_cast<long long>(moved), hidden ? "set aside" : "back in the lists");
    // The result goes to standard output as one short line, apart from the fuller message on
    // standard error, for example "hide ID: 3 results".
    std::printf("%s %s: %lld results\n", command, values["--player"].c_str(), static_cast<long long>(moved));
    return 0;
}

// treeline-ranking verify --player UUID --db ...: replays every stored proof of
// the player again. A result is verified when one of its proofs (same board and
// score) replays to it, and no longer verified when none does.
int Verify(int argc, char** argv) {
    // Works in two passes. The first replays every proof and gathers the verdicts; the second
    // writes them to the store. They cannot be merged, because a mark may be removed only once it
    // is known that no proof of the same board and score passes.
    std::map<std::string, std::string> values;
    if (!CommandOptions(argc, argv, {"--player", "--db", "--game-resources", "--replay-worker"}, values)) {
        std::fprintf(stderr,
                     "usage: treeline-ranking verify --player UUID --db FILE|URL [--game-resources DIR] "
                     "[--replay-worker PATH]\n");
        return 2;
    }
    std::string error;
    RankingStore::_tSettings settings;
    settings.workers = 1;
    std::unique_ptr<RankingStore> store = RankingStore::Open(values["--db"], settings, error);
    std::unique_ptr<ProofStore> proofs = store ? ProofStore::Open(*store, error) : nullptr;
    int64_t player = 0;
    // Dropping proofs sends an unknown player into the shared failure branch below, with its own
    // text in error. Another failure of the lookup is reported in the same words.
    if (proofs && proofs->FindPlayer(values["--player"], player) != ProofStore::kOk) {
        error = "no player " + values["--player"];
        proofs.reset();
    }
    ReplayPool pool;
    ReplayPool::_tSettings replay;
    replay.program = values.count("--replay-worker") ? values["--replay-worker"]
                                                     : ReplayPool::OwnFolder() + "/" + kWorkerName;
    replay.resources = values.count("--game-resources") ? values["--game-resources"] : TREELINE_GAME_RESOURCE_DIR;
    // Proofs are replayed one after another, so a second worker would stay idle. timeLimit keeps
    // the pool's default, as this command has no option for it.
    replay.workers = 1;
    std::vector<ProofStore::_tProof> list;
    // The order matters: worker processes are started only once the store is open and the player
    // found. Proofs is given no error string, so when it is the call that fails, error is still
    // empty and the fixed text below is printed.
    if (!proofs || !pool.Start(replay, error) || proofs->Proofs(player, list) != ProofStore::kOk) {
        std::fprintf(stderr, "treeline-ranking: verify: %s\n", error.empty() ? "cannot read the proofs" : error.c_str());
        return 1;
    }
    std::vector<std::string> verdicts;
    std::map<std::pair<int, int64_t>, bool> good;  // (board, score) -> a proof of it replays
    for (const ProofStore::_tProof& proof : list) {
        // Turns the pool's callback into a plain wait: get() below blocks until the callback has
        // delivered the outcome. The callback holds the promise by reference, so the promise must
        // stay in scope until then.
        std::promise<ReplayPool::_tOutcome> replayed;
        pool.Reserve();
        pool.Replay(proof.record, [&replayed](const ReplayPool::_tOutcome& o) { replayed.set_value(o); });
        // Judge answers with an empty string when the outcome bears out the score, otherwise with
        // the reason, which becomes the stored verdict.
        std::string reason = ProofDesk::Judge(replayed.get_future().get(), proof.score);
        verdicts.push_back(reason.empty() ? "verified" : reason);
        // A missing key starts as false, and one pass is enough to keep it true. With two proofs
        // for board 2 and score 500, the first refused and the second passing, the entry ends true
        // and the mark is kept.
        good[{proof.board, proof.score}] = good[{proof.board, proof.score}] || reason.empty();
    }
    pool.Stop();
    int failures = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const ProofStore::_tProof& proof = list[i];
        const bool mark = verdicts[i] == "verified";
        bool marked = false;
        ProofStore::Status status = proofs->Conclude(proof, verdicts[i], mark, marked);
        // Uses the combined answer for the board and score, not this proof's own verdict, so a
        // refused proof does not take away a mark that another proof supports. When Conclude
        // failed, Unmark is not tried and the failed status is what gets counted.
        if (status == ProofStore::kOk && !good[{proof.board, proof.score}]) {
            status = proofs->Unmark(player, proof.board, proof.score);
        }
        // Counted rather than returned at once, so one failed write does not keep the remaining
        // verdicts from being stored.
        if (status != ProofStore::kOk) ++failures;
        std::printf("proof of seed %lld, %s, score %lld: %s%s\n", static_cast<long long>(proof.seed.id),
                    BoardName(proof.board).c_str(), static_cast<long long>(proof.score), verdicts[i].c_str(),
                    marked ? " (the stored result is marked verified)" : "");
        std::fprintf(stderr, "treeline-ranking: verify: player %s, proof of seed %lld, %s, score %lld: %s\n",
                     values["--player"].c_str(), static_cast<long long>(proof.seed.id), BoardName(proof.board).c_str(),
                     static_cast<long long>(proof.score), verdicts[i].c_str());
    }
    // The number is that of the proofs replayed, whatever their verdicts.
    std::printf("verified %zu proofs of %s\n", list.size(), values["--player"].c_str());
    // The exit status tells whether the store took the changes, not how the proofs fared: a run in
    // which every proof is refused still returns 0.
    return failures == 0 ? 0 : 1;
}

}  // namespace

// Either runs one operator command or sets up the service and serves until told to stop. The
// locals are declared in the order they depend on each other and destroyed in reverse, so keep
// that order when adding one. Returns 2 for a bad command line, 1 when a part cannot start and 0
// after a normal stop.
int main(int argc, char** argv) {
    // The command words are handled before ParseOptions, which expects options only and would
    // refuse them.
    if (argc >= 2 && std::string(argv[1]) == "migrate") return Migrate(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "verify") return Verify(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "hide") return Hide(argc, argv, true);
    if (argc >= 2 && std::string(argv[1]) == "unhide") return Hide(argc, argv, false);
    _tOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "treeline-ranking: %s\n", error.c_str());
        std::fprintf(stderr, kUsage, SubmitKey::Offset());
        return 2;
    }
    if (options.help) {
        std::printf(kUsage, SubmitKey::Offset());
        return 0;
    }
    // By default, writing to a connection or pipe whose other end has closed raises SIGPIPE and
    // ends the process. Ignored, the write fails with an error instead, so one client hanging up
    // cannot stop the service. Set before any connection or worker process exists.
    signal(SIGPIPE, SIG_IGN);
    PasswordVault vault;
    if (!PasswordVault::Load(options.secretFile, vault, error)) {
        std::fprintf(stderr, "treeline-ranking: %s\n", error.c_str());
        return 1;
    }
    RankingStore::_tSettings storeSettings;
    // Must equal the server's thread count, as each worker thread gets a session of its own below.
    storeSettings.workers = options.http.threads;
    storeSettings.readConnections = options.dbConnections;
    std::unique_ptr<RankingStore> store = RankingStore::Open(options.database, storeSettings, error);
    if (!store) {
        std::fprintf(stderr, "treeline-ranking: %s\n", error.c_str());
        return 1;
    }
    // sessions[i] belongs to worker i: the handler picks it by worker number without a lock, which
    // works only while there is exactly one session per server thread. Declared after store so
    // that the sessions go before the store that made them.
    std::vector<std::unique_ptr<StoreSession>> sessions;
    for (int i = 0; i < options.http.threads; ++i) {
        sessions.push_back(store->NewSession(error));
        if (!sessions.back()) {
            std::fprintf(stderr, "treeline-ranking: %s\n", error.c_str());
            return 1;
        }
    }
    RankingService service(vault, options.keyOffset, options.registrationsPerMinute);
    // Verified scores: seeds, proofs and their replays in worker processes.
    std::unique_ptr<ProofStore> proofs;
    ReplayPool replays;
    std::unique_ptr<ProofDesk> desk;
    // With no replay workers, proofs and desk stay null, the pool is not started and the service
    // is not given a ProofDesk.
    if (options.replayWorkers > 0) {
        ReplayPool::_tSettings replay;
        replay.program =
            options.replayWorker.empty() ? ReplayPool::OwnFolder() + "/" + kWorkerName : options.replayWorker;
        replay.resources = options.gameResources;
        replay.workers = options.replayWorkers;
        replay.timeLimit = std::chrono::seconds(options.replaySeconds);
        proofs = ProofStore::Open(*store, error);
        // The pool is started only after the proof store has opened, so a database failure leaves
        // no worker processes behind.
        if (!proofs || !replays.Start(replay, error)) {
            std::fprintf(stderr, "treeline-ranking: %s\n", error.c_str());
            return 1;
        }
        desk = std::make_unique<ProofDesk>(vault, *proofs, replays, options.proofs);
        // The service gets a bare pointer while main keeps ownership, so desk must outlive the
        // handling of requests; the server's inner block below ends before desk is destroyed.
        service.UseProofs(desk.get());
        // Raises the body limit for this one path, so a proof's record fits while other requests
        // keep the normal limit. It must be added before server.Start is given options.http.
        options.http.largeBodies.emplace_back("/treeline/play_proof.php", kProofBodyLimit);
    } else if (options.proofs.verifiedLists) {
        // Without replays this service could not mark any new result as verified, so lists limited
        // to verified results are refused at the start instead of silently missing new scores.
        std::fprintf(stderr, "treeline-ranking: --lists verified needs replay workers\n");
        return 1;
    }
    StaticFiles statics;
    // Without --web-root the mount is skipped and nothing fails. "/" covers every path, so the
    // handler keeps the service's own addresses away from the static files.
    if (!options.webRoot.empty() && !statics.Mount("/", options.webRoot, "treeline.html", error)) {
        std::fprintf(stderr, "treeline-ranking: --web-root: %s\n", error.c_str());
        return 1;
    }
    // The house-ad pages, at the addresses the game forms ("<page>?app_id=N").
    if (!options.houseAds.empty()) {
        // The chain stops at the first failure, so error describes that one. The two aliases
        // answer the .php addresses the game requests with plain HTML pages, so no PHP is run.
        bool ok = statics.Mount("/api/production/", options.houseAds, "index.html", error) &&
                  statics.Alias("/api/production/screen2/screen2_index.php", "/api/production/screen2/index.html",
                                error) &&
                  statics.Alias("/api/production/icon/icon_index.php", "/api/production/icon/index.html", error);
        if (!ok && options.houseAdsGiven) {
            std::fprintf(stderr, "treeline-ranking: --house-ads: %s\n", error.c_str());
            return 1;
        }
        // Only the built-in default folder gets this far after a failure; the service is still
        // useful without the pages, so the start goes on.
        if (!ok) std::fprintf(stderr, "treeline-ranking: no house-ad pages served: %s\n", error.c_str());
    }
    {
        // The inner block destroys the server before the sessions, service and static files that
        // its handler holds by reference.
        HttpServer server;
        // Called with the number of the worker thread it runs on, which selects the session. It
        // captures by reference, so whatever it shares between workers must allow calls from
        // several threads at once.
        auto handler = [&service, &sessions, &statics](int worker, const HttpServer::_tRequest& in,
                                                       const HttpServer::Respond& respond) {
            // Everything but the ranking protocol's folder and the health check may be a served file.
            const bool service_path = in.target.rfind("/kestrin/", 0) == 0 || in.target.rfind("/treeline/", 0) == 0 ||
                                      in.target == "/health" ||
                                      in.target.rfind("/health?", 0) == 0;
            // rfind with position 0 can match only at the start, so it is a prefix test: "/health"
            // and "/health?x" go to the service, while "/healthy" may be a file. A path for which
            // Serve returns false falls through to the service, which then gives the answer.
            if (!service_path) {
                HttpServer::_tResponse file;
                if (statics.Serve(in, file)) return respond(file);
            }
            RankingService::_tRequest request{in.method, in.target, in.contentType, in.body, in.address};
            // respond is captured by value because the reply may come after this handler has
            // returned, for example on the store's writer thread once a submission has committed.
            // A reference would then point to a parameter that is gone.
            service.Handle(*sessions[static_cast<size_t>(worker)], request, [respond](RankingService::_tReply& reply) {
                HttpServer::_tResponse out;
                out.status = reply.status;
                // An empty type leaves the default of _tResponse in place instead of overwriting
                // it with nothing.
                if (!reply.contentType.empty()) out.contentType = std::move(reply.contentType);
                out.body = std::move(reply.body);
                out.note = std::move(reply.note);
                out.retryAfterSeconds = reply.retryAfterSeconds;
                out.logged = reply.logged;
                respond(out);
            });
        };
        if (!server.Start(options.http, handler, error)) {
            std::fprintf(stderr, "treeline-ranking: %s\n", error.c_str());
            return 1;
        }
        std::printf("treeline-ranking: listening on %s\n", server.Address().c_str());
        // Standard output is buffered when it goes to a pipe or file. Without the flush, a program
        // that started the service with --port 0 and waits for this line to learn the port could
        // wait until the service exits.
        std::fflush(stdout);
        std::fprintf(stderr, "treeline-ranking: listening on %s (%d threads, store %s)\n",
                     server.Address().c_str(), options.http.threads, store->Describe().c_str());
        // Blocks for the whole life of the service; what follows is the shutdown.
        server.Run();
        std::fprintf(stderr, "treeline-ranking: stopping\n");
        // Answer the submissions still being written, and the proofs still being
        // replayed, while the server can send.
        replays.Stop();
        // Must stay inside this block, like the call above it: pending answers go out through
        // server, which is destroyed at the closing brace.
        store->StopWrites();
    }
    std::fprintf(stderr, "treeline-ranking: stopped\n");
    return 0;
}
