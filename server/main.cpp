// treeline-ranking: the ranking service the game's world ranking talks to.
//
//   treeline-ranking --port P --db FILE|URL [--listen ADDR] [--key-offset N] [--secret-file FILE]
//                    [--threads N] [--db-connections N] [--head-timeout S] [--read-timeout S]
//                    [--write-timeout S] [--max-connections N] [--reserved-connections N] [--min-rate B]
//                    [--connections-per-address N]
//                    [--registrations-per-minute N] [--web-root DIR] [--house-ads DIR]
//
//   treeline-ranking migrate --from FILE --to URL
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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpServer.h"
#include "PasswordVault.h"
#include "PgConnection.h"
#include "RankingService.h"
#include "StaticFiles.h"
#include "RankingStore.h"
#include "StoreCopy.h"
#include "StoreSession.h"
#include "SubmitKey.h"

namespace {

struct _tOptions {
    HttpServer::_tSettings http;
    std::string database;
    std::string secretFile;
    int dbConnections = 0;
    int32_t keyOffset = SubmitKey::Offset();
    int registrationsPerMinute = 20;
    std::string webRoot;
    std::string houseAds = TREELINE_HOUSE_AD_DIR;  // "" = none
    bool houseAdsGiven = false;
    bool help = false;
};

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
    "                        at /api/production/ (default: the pages shipped with the game; \"\" for none)\n";

bool ParseInteger(const char* text, long long min, long long max, long long& value) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
    value = v;
    return true;
}

bool ParseOptions(int argc, char** argv, _tOptions& options, std::string& error) {
    unsigned cores = std::thread::hardware_concurrency();
    options.http.threads = cores == 0 ? 4 : static_cast<int>(cores > 16 ? 16 : cores);
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            return true;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + name;
            return false;
        }
        const char* value = argv[++i];
        long long number = 0;
        if (name == "--port") {
            if (!ParseInteger(value, 0, 65535, number)) return error = "bad --port", false;
            options.http.port = static_cast<uint16_t>(number);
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
            options.houseAdsGiven = true;
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (!havePort || options.database.empty()) {
        error = "--port and --db are required";
        return false;
    }
    if (options.secretFile.empty()) {
        if (RankingStore::IsUrl(options.database)) {
            error = "--secret-file is required with a PostgreSQL database";
            return false;
        }
        options.secretFile = options.database + ".secret";
    }
    return true;
}

}  // namespace

// treeline-ranking migrate --from FILE --to URL: see StoreCopy.
int Migrate(int argc, char** argv) {
    std::string from, to;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name == "--from") {
            from = argv[i + 1];
        } else if (name == "--to") {
            to = argv[i + 1];
        } else {
            from.clear();
            break;
        }
    }
    if (from.empty() || !RankingStore::IsUrl(to) || argc % 2 != 0) {
        std::fprintf(stderr, "usage: treeline-ranking migrate --from SQLITE_FILE --to postgresql://...\n");
        return 2;
    }
    std::string report, error;
    bool ok = StoreCopy::Copy(from, to, report, error);
    std::fputs(report.c_str(), stdout);
    if (!ok) {
        std::fprintf(stderr, "treeline-ranking: migrate: %s\n", error.c_str());
        return 1;
    }
    std::printf("migrated %s to %s\n", from.c_str(), PgConnection::Redact(to).c_str());
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "migrate") return Migrate(argc, argv);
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
    signal(SIGPIPE, SIG_IGN);
    PasswordVault vault;
    if (!PasswordVault::Load(options.secretFile, vault, error)) {
        std::fprintf(stderr, "treeline-ranking: %s\n", error.c_str());
        return 1;
    }
    RankingStore::_tSettings storeSettings;
    storeSettings.workers = options.http.threads;
    storeSettings.readConnections = options.dbConnections;
    std::unique_ptr<RankingStore> store = RankingStore::Open(options.database, storeSettings, error);
    if (!store) {
        std::fprintf(stderr, "treeline-ranking: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<StoreSession>> sessions;
    for (int i = 0; i < options.http.threads; ++i) {
        sessions.push_back(store->NewSession(error));
        if (!sessions.back()) {
            std::fprintf(stderr, "treeline-ranking: %s\n", error.c_str());
            return 1;
        }
    }
    RankingService service(vault, options.keyOffset, options.registrationsPerMinute);
    StaticFiles statics;
    if (!options.webRoot.empty() && !statics.Mount("/", options.webRoot, "treeline.html", error)) {
        std::fprintf(stderr, "treeline-ranking: --web-root: %s\n", error.c_str());
        return 1;
    }
    // The house-ad pages, at the addresses the game forms ("<page>?app_id=N").
    if (!options.houseAds.empty()) {
        bool ok = statics.Mount("/api/production/", options.houseAds, "index.html", error) &&
                  statics.Alias("/api/production/screen2/screen2_index.php", "/api/production/screen2/index.html",
                                error) &&
                  statics.Alias("/api/production/icon/icon_index.php", "/api/production/icon/index.html", error);
        if (!ok && options.houseAdsGiven) {
            std::fprintf(stderr, "treeline-ranking: --house-ads: %s\n", error.c_str());
            return 1;
        }
        if (!ok) std::fprintf(stderr, "treeline-ranking: no house-ad pages served: %s\n", error.c_str());
    }
    {
        HttpServer server;
        auto handler = [&service, &sessions, &statics](int worker, const HttpServer::_tRequest& in,
                                                       const HttpServer::Respond& respond) {
            // Everything but the ranking protocol's folder and the health check may be a served file.
            const bool service_path = in.target.rfind("/kestrin/", 0) == 0 || in.target == "/health" ||
                                      in.target.rfind("/health?", 0) == 0;
            if (!service_path) {
                HttpServer::_tResponse file;
                if (statics.Serve(in, file)) return respond(file);
            }
            RankingService::_tRequest request{in.method, in.target, in.contentType, in.body, in.address};
            service.Handle(*sessions[static_cast<size_t>(worker)], request, [respond](RankingService::_tReply& reply) {
                HttpServer::_tResponse out;
                out.status = reply.status;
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
        std::fflush(stdout);
        std::fprintf(stderr, "treeline-ranking: listening on %s (%d threads, store %s)\n",
                     server.Address().c_str(), options.http.threads, store->Describe().c_str());
        server.Run();
        std::fprintf(stderr, "treeline-ranking: stopping\n");
        // Answer the submissions still being written while the server can send.
        store->StopWrites();
    }
    std::fprintf(stderr, "treeline-ranking: stopped\n");
    return 0;
}
