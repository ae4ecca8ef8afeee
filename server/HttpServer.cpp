#include "HttpServer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>  // before Asio: its coroutine header needs std::exchange under C++20
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Refusals being answered at once; more are closed without an answer.
constexpr int kMaxRefusing = 256;
// How long a refused client gets to take its answer.
constexpr std::chrono::seconds kRefusalTime{1};
// Bytes read at once while a kept-alive connection waits for its next request.
constexpr size_t kReadChunk = 1024;

class Connection;

// Connections of one client address holding no request (see Connection), the
// one waiting longest first.
struct _tWaiting {
    Connection* first = nullptr;
    Connection* last = nullptr;
    int size = 0;
};

// Connections open from one client address, and those refused since the last
// log line about it.
struct _tAddress {
    int open = 0;
    long refused = 0;
    _tWaiting waiting;
};

struct _tShared {
    HttpServer::_tSettings settings;
    HttpServer::Handler handler;
    int waitingLimit = 1;  // connections that may hold no request at once: the limit less the reserve
    std::mutex lock;       // guards everything below, and the admission fields of every Connection
    int connections = 0;
    int waiting = 0;  // of them, holding no request
    long refusedWhileFull = 0;
    long closedForRoom = 0;  // connections closed to make room since the last log line about it
    std::unordered_map<std::string, _tAddress> addresses;
    // Requests handed to the handler whose answer has not been written yet (nor
    // failed): a stop waits for them, so that every answer sent is logged.
    int answering = 0;
    std::condition_variable answered;
    std::atomic<int> refusing{0};
    // Requests holding a body larger than settings.bodyLimit (a largeBodies path), at most maxLargeBodies.
    std::atomic<int> largeBodies{0};
    // Set by a stop: answers close their connections, nothing more is read.
    std::atomic<bool> stopping{false};
};

// Text from the network made safe for one log line.
std::string LogText(std::string_view text, size_t limit) {
    std::string out;
    // Control bytes become '?', so a line break in the text cannot split the log line. Where char
    // is signed, bytes from 0x80 up are negative and become '?' too.
    for (char c : text.substr(0, limit)) out += (c < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > limit) out += "...";
    return out;
}

// A value of a log line: bare when it is one plain word, else quoted with " and \ escaped.
std::string LogValue(std::string_view text) {
    // Empty text counts as not plain and comes out as "", so the field still has a visible value.
    bool plain = !text.empty();
    for (char c : text) plain = plain && c != ' ' && c != '"' && c != '=' && c != '\\';
    if (plain) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// One request, as key=value fields in a fixed order: time (UTC, milliseconds),
// peer, method, path, status, body bytes of the answer, microseconds from the
// request's arrival to the answer's delivery, and the outcome.
void LogLine(const std::string& peer, std::string_view method, std::string_view target, int status, size_t bytes,
             long long micros, std::string_view note) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    long millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char stamp[40];
    size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
    // strftime has written 19 characters, such as 2025-01-01T12:00:00, and returns that length, so
    // the milliseconds go right behind them as ".123Z".
    std::snprintf(stamp + length, sizeof stamp - length, ".%03ldZ", millis);
    std::string line = "time=" + std::string(stamp) + " peer=" + LogValue(peer) +
                       " method=" + LogValue(LogText(method, 16)) + " path=" + LogValue(LogText(target, 96)) +
                       " status=" + std::to_string(status) + " bytes=" + std::to_string(bytes) +
                       " us=" + std::to_string(micros) + " outcome=" + LogValue(note) + "\n";
    // One write per line, so that lines from different threads never interleave.
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}

// Gives "-" when the socket no longer has a readable peer, for instance after a disconnect. The
// brackets keep the colons of an IPv6 address apart from the one before the port.
std::string PeerText(const tcp::socket& socket) {
    beast::error_code ec;
    tcp::endpoint peer = socket.remote_endpoint(ec);
    if (ec) return "-";
    if (peer.address().is_v6()) return "[" + peer.address().to_string() + "]:" + std::to_string(peer.port());
    return peer.address().to_string() + ":" + std::to_string(peer.port());
}

// Sockets whose peer cannot be read share the key "-" and so are counted together as one address.
std::string PeerKey(const tcp::socket& socket) {
    beast::error_code ec;
    tcp::endpoint peer = socket.remote_endpoint(ec);
    return ec ? std::string("-") : HttpServer::AddressKey(peer.address().to_string());
}

