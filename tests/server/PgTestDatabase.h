#pragma once
// The PostgreSQL side of the tests: which store a test run uses, the cluster it
// may use, and throw-away databases on it.
//
//   PgTestDatabase::OnPostgres()        this run serves the rankings from PostgreSQL (TREELINE_TEST_STORE=postgresql)
//   PgTestDatabase::ClusterUrl()        the cluster's URL: TREELINE_TEST_PG_URL, else the one the build tree's fixture started; "" when none
//   PgTestDatabase::InCi()              the CI variable is set: a missing cluster is a failure there, not a skip
//   db.Create(error)                    a new, empty database on the cluster
//   db.Url()                            its URL
//   db.Rows(sql)                        every row of a query, each value followed by a space, each row by a newline
//   db.Exec(sql)                        run statements; false on an error
//   ~PgTestDatabase()                   drop the database
//
// Each test process makes its own databases, named after its process id, so
// tests run in parallel on one cluster without meeting.

#include <string>

class PgTestDatabase {
public:
    PgTestDatabase() = default;
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;
    ~PgTestDatabase();

    static bool OnPostgres();
    static std::string ClusterUrl();
    static bool InCi();
    // Replaces the database name of url.
    static std::string WithDatabase(const std::string& url, const std::string& name);

    bool Create(std::string& error);
    const std::string& Url() const { return m_url; }
    std::string Rows(const std::string& sql) const;
    bool Exec(const std::string& sql) const;

private:
    std::string m_name;
    std::string m_url;
};
