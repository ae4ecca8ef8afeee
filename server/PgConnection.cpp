#include "PgConnection.h"

#include <cstdlib>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// libpq's last message without its trailing newline.
std::string Message(const char* text) {
    std::string message = text ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message.empty() ? "unknown error" : message;
}

}  // namespace

PgResult& PgResult::operator=(PgResult&& other) noexcept {
    if (this != &other) {
        PQclear(m_result);
        m_result = other.m_result;
        other.m_result = nullptr;
    }
    return *this;
}

void PgResult::Reset(PGresult* result) {
    PQclear(m_result);
    m_result = result;
}

int64_t PgResult::Int(int row, int column) const {
    const char* text = PQgetvalue(m_result, row, column);
    return text ? std::strtoll(text, nullptr, 10) : 0;
}

std::string PgResult::Text(int row, int column) const {
    return std::string(PQgetvalue(m_result, row, column), static_cast<size_t>(PQgetlength(m_result, row, column)));
}

std::string PgResult::Bytes(int row, int column) const {
    std::string_view text(PQgetvalue(m_result, row, column), static_cast<size_t>(PQgetlength(m_result, row, column)));
    std::string bytes;
    if (text.size() < 2 || text[0] != '\\' || text[1] != 'x') return bytes;
    bytes.reserve((text.size() - 2) / 2);
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::string();
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

PgParams& PgParams::Add(int64_t value) { return Add(std::string_view(std::to_string(value))); }

PgParams& PgParams::Add(std::string_view text) {
    m_values.emplace_back(text);
    m_null.push_back(false);
    m_binary.push_back(false);
    return *this;
}

PgParams& PgParams::AddBytes(std::string_view bytes) {
    m_values.emplace_back(bytes);
    m_null.push_back(false);
    m_binary.push_back(true);
    return *this;
}

PgParams& PgParams::AddNull() {
    m_values.emplace_back();
    m_null.push_back(true);
    m_binary.push_back(false);
    return *this;
}

PgParams& PgParams::AddArray(const std::vector<int64_t>& values) {
    std::string text = "{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    text += '}';
    return Add(std::string_view(text));
}

void PgParams::Pointers(std::vector<const char*>& values, std::vector<int>& lengths,
                        std::vector<int>& formats) const {
    values.clear();
    lengths.clear();
    formats.clear();
    for (size_t i = 0; i < m_values.size(); ++i) {
        values.push_back(m_null[i] ? nullptr : m_values[i].data());
        lengths.push_back(static_cast<int>(m_values[i].size()));
        formats.push_back(m_binary[i] ? 1 : 0);
    }
}

bool PgConnection::Connect(const std::string& url, const std::vector<Statement>& statements, std::string& error) {
    Drop();
    // A server that cannot be reached must not hold a worker for long.
    const char* keys[] = {"dbname", "connect_timeout", "application_name", nullptr};
    const char* values[] = {url.c_str(), "3", "treeline-ranking", nullptr};
    m_conn = PQconnectdbParams(keys, values, 1);
    if (m_conn == nullptr || PQstatus(m_conn) != CONNECTION_OK) {
        error = "cannot connect to " + Redact(url) + ": " + LastError();
        Drop();
        return false;
    }
    // Every acknowledged write must be on disk, whatever the server's default.
    if (!Exec("SET synchronous_commit = on", error)) return false;
    for (const Statement& statement : statements) {
        PgResult prepared(PQprepare(m_conn, statement.name, statement.sql, 0, nullptr));
        if (PQresultStatus(prepared.Raw()) != PGRES_COMMAND_OK) {
            error = std::string("cannot prepare ") + statement.name + ": " + LastError();
            Drop();
            return false;
        }
    }
    return true;
}

bool PgConnection::Usable() const { return m_conn != nullptr && PQstatus(m_conn) == CONNECTION_OK; }

bool PgConnection::Run(const char* name, const PgParams& params, PgResult& result, std::string& error) {
    if (!Usable()) {
        error = "not connected";
        return false;
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    params.Pointers(values, lengths, formats);
    result.Reset(PQexecPrepared(m_conn, name, params.Count(), values.data(), lengths.data(), formats.data(), 0));
    return Finish(result, error);
}

bool PgConnection::Query(const char* sql, const PgParams& params, PgResult& result, std::string& error) {
    if (!Usable()) {
        error = "not connected";
        return false;
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    params.Pointers(values, lengths, formats);
    result.Reset(
        PQexecParams(m_conn, sql, params.Count(), nullptr, values.data(), lengths.data(), formats.data(), 0));
    return Finish(result, error);
}

bool PgConnection::Finish(PgResult& result, std::string& error) {
    ExecStatusType status = PQresultStatus(result.Raw());
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return true;
    error = Message(result.Raw() ? PQresultErrorMessage(result.Raw()) : PQerrorMessage(m_conn));
    // A server shutting down says so before it closes the connection, and libpq
    // may hand that message over before it has seen the close: the connection
    // still looks usable then. Such a connection is done with; closing it now
    // lets the caller try again on another (or a newly opened) one.
    if (ConnectionGone(result.Raw())) Drop();
    return false;
}

bool PgConnection::ConnectionGone(const PGresult* result) {
    if (result == nullptr) return true;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state == nullptr) return false;
    const std::string_view code(state);
    // Class 08: connection exceptions; 57P01-57P03: the server is shutting
    // down, crashed, or cannot take connections yet.
    return code.substr(0, 2) == "08" || code == "57P01" || code == "57P02" || code == "57P03";
}

bool PgConnection::Exec(const char* sql, std::string& error) {
    if (!Usable()) {
        error = "not connected";
        return false;
    }
    PgResult result(PQexec(m_conn, sql));
    return Finish(result, error);
}

void PgConnection::Drop() {
    if (m_conn) PQfinish(m_conn);
    m_conn = nullptr;
}

std::string PgConnection::LastError() const { return Message(m_conn ? PQerrorMessage(m_conn) : "out of memory"); }

std::string PgConnection::Redact(const std::string& url) {
    // postgresql://user:password@host/... : the password sits between the first
    // ':' after the scheme and the last '@' of the authority.
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    size_t authorityStart = scheme + 3;
    size_t authorityEnd = url.find_first_of("/?", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = url.size();
    size_t at = url.rfind('@', authorityEnd);
    std::string redacted = url;
    if (at != std::string::npos && at >= authorityStart) {
        size_t colon = url.find(':', authorityStart);
        if (colon != std::string::npos && colon < at) redacted = url.substr(0, colon + 1) + "***" + url.substr(at);
    }
    // A password given as a query parameter.
    size_t key = redacted.find("password=");
    if (key != std::string::npos && (redacted[key - 1] == '?' || redacted[key - 1] == '&')) {
        size_t end = redacted.find('&', key);
        redacted = redacted.substr(0, key + 9) + "***" + (end == std::string::npos ? "" : redacted.substr(end));
    }
    return redacted;
}