// Any error of the HTTP parser's own category.
beast::error_code AnyParseError() { return http::make_error_code(http::error::bad_method); }

// A connection turned away at once: its fixed answer, then closed. The client
// gets kRefusalTime to take the answer (what it sent meanwhile is read and
// dropped, so that closing does not reset the answer away).
class Refusal : public std::enable_shared_from_this<Refusal> {
public:
    // The caller has already raised m_shared.refusing for this object; the destructor lowers it
    // again, however the refusal ends.
    Refusal(tcp::socket&& socket, _tShared& shared, const std::string& answer)
        : m_stream(std::move(socket)), m_shared(shared), m_answer(answer) {}
    ~Refusal() { m_shared.refusing.fetch_sub(1); }

    void Start() {
        // Set once for the write and all of the draining: Drain does not renew it, so a client
        // that keeps sending is still cut off after one second.
        m_stream.expires_after(kRefusalTime);
        net::async_write(m_stream, net::buffer(m_answer), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Close();
            beast::error_code sec;
            // Sends the end of the stream but keeps the receiving side open, so Drain can go on
            // reading until the client closes too.
            self->m_stream.socket().shutdown(tcp::socket::shutdown_send, sec);
            self->Drain();
        });
    }

private:
    void Drain() {
        m_stream.async_read_some(net::buffer(m_scratch), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Close();
            self->Drain();
        });
    }
    void Close() {
        beast::error_code ec;
        m_stream.socket().close(ec);
    }

    beast::tcp_stream m_stream;
    _tShared& m_shared;
    // A reference without a copy: the text must outlive the object, as the static strings of
    // FullAnswer and AddressFullAnswer do.
    const std::string& m_answer;
    char m_scratch[1024];
};

// Builds the complete answer as raw bytes, so refusing a client later needs no HTTP message
// object. Content-Length comes from strlen, so text must not contain a zero byte.
std::string RefusalAnswer(int status, const char* reason, const char* text) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain; charset=UTF-8\r\nCache-Control: no-store\r\nRetry-After: 10\r\n"
           "Connection: close\r\nContent-Length: " +
           std::to_string(std::strlen(text)) + "\r\n\r\n" + text;
}

// The string is built on the first call, and later calls return the same object. Admit relies on
// that: it compares addresses with this one to choose the status it logs.
const std::string& FullAnswer() {
    static const std::string answer = RefusalAnswer(503, "Service Unavailable", "too many connections\n");
    return answer;
}

const std::string& AddressFullAnswer() {
    static const std::string answer =
        RefusalAnswer(429, "Too Many Requests", "too many connections from this address\n");
    return answer;
}

// A connection holds no request while it waits for the head (line and headers)
// of its next request: from its acceptance, between requests on a kept-alive
// one, and while it lingers after its last answer. Such connections are worth
// the least: when the server is near its limit they are closed to make room for
// new ones (see MakeRoom), and they may hold all slots but the reserve, which is
// kept for connections whose request head is complete.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    using Clock = std::chrono::steady_clock;

    // Not counted yet: Admit counts it, or releases its socket again.
    Connection(tcp::socket&& socket, _tShared& shared, int worker, std::string key)
        : m_peer(PeerText(socket)),
          m_key(std::move(key)),
          m_stream(std::move(socket)),
          m_shared(shared),
          m_worker(worker) {}
    ~Connection() {
        ReleaseLarge();
        std::lock_guard lock(m_shared.lock);
        if (m_answering && --m_shared.answering == 0) m_shared.answered.notify_all();
        if (m_counted) Uncount();
        if (m_shared.refusedWhileFull > 0 && m_shared.connections <= m_shared.settings.maxConnections * 3 / 4) {
            if (m_shared.refusedWhileFull > 1) {
                LogLine("-", "-", "-", 503, 0, 0,
                        "connections refused while full: " + std::to_string(m_shared.refusedWhileFull) +
                            " in all, now below three quarters of the limit");
            }
            m_shared.refusedWhileFull = 0;
        }
        if (m_shared.closedForRoom > 0 && m_shared.connections <= m_shared.settings.maxConnections * 3 / 4) {
            if (m_shared.closedForRoom > 1) {
                LogLine("-", "-", "-", 503, 0, 0,
                        "connections holding no request closed to make room: " +
                            std::to_string(m_shared.closedForRoom) + " in all, now below three quarters of the limit");
            }
            m_shared.closedForRoom = 0;
        }
    }

    // Under the shared lock: counts this new connection in (its address, the
    // server, and holding no request). address: its entry in shared.addresses.
    void CountIn(_tAddress& address) {
        m_address = &address;
        m_counted = true;
        ++address.open;
        ++m_shared.connections;
        StartWaitingLocked();
    }

    // The socket of a connection Admit did not count in, for its refusal.
    tcp::socket ReleaseSocket() { return m_stream.release_socket(); }

    // Under the shared lock: closes the connection that holds no request and has
    // waited longest, of the address with the most such connections (so that
    // one address flooding the server loses its own connections first), and
    // counts it out at once. False when no connection holds no request. The
    // connection's close runs on its own thread once the lock is released:
    // closing := it (null when it is already going).
    static bool MakeRoom(_tShared& shared, std::shared_ptr<Connection>& closing, std::string& note);

    // Kept apart from the constructor because shared_from_this works only once a shared_ptr owns
    // the object.
    void Start() { ReadRequest(); }

