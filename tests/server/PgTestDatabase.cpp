/*
 * Sends SQL over libpq to make a database, use it and drop it again. Run opens a connection for
 * one call and closes it, so no session or transaction lasts into the next call. Create stores the
 * name and URL once the server has made the database; Rows and Exec then work on that URL, and the
 * destructor drops by that name.
 */
#include "PgTestDatabase.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace {

// Runs sql on url; the rows as text, or "" with ok false.
std::string Run(const std::string& url, const std::string& sql, bool& ok) {
    ok = false;
    std::string rows;
    PGconn* conn = PQconnectdb(url.c_str());
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);  // "does not exist, skipping"
    if (PQstatus(conn) == CONNECTION_OK) {
        PGresult* result = PQexec(conn, sql.c_str());
        ExecStatusType status = PQresultStatus(result);
        ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
        if (!ok) rows = PQresultErrorMessage(result);
        for (int r = 0; ok && r < PQntuples(result); ++r) {
            // libpq gives a NULL as an empty string, so a row of 7, NULL, 9 becomes "7  9 " with
            // two spaces in the middle.
            for (int c = 0; c < PQnfields(result); ++c) rows += std::string(PQgetvalue(result, r, c)) + " ";
            rows += "\n";
        }
        PQclear(result);
    } else {
        rows = PQerrorMessage(conn);
    }
    PQfinish(conn);
    return rows;
}

}  // namespace

bool PgTestDatabase::OnPostgres() {
    const char* store = std::getenv("TREELINE_TEST_STORE");
    return store != nullptr && std::string(store) == "postgresql";
}

bool PgTestDatabase::InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "false" && std::string(ci) != "0";
}

std::string PgTestDatabase::ClusterUrl() {
    const char* url = std::getenv("TREELINE_TEST_PG_URL");
    if (url != nullptr && *url != '\0') return url;
    // The cluster of this build tree's ctest fixture.
    std::ifstream in(TREELINE_TEST_PG_URL_FILE);
    std::string line;
    // A missing or empty file leaves line empty, which callers take as no cluster.
    std::getline(in, line);
    return line;
}

std::string PgTestDatabase::WithDatabase(const std::string& url, const std::string& name) {
    size_t scheme = url.find("://");
    size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos) return url + "/" + name;
    size_t query = url.find('?', path);
    return url.substr(0, path + 1) + name + (query == std::string::npos ? "" : url.substr(query));
}

bool PgTestDatabase::Create(std::string& error) {
    static std::atomic<int> made{0};
    const std::string cluster = ClusterUrl();
    if (cluster.empty()) {
        error = "no PostgreSQL cluster (set TREELINE_TEST_PG_URL)";
        return false;
    }
    std::string name = "treeline_test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
    bool ok = false;
    // Names are made here of digits and letters: safe to write into the statement.
    error = Run(cluster, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE); ", ok);
    // A call of its own, since PostgreSQL refuses to create or drop a database inside a
    // transaction, and statements sent in one string share one.
    if (ok) error = Run(cluster, "CREATE DATABASE " + name, ok);
    if (!ok) return false;
    m_name = name;
    m_url = WithDatabase(cluster, name);
    return true;
}

PgTestDatabase::~PgTestDatabase() {
    if (m_name.empty()) return;
    bool ok = false;
    // Goes through the cluster's URL because a session cannot drop the database it is connected
    // to; FORCE ends sessions still open on it.
    Run(ClusterUrl(), "DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)", ok);
}

std::string PgTestDatabase::Rows(const std::string& sql) const {
    bool ok = false;
    std::string rows = Run(m_url, sql, ok);
    return ok ? rows : "(cannot read: " + rows + ")";
}

bool PgTestDatabase::Exec(const std::string& sql) const {
    bool ok = false;
    Run(m_url, sql, ok);
    return ok;
}
