#pragma once
// One connection to a PostgreSQL server through libpq, with the statements
// prepared on it. Values are only ever passed as parameters, never written into
// the SQL text. Not thread-safe: one thread uses a connection at a time.
//
//   PgConnection::Statement{name, sql}   a statement to prepare on every (re)connection
//   conn.Connect(url, statements, error)  connect, set the session up and prepare the statements; false with error
//   conn.Usable()                         connected and not known to be broken
//   conn.Raw()                            the libpq handle (null when not connected)
//   conn.Run(name, params, result)        run a prepared statement; false (and result's error) on failure
//   conn.Query(sql, params, result, error) run a statement that is not prepared, with parameters
//   conn.Exec(sql, error)                 run statements without parameters (BEGIN, SET, schema changes)
//   conn.Drop()                           close it (the next Connect opens a new one)
//   PgConnection::Redact(url)             the URL with its password replaced by "***", for logs
//
// A statement that fails because the connection broke leaves the connection
// unusable; the pool reconnects it. Text results: ints parsed with Int, bytea
// with Bytes.

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One result of libpq, cleared with its owner.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* result) : m_result(result) {}
    PgResult(PgResult&& other) noexcept : m_result(other.m_result) { other.m_result = nullptr; }
    PgResult& operator=(PgResult&& other) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult() { PQclear(m_result); }

    void Reset(PGresult* result);
    PGresult* Raw() const { return m_result; }
    int Rows() const { return m_result ? PQntuples(m_result) : 0; }
    bool IsNull(int row, int column) const { return PQgetisnull(m_result, row, column) != 0; }
    int64_t Int(int row, int column) const;
    std::string Text(int row, int column) const;
    // A bytea column in libpq's hex text form, decoded.
    std::string Bytes(int row, int column) const;

private:
    PGresult* m_result = nullptr;
};

// Parameters of one statement: texts, or binary bytes (bytea).
class PgParams {
public:
    PgParams& Add(int64_t value);
    PgParams& Add(std::string_view text);
    PgParams& AddBytes(std::string_view bytes);
    PgParams& AddNull();
    // A text array literal of integers ("{1,2,3}") for an int[] or bigint[] parameter.
    PgParams& AddArray(const std::vector<int64_t>& values);

    int Count() const { return static_cast<int>(m_values.size()); }
    // Valid until the next Add.
    void Pointers(std::vector<const char*>& values, std::vector<int>& lengths, std::vector<int>& formats) const;

private:
    std::vector<std::string> m_values;
    std::vector<bool> m_null;
    std::vector<bool> m_binary;
};

class PgConnection {
public:
    struct Statement {
        const char* name;
        const char* sql;
    };

    PgConnection() = default;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    ~PgConnection() { Drop(); }

    bool Connect(const std::string& url, const std::vector<Statement>& statements, std::string& error);
    bool Usable() const;
    PGconn* Raw() const { return m_conn; }
    // result holds the answer; false when the statement failed (error holds why).
    bool Run(const char* name, const PgParams& params, PgResult& result, std::string& error);
    bool Query(const char* sql, const PgParams& params, PgResult& result, std::string& error);
    bool Exec(const char* sql, std::string& error);
    void Drop();
    std::string LastError() const;

    static std::string Redact(const std::string& url);

private:
    bool Finish(PgResult& result, std::string& error);
    // Whether a failed statement's result says the connection itself is lost.
    static bool ConnectionGone(const PGresult* result);

    PGconn* m_conn = nullptr;
};