private:
    // Under the shared lock: out of every count.
    void Uncount() {
        if (m_waiting) StopWaitingLocked();
        m_counted = false;
        --m_shared.connections;
        _tAddress& address = *m_address;
        if (--address.open <= 0) {
            if (address.refused > 1) {
                LogLine(m_peer, "-", "-", 429, 0, 0,
                        "connections refused from this address: " + std::to_string(address.refused) +
                            " in all, all its connections now closed");
            }
            m_shared.addresses.erase(m_key);
        }
        m_address = nullptr;
    }

    void StartWaitingLocked() {
        m_waiting = true;
        m_waitingSince = Clock::now();
        _tWaiting& list = m_address->waiting;
        m_previous = list.last;
        m_next = nullptr;
        (list.last ? list.last->m_next : list.first) = this;
        list.last = this;
        ++list.size;
        ++m_shared.waiting;
    }

    void StopWaitingLocked() {
        _tWaiting& list = m_address->waiting;
        (m_previous ? m_previous->m_next : list.first) = m_next;
        (m_next ? m_next->m_previous : list.last) = m_previous;
        m_previous = m_next = nullptr;
        --list.size;
        --m_shared.waiting;
        m_waiting = false;
    }

    // The connection holds no request from now on; false when it has been
    // closed to make room (it is to close). Past the share of the slots such
    // connections may hold, the longest waiting of them makes room (perhaps
    // this one).
    bool StartWaiting() {
        std::shared_ptr<Connection> closing;
        std::string note;
        bool counted;
        {
            std::lock_guard lock(m_shared.lock);
            counted = m_counted;
            if (counted) {
                if (!m_waiting) StartWaitingLocked();
                if (m_shared.waiting > m_shared.waitingLimit) MakeRoom(m_shared, closing, note);
                counted = m_counted;
            }
        }
        if (!note.empty()) LogLine(m_peer, "-", "-", 503, 0, 0, note);
        if (closing) CloseLater(std::move(closing));
        return counted;
    }

    // A request head is complete: the connection holds a request. False when
    // it has been closed to make room meanwhile.
    bool StopWaiting() {
        std::lock_guard lock(m_shared.lock);
        if (!m_counted) return false;
        if (m_waiting) StopWaitingLocked();
        return true;
    }

    static void CloseLater(std::shared_ptr<Connection> connection) {
        net::post(connection->m_stream.get_executor(), [connection] { connection->Close(); });
    }

    friend class ::HttpServer::Impl;

    // The large body's place goes back once its request's text is no longer read.
    void ReleaseLarge() {
        if (m_large) m_shared.largeBodies.fetch_sub(1);
        m_large = false;
    }

    void ReadRequest() {
        ReleaseLarge();
        m_parser.emplace();
        m_parser->header_limit(static_cast<uint32_t>(m_shared.settings.headerLimit));
        // The largest limit of any path while the head is read (the parser
        // checks a declared length against it then); the path's own once known.
        size_t largest = m_shared.settings.bodyLimit;
        for (const auto& large : m_shared.settings.largeBodies) largest = std::max(largest, large.second);
        m_parser->body_limit(largest);
        // Between requests the connection holds none (a new one is counted so by Admit).
        if (m_served > 0 && !StartWaiting()) return Close();
        // A new connection, or bytes of the next request already here: its read starts now.
        if (m_served == 0 || m_buffer.size() > 0) return ReadHead();
        // Kept alive: wait for the first bytes of the next request, or close when idle too long.
        m_stream.expires_after(m_shared.settings.readTimeout);
        m_stream.async_read_some(m_buffer.prepare(kReadChunk),
                                 [self = shared_from_this()](beast::error_code ec, size_t bytes) {
                                     if (ec) return self->Close();
                                     self->m_buffer.commit(bytes);
                                     self->ReadHead();
                                 });
    }

    void ReadHead() {
        // The deadlines run from the start of the read: a client trickling
        // header lines cannot extend them.
        m_started = std::chrono::steady_clock::now();
        // The smaller timeout wins, so a headTimeout above readTimeout cannot stretch the whole
        // request. With the defaults the head is due 5 seconds after m_started.
        m_stream.expires_at(m_started + std::min(m_shared.settings.headTimeout, m_shared.settings.readTimeout));
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                beast::bind_front_handler(&Connection::OnHeader, shared_from_this()));
    }

    void OnHeader(beast::error_code ec, size_t) {
        if (ec) return OnReadError(ec);
        if (!StopWaiting()) return Close();
        // A path that takes larger bodies.
        size_t bodyLimit = m_shared.settings.bodyLimit;
        for (const auto& [path, limit] : m_shared.settings.largeBodies) {
            if (m_parser->get().target() == path) bodyLimit = limit;
        }
        if (m_parser->content_length().value_or(0) > bodyLimit) return OnReadError(http::error::body_limit);
        m_parser->body_limit(bodyLimit);
        // Larger bodies than the common limit take a place of their own: only
        // so many are held at once, whatever the number of connections.
        if (bodyLimit > m_shared.settings.bodyLimit &&
            m_parser->content_length().value_or(bodyLimit) > m_shared.settings.bodyLimit) {
            if (m_shared.largeBodies.fetch_add(1) >= m_shared.settings.maxLargeBodies) {
                m_shared.largeBodies.fetch_sub(1);
                HttpServer::_tResponse busy;
                busy.status = 503;
                busy.contentType = "text/plain; charset=UTF-8";
                busy.body = "too many large requests at once; try again later\n";
                busy.note = "too many large requests at once";
                busy.retryAfterSeconds = 2;
                m_logMethod = std::string(m_parser->get().method_string());
                m_logTarget = std::string(m_parser->get().target());
                m_keepAlive = false;
                return Send(busy);
            }
            m_large = true;
        }
        if (m_parser->is_done()) return Respond();
        // The body must come at the least rate, after a second's grace, and
        // within the whole request's deadline.
        auto deadline = m_started + m_shared.settings.readTimeout;
        if (m_shared.settings.minBodyBytesPerSecond > 0) {
            uint64_t length = std::min<uint64_t>(m_parser->content_length().value_or(bodyLimit), bodyLimit);
            auto rated = Clock::now() + std::chrono::seconds(1) +
                         std::chrono::milliseconds(length * 1000 / m_shared.settings.minBodyBytesPerSecond);
            deadline = std::min(deadline, rated);
        }
        m_stream.expires_at(deadline);
        auto& request = m_parser->get();
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            net::async_write(m_stream, net::buffer(kContinue.data(), kContinue.size()),
                             [self = shared_from_this()](beast::error_code wec, size_t) {
                                 if (wec) return self->Close();
                                 self->ReadBody();
                             });
            return;
        }
        ReadBody();
    }

    // Continues with the same parser and buffer, since the read of the headers may already have
    // brought in part of the body.
    void ReadBody() {
        http::async_read(m_stream, m_buffer, *m_parser,
                         beast::bind_front_handler(&Connection::OnBody, shared_from_this()));
    }

    void OnBody(beast::error_code ec, size_t) {
        if (ec) return OnReadError(ec);
        Respond();
    }

    // Measured on the steady clock, so setting the system time does not distort it.
    long long Micros() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_started)
            .count();
    }

    // Sorts failed reads into three kinds: a silent close, a timeout that is logged but not
    // answered, and a parser error that gets an answer before the connection closes.
    void OnReadError(beast::error_code ec) {
        if (ec == http::error::end_of_stream) return Close();  // closed between requests
        if (ec == beast::error::timeout) {
            // Beast closes the socket when the deadline passes, so the 408 appears only in the
            // log. A connection that delivered nothing to the parser is not logged.
            if (m_parser->got_some()) LogLine(m_peer, "-", "-", 408, 0, Micros(), "request not received in time");
            return Close();
        }
        // The peer left mid-request, or the connection failed: nobody to answer.
        if (ec == http::error::partial_message || ec.category() != AnyParseError().category()) return Close();
        // What is left are errors of the parser itself. Exceeded limits get their own status, and
        // the others count as malformed.
        int status = 400;
        const char* text = "malformed request";
        if (ec == http::error::body_limit) {
            status = 413, text = "body too large";
        } else if (ec == http::error::header_limit) {
            status = 431, text = "header too large";
        }
        HttpServer::_tResponse response;
        response.status = status;
        response.contentType = "text/plain; charset=UTF-8";
        response.body = std::string(text) + "\n";
        response.note = text;
        // Respond did not run for this request, so these fields could still hold the method and
        // target of the previous one.
        m_logMethod = "-";
        m_logTarget = "-";
        // After a parse error it is unknown where the next request would begin, so the connection
        // cannot be used again.
        m_keepAlive = false;
        Send(response);
    }

    void Respond() {
        auto& request = m_parser->get();
        m_logMethod = std::string(request.method_string());
        m_logTarget = std::string(request.target());
        HttpServer::_tRequest in;
        in.method = m_logMethod;
        in.target = m_logTarget;
        in.contentType = request[http::field::content_type];
        in.body = request.body();
        in.address = m_key;
        in.acceptEncoding = request[http::field::accept_encoding];
        in.ifNoneMatch = request[http::field::if_none_match];
        in.ifModifiedSince = request[http::field::if_modified_since];
        in.range = request[http::field::range];
        in.ifRange = request[http::field::if_range];
        ++m_served;
        m_keepAlive = request.keep_alive() && m_served < m_shared.settings.maxRequestsPerConnection;
        BeginAnswer();
        // The answer is sent on this connection's own thread, whichever thread completes it.
        auto self = shared_from_this();
        m_shared.handler(m_worker, in, [self](const HttpServer::_tResponse& response) {
            net::dispatch(self->m_stream.get_executor(), [self, response] { self->Send(response); });
        });
    }

    // An answer is owed from the request's hand-over until its write has ended.
    void BeginAnswer() {
        if (m_answering) return;
        m_answering = true;
        std::lock_guard lock(m_shared.lock);
        ++m_shared.answering;
    }

    void EndAnswer() {
        if (!m_answering) return;
        m_answering = false;
        std::lock_guard lock(m_shared.lock);
        if (--m_shared.answering == 0) m_shared.answered.notify_all();
    }

    void Send(const HttpServer::_tResponse& response) {
        BeginAnswer();
        if (m_shared.stopping) m_keepAlive = false;
        m_logNote = response.note;
        m_logged = response.logged;
        m_response = {};
        m_response.version(11);
        m_response.result(static_cast<unsigned>(response.status));
        // (422: a refusal that is a document, as a proof's refusal is.)
        const bool typed = response.status == 200 || response.status == 206 || response.status == 422;
        if (response.status != 304) {
            m_response.set(http::field::content_type, typed ? response.contentType : "text/plain; charset=UTF-8");
        }
        m_response.set(http::field::cache_control, "no-store");
        for (const auto& [name, value] : response.headers) m_response.set(name, value);
        if (response.status == 405) m_response.set(http::field::allow, m_logTarget == "/health" ? "GET" : "POST");
        if (response.retryAfterSeconds > 0) {
            m_response.set(http::field::retry_after, std::to_string(response.retryAfterSeconds));
        }
        m_response.keep_alive(m_keepAlive);
        m_stream.expires_after(m_shared.settings.writeTimeout);
        if (response.file || response.headOnly || response.status == 304) return SendHeaderThenFile(response);
        m_response.body() = response.body;
        m_response.prepare_payload();
        m_bodyBytes = m_response.body().size();
        http::async_write(m_stream, m_response, beast::bind_front_handler(&Connection::OnWrite, shared_from_this()));
    }

    // The header with the body's length, then (unless only the header is asked
    // for) the file, one chunk at a time.
    void SendHeaderThenFile(const HttpServer::_tResponse& response) {
        m_bodyBytes = 0;
        if (response.status != 304) {
            m_response.content_length(response.file ? response.file->length : response.body.size());
        }
        if (!response.headOnly && response.file) {
            m_file = response.file;
            m_fileOffset = m_file->offset;
            m_fileLeft = m_file->length;
        }
        http::async_write(m_stream, m_response, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec || !self->m_file) return self->OnWrite(ec, 0);
            self->SendFileChunk();
        });
    }

    void SendFileChunk() {
        if (m_fileLeft == 0) return OnWrite({}, 0);
        if (m_chunk.empty()) m_chunk.resize(HttpServer::kFileChunk);
        const size_t want = static_cast<size_t>(std::min<uint64_t>(m_fileLeft, m_chunk.size()));
        const ssize_t got = ::pread(m_file->fd, m_chunk.data(), want, static_cast<off_t>(m_fileOffset));
        if (got <= 0) {
            // The file shrank or cannot be read: the promised length cannot be kept.
            return OnWrite(boost::system::errc::make_error_code(boost::system::errc::io_error), 0);
        }
        m_stream.expires_after(m_shared.settings.writeTimeout);
        net::async_write(m_stream, net::buffer(m_chunk.data(), static_cast<size_t>(got)),
                         [self = shared_from_this()](beast::error_code ec, size_t sent) {
                             if (ec) return self->OnWrite(ec, 0);
                             self->m_fileOffset += sent;
                             self->m_fileLeft -= sent;
                             self->m_bodyBytes += sent;
                             self->SendFileChunk();
                         });
    }

    void OnWrite(beast::error_code ec, size_t) {
        m_file.reset();
        m_chunk = {};
        if (m_logged || ec) {
            LogLine(m_peer, m_logMethod, m_logTarget, m_response.result_int(), m_bodyBytes, Micros(),
                    ec ? m_logNote + " (answer not delivered)" : m_logNote);
        }
        EndAnswer();
        if (ec) return Close();
        if (!m_response.keep_alive() || m_shared.stopping) return Linger();
        ReadRequest();
    }

    // After a last answer: stop sending and read what the client still sends
    // for a moment, so that closing does not reset the answer away.
    void Linger() {
        if (!StartWaiting()) return Close();
        beast::error_code ec;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        m_stream.expires_after(std::chrono::seconds(1));
        DrainSome();
    }

    void DrainSome() {
        m_stream.async_read_some(net::buffer(m_scratch), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Close();
            self->DrainSome();
        });
    }

    // Closes only the socket. The object itself goes when the last handler holding it has
    // finished.
    void Close() {
        beast::error_code ec;
        m_stream.socket().close(ec);
    }

    std::string m_peer;
    std::string m_key;
    beast::tcp_stream m_stream;
    _tShared& m_shared;
    int m_worker;
    beast::flat_buffer m_buffer{8192};
    std::optional<http::request_parser<http::string_body>> m_parser;
    http::response<http::string_body> m_response;
    size_t m_bodyBytes = 0;  // of the answer being sent, for the log
    std::shared_ptr<const HttpServer::_tFileBody> m_file;  // a file answer being sent
    uint64_t m_fileOffset = 0, m_fileLeft = 0;
    std::vector<char> m_chunk;  // one chunk of it, held while it is sent
    std::chrono::steady_clock::time_point m_started;
    std::string m_logMethod, m_logTarget, m_logNote;
    bool m_logged = true;
    bool m_answering = false;
    bool m_large = false;  // this request holds one of the large bodies' places
    int m_served = 0;
    bool m_keepAlive = false;
    char m_scratch[1024];
    // Admission, under the shared lock.
    bool m_counted = false;        // counted in the server's and its address's connections
    _tAddress* m_address = nullptr;  // while counted
    bool m_waiting = false;        // holds no request: in its address's waiting list
    Clock::time_point m_waitingSince;
    Connection* m_previous = nullptr;
    Connection* m_next = nullptr;
};

