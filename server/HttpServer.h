#pragma once
// A small asynchronous HTTP/1.1 server for the ranking service. Connections are
// spread over worker threads, one event loop each; a slow or idle client holds
// only its own connection, never a thread.
//
//   server.Start(settings, handler, error)   bind and listen; false (with error) when that fails
//   server.Port()                            the port listened on (the chosen one for port 0)
//   server.Address()                         "ADDR:PORT" as printed in the log
//   server.Run()                             serve until SIGINT or SIGTERM, then return
//   ~HttpServer()                            finish and log the answers being written, then stop
//   HttpServer::AddressKey(address)          the text a client address is counted under (see below)
//
// Deadlines: a request's line and headers must arrive within headTimeout, and
// the whole request within readTimeout, both counted from the moment its read
// starts (a new connection's acceptance, or the first bytes of the next request
// on a kept-alive one); a kept-alive connection may stay idle for readTimeout
// between requests; an answer must be taken by the client within writeTimeout.
//
// A request body must also arrive at minBodyBytesPerSecond at the least (its
// length at that rate, plus a second), or the connection is closed.
//
// Limits: at most maxConnections connections at once, and at most
// maxConnectionsPerAddress from one client address (an IPv4 address, or the /64
// network of an IPv6 one: what one host is given). A connection beyond the
// second is answered "429 Too Many Requests" and closed. A connection that holds
// no request (it has not yet sent a whole request head, or it is kept alive
// between requests) is worth less than a new one: when the server is full, or
// such connections hold all slots but the reservedConnections kept for
// connections that hold a request, a new connection is admitted by closing one
// of them: of the address with the most of them, the one that has waited
// longest. Only when every connection holds a request is a new one answered
// "503 Service Unavailable" and closed. Refusals and closings are logged once
// per address until the address is served again (and once while the server is
// full), with their count when that happens.
//
// Each request writes one log line to standard error (unless the handler asks
// for none), as key=value fields: time, peer, method, path, status, bytes (of
// the answer's body), us (microseconds from the start of the request's read to
// its answer having been sent) and outcome (the handler's note), for example
//   time=2025-01-01T12:00:00.123Z peer=127.0.0.1:40000 method=POST path=/kestrin/login.php status=200 bytes=61 us=142 outcome="signed in"
//
// Every respond handed out must have been called before the server is destroyed
// (the worker threads run until then, so a respond called late is still sent).
// A stop loses no log line of an answer: from the stop signal on, answers close
// their connections, and the destructor lets the answers still being written
// finish (each within writeTimeout) and logs them before the workers stop.
//
// A file answer (_tResponse::file) is read and sent in chunks of kFileChunk
// bytes, one at a time, whatever the file's size; the client must take each
// chunk within writeTimeout.

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class HttpServer {
public:
    struct _tSettings {
        std::string address = "127.0.0.1";
        uint16_t port = 0;
        int threads = 4;
        std::chrono::milliseconds headTimeout{5000};
        std::chrono::milliseconds readTimeout{10000};
        std::chrono::milliseconds writeTimeout{10000};
        int maxRequestsPerConnection = 1000;
        int maxConnections = 4096;
        int maxConnectionsPerAddress = 64;
        int reservedConnections = -1;      // slots only for connections holding a request; -1: an eighth
        uint64_t minBodyBytesPerSecond = 256;  // 0: no least rate
        size_t headerLimit = 8192;
        size_t bodyLimit = 4096;
        // Paths (exact targets) whose bodies may be larger, with their limit; at
        // most maxLargeBodies requests hold a body over bodyLimit at once (more are
        // answered 503 with Retry-After and closed).
        std::vector<std::pair<std::string, size_t>> largeBodies;
        int maxLargeBodies = 64;
    };
    struct _tRequest {
        std::string_view method;
        std::string_view target;
        std::string_view contentType;
        std::string_view body;
        std::string_view address;  // the client's AddressKey
        // Header fields a file answer depends on ("" when absent).
        std::string_view acceptEncoding, ifNoneMatch, ifModifiedSince, range, ifRange;
    };
    // A body read from an open file: length bytes from offset. The descriptor is
    // closed with the last owner.
    struct _tFileBody {
        int fd = -1;
        uint64_t offset = 0;
        uint64_t length = 0;
        _tFileBody() = default;
        _tFileBody(const _tFileBody&) = delete;
        _tFileBody& operator=(const _tFileBody&) = delete;
        ~_tFileBody() {
            if (fd >= 0) ::close(fd);
        }
    };
    static constexpr size_t kFileChunk = 64u << 10;
    struct _tResponse {
        int status = 200;
        std::string contentType = "application/xml; charset=UTF-8";
        std::string body;
        std::string note;
        int retryAfterSeconds = 0;  // > 0: sent as Retry-After
        bool logged = true;         // false: no log line for this request
        // Further header fields; a Cache-Control among them replaces the default "no-store".
        std::vector<std::pair<std::string, std::string>> headers;
        std::shared_ptr<const _tFileBody> file;  // set: the body is this file's bytes, not body
        bool headOnly = false;  // the header alone (HEAD), its Content-Length that of the body
    };
    // Completes one request: to be called exactly once, on any thread. The
    // request's texts stay readable until it is called.
    using Respond = std::function<void(const _tResponse& response)>;
    // Called on worker thread `worker` (0 .. threads-1); must not block. It calls
    // respond before it returns, or later from another thread (an answer that
    // waits for a disk write); the connection reads nothing more meanwhile.
    using Handler = std::function<void(int worker, const _tRequest& request, const Respond& respond)>;

    HttpServer();
    ~HttpServer();
    bool Start(const _tSettings& settings, Handler handler, std::string& error);
    uint16_t Port() const;
    std::string Address() const;
    void Run();

    // address: an IPv4 or IPv6 address in text form. An IPv4 address stays as it
    // is (also when written as an IPv4-mapped IPv6 address); an IPv6 address
    // becomes its /64 network, "2001:db8:1:2::/64".
    static std::string AddressKey(const std::string& address);

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
