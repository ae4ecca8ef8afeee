/*
 * Picks the store class from the text of where and hands it out only once its own Open has
 * succeeded; otherwise it is destroyed and null returned.
 */
#include "RankingStore.h"

#include "PgStore.h"
#include "SqliteStore.h"

bool RankingStore::IsUrl(const std::string& where) {
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<RankingStore> RankingStore::Open(const std::string& where, const _tSettings& settings,
                                                 std::string& error) {
    if (IsUrl(where)) {
        auto store = std::make_unique<PgStore>();
        if (!store->Open(where, settings, error)) return nullptr;
        return store;
    }
    // Runs once per process, as SQLite takes these settings only before it is initialized; later
    // calls reuse the first outcome, even a failure.
    static const bool configured = SqliteStore::ConfigureLibrary();
    if (!configured) {
        error = "cannot configure SQLite";
        return nullptr;
    }
    auto store = std::make_unique<SqliteStore>();
    if (!store->Open(where, error)) return nullptr;
    return store;
}