bool Connection::MakeRoom(_tShared& shared, std::shared_ptr<Connection>& closing, std::string& note) {
    _tAddress* most = nullptr;
    for (auto& [key, address] : shared.addresses) {
        const _tWaiting& list = address.waiting;
        if (list.size == 0) continue;
        if (most == nullptr || list.size > most->waiting.size ||
            (list.size == most->waiting.size && list.first->m_waitingSince < most->waiting.first->m_waitingSince)) {
            most = &address;
        }
    }
    if (most == nullptr) return false;
    Connection* victim = most->waiting.first;
    closing = victim->weak_from_this().lock();  // null when it is being destroyed (waiting for this lock)
    victim->Uncount();
    if (shared.closedForRoom++ == 0) {
        note = "connection closed to make room: it held no request while the server was near its limit (" +
               std::to_string(shared.settings.maxConnections) + " connections, " +
               std::to_string(shared.settings.maxConnections - shared.waitingLimit) +
               " kept for requests); further ones are counted, not logged";
    }
    return true;
}

}  // namespace

class HttpServer::Impl {
public:
    _tShared m_shared;
    net::io_context m_acceptContext{1};
    std::vector<std::unique_ptr<net::io_context>> m_workers;
    // Without a guard, run() would return as soon as a worker had no connection, and its thread
    // would end.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> m_guards;
    std::vector<std::thread> m_threads;
    tcp::acceptor m_acceptor{m_acceptContext};
    net::signal_set m_signals{m_acceptContext, SIGINT, SIGTERM};
    net::steady_timer m_retry{m_acceptContext};
    size_t m_next = 0;
    uint16_t m_port = 0;
    std::string m_address;

