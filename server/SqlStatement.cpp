/*
 * Wraps the SQLite statement calls so that bound values are copied in and column values are copied
 * out, which leaves callers free to drop their buffers or call Reset at once.
 */
#include "SqlStatement.h"

SqlStatement::~SqlStatement() { sqlite3_finalize(m_stmt); }

bool SqlStatement::Prepare(sqlite3* db, const char* sql) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused for long.
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) == SQLITE_OK;
}

SqlStatement& SqlStatement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::string_view text) {
    // A string_view has no terminating zero, so the length is passed; SQLITE_TRANSIENT makes
    // SQLite copy the bytes before returning.
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::BindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

int SqlStatement::Step() { return sqlite3_step(m_stmt); }

int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(m_stmt, column); }

std::string SqlStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The length is asked for after the text, because fetching the text may convert the value.
    // NULL gives an empty string.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

std::string SqlStatement::Blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

void SqlStatement::Reset() {
    // Resetting also ends the statement's hold on its read snapshot, but keeps the bindings, hence
    // the second call.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}
