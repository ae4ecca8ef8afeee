#pragma once
// One prepared SQLite statement, finalized with its owner. Values are only ever
// bound, never written into the SQL text.
//
//   stmt.Prepare(db, sql)        false when SQLite refuses the text
//   stmt.Bind(i, value)          bind parameter i (1-based) to an integer, a text or a blob
//   stmt.Step()                  SQLITE_ROW, SQLITE_DONE or an error code
//   stmt.Int(c), stmt.Text(c)    column c (0-based) of the current row
//   stmt.Reset()                 ready for the next use: reset and all bindings cleared

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

class SqlStatement {
public:
    SqlStatement() = default;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    ~SqlStatement();

    bool Prepare(sqlite3* db, const char* sql);
    SqlStatement& Bind(int index, int64_t value);
    SqlStatement& Bind(int index, std::string_view text);
    SqlStatement& BindBlob(int index, std::string_view bytes);
    int Step();
    int64_t Int(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;
    void Reset();

private:
    sqlite3_stmt* m_stmt = nullptr;
};