    void Accept() {
        // Takes the workers in turn: with 4 of them, 0, 1, 2, 3, 0. The socket is created on that
        // worker's context, so its later handlers run on that one thread.
        size_t worker = m_next++ % m_workers.size();
        m_acceptor.async_accept(*m_workers[worker], [this, worker](beast::error_code ec, tcp::socket socket) {
            // The acceptor was closed, by a stop signal or the destructor. Not accepting again is
            // what lets Run return.
            if (ec == net::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors or similar: report, wait a little, go on.
                std::fprintf(stderr, "treeline-ranking: accept failed: %s\n", ec.message().c_str());
                // Trying again at once would probably fail the same way and keep the loop
                // spinning.
                m_retry.expires_after(std::chrono::milliseconds(100));
                m_retry.async_wait([this](beast::error_code wec) {
                    // Cancelling the timer arrives here as an error, so accepting does not resume
                    // during a stop.
                    if (!wec) Accept();
                });
                return;
            }
            Admit(std::move(socket), worker);
            Accept();
        });
    }

    // Serves socket, or turns it away when its address is full, or when the
    // server is full and no connection that holds no request can make room.
    void Admit(tcp::socket socket, size_t worker) {
        std::string key = PeerKey(socket);
        beast::error_code oec;
        socket.set_option(tcp::no_delay(true), oec);
        auto connection = std::make_shared<Connection>(std::move(socket), m_shared, static_cast<int>(worker), key);
        const std::string* refusal = nullptr;
        std::string note, roomNote;
        std::shared_ptr<Connection> closing;
        {
            std::lock_guard lock(m_shared.lock);
            _tAddress& address = m_shared.addresses[key];
            if (address.open >= m_shared.settings.maxConnectionsPerAddress) {
                refusal = &AddressFullAnswer();
                if (address.refused++ == 0) {
                    note = "connection refused: too many connections from this address (" +
                           std::to_string(m_shared.settings.maxConnectionsPerAddress) +
                           "); further refusals are counted, not logged";
                }
            } else if ((m_shared.connections >= m_shared.settings.maxConnections ||
                        m_shared.waiting >= m_shared.waitingLimit) &&
                       !Connection::MakeRoom(m_shared, closing, roomNote) &&
                       m_shared.connections >= m_shared.settings.maxConnections) {
                refusal = &FullAnswer();
                if (m_shared.refusedWhileFull++ == 0) {
                    note = "connection refused: too many connections (" +
                           std::to_string(m_shared.settings.maxConnections) +
                           "), each holding a request; further refusals are counted, not logged";
                }
            }
            if (refusal == nullptr) {
                connection->CountIn(m_shared.addresses[key]);  // MakeRoom may have dropped address
            } else if (address.open == 0 && address.refused <= 1) {
                m_shared.addresses.erase(key);  // nothing of it to remember
            }
        }
        if (!roomNote.empty()) LogLine("-", "-", "-", 503, 0, 0, roomNote);
        if (closing) net::post(closing->m_stream.get_executor(), [closing] { closing->Close(); });
        if (refusal == nullptr) {
            net::post(*m_workers[worker], [connection] { connection->Start(); });
            return;
        }
        tcp::socket refused = connection->ReleaseSocket();
        connection.reset();
        if (!note.empty()) LogLine(PeerText(refused), "-", "-", refusal == &FullAnswer() ? 503 : 429, 0, 0, note);
        if (m_shared.refusing.fetch_add(1) >= kMaxRefusing) {
            m_shared.refusing.fetch_sub(1);
            refused.close(oec);
            return;
        }
        auto answer = std::make_shared<Refusal>(std::move(refused), m_shared, *refusal);
        net::post(*m_workers[worker], [answer] { answer->Start(); });
    }
};

std::string HttpServer::AddressKey(const std::string& text) {
    beast::error_code ec;
    net::ip::address address = net::ip::make_address(text, ec);
    // Text that is not an address serves as its own key.
    if (ec) return text;
    if (address.is_v4()) return address.to_string();
    net::ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) return net::ip::make_address_v4(net::ip::v4_mapped, v6).to_string();
    net::ip::address_v6::bytes_type bytes = v6.to_bytes();
    // Clears the lower 64 bits: 2001:db8:1:2:3:4:5:6 becomes 2001:db8:1:2::/64.
    for (size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
    return net::ip::address_v6(bytes).to_string() + "/64";
}

HttpServer::HttpServer() : m_impl(std::make_unique<Impl>()) {}

HttpServer::~HttpServer() {
    if (!m_impl) return;
    Impl& impl = *m_impl;
    impl.m_shared.stopping = true;
    // First the acceptor: its pending accept holds a socket of a worker context.
    beast::error_code ec;
    impl.m_acceptor.close(ec);
    impl.m_signals.cancel(ec);
    impl.m_retry.cancel();
    impl.m_acceptContext.restart();
    impl.m_acceptContext.poll();
    // The answers being written are finished (or time out) on the running
    // workers, and logged; only then do the workers stop.
    {
        std::unique_lock lock(impl.m_shared.lock);
        const auto limit = impl.m_shared.settings.writeTimeout + std::chrono::seconds(5);
        if (!impl.m_shared.answered.wait_for(lock, limit, [&impl] { return impl.m_shared.answering == 0; })) {
            std::fprintf(stderr, "treeline-ranking: stopped with %d answers unfinished\n", impl.m_shared.answering);
        }
    }
    for (auto& worker : impl.m_workers) worker->stop();
    for (auto& thread : impl.m_threads) {
        if (thread.joinable()) thread.join();
    }
    // Destroying the contexts drops their pending handlers, and with them the
    // connections, before the shared settings go.
    impl.m_guards.clear();
    impl.m_workers.clear();
}

bool HttpServer::Start(const _tSettings& settings, Handler handler, std::string& error) {
    Impl& impl = *m_impl;
    impl.m_shared.settings = settings;
    impl.m_shared.handler = std::move(handler);
    int reserve = settings.reservedConnections >= 0 ? settings.reservedConnections : settings.maxConnections / 8;
    impl.m_shared.waitingLimit = std::max(1, settings.maxConnections - reserve);
    beast::error_code ec;
    net::ip::address address = net::ip::make_address(settings.address, ec);
    if (ec) {
        error = "not an IP address: " + settings.address;
        return false;
    }
    tcp::endpoint endpoint(address, settings.port);
    impl.m_acceptor.open(endpoint.protocol(), ec);
    if (!ec) impl.m_acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) impl.m_acceptor.bind(endpoint, ec);
    if (!ec) impl.m_acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + settings.address + " port " + std::to_string(settings.port) + ": " +
                ec.message();
        return false;
    }
    impl.m_port = impl.m_acceptor.local_endpoint().port();
    impl.m_address = (address.is_v6() ? "[" + address.to_string() + "]" : address.to_string()) + ":" +
                     std::to_string(impl.m_port);
    int threads = settings.threads < 1 ? 1 : settings.threads;
    for (int i = 0; i < threads; ++i) {
        impl.m_workers.push_back(std::make_unique<net::io_context>(1));
        impl.m_guards.push_back(net::make_work_guard(*impl.m_workers.back()));
    }
    for (int i = 0; i < threads; ++i) {
        net::io_context* context = impl.m_workers[i].get();
        impl.m_threads.emplace_back([context] { context->run(); });
    }
    impl.Accept();
    // A stop signal closes the acceptor; Run returns once the aborted accept
    // has completed and the accept context has nothing left to do.
    impl.m_signals.async_wait([&impl](beast::error_code ec, int) {
        if (ec) return;
        impl.m_shared.stopping = true;
        beast::error_code cec;
        impl.m_acceptor.close(cec);
        impl.m_retry.cancel();
    });
    return true;
}

uint16_t HttpServer::Port() const { return m_impl->m_port; }

std::string HttpServer::Address() const { return m_impl->m_address; }

// Occupies the calling thread with accepting. After it returns, the workers go on serving open
// connections until the destructor stops them.
void HttpServer::Run() { m_impl->m_acceptContext.run(); }
