#pragma once
// A small asynchronous HTTP/1.1 server for the ranking service. Connections are
// spread over worker threads, one event loop each; a slow or idle client holds
// only its own connection, never a thread.
//
//   server.Start(settings, handler, error)   bind and listen; false (with error) when that fails
//   server.Port()                            the port listened on (the chosen one for port 0)
//   server.Address()                         "ADDR:PORT" as printed in the log
//   server.Run()                             serve until SIGINT or SIGTERM, then return
//
// Every request must arrive whole (headers and body) within readTimeout, and an
// idle kept-alive connection is closed after readTimeout too; an answer must be
// taken by the client within writeTimeout. Each request writes one log line to
// standard error, as key=value fields: time, peer, method, path, status, bytes
// (of the answer's body), us (microseconds from the request to its delivered
// answer) and outcome (the handler's note), for example
//   time=2025-01-01T12:00:00.123Z peer=127.0.0.1:40000 method=POST path=/kestrin/login.php status=200 bytes=61 us=142 outcome="signed in"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class HttpServer {
public:
    struct _tSettings {
        std::string address = "127.0.0.1";
        uint16_t port = 0;
        int threads = 4;
        std::chrono::milliseconds readTimeout{10000};
        std::chrono::milliseconds writeTimeout{10000};
        int maxRequestsPerConnection = 1000;
        int maxConnections = 4096;
        size_t headerLimit = 8192;
        size_t bodyLimit = 4096;
    };
    struct _tRequest {
        std::string_view method;
        std::string_view target;
        std::string_view contentType;
        std::string_view body;
    };
    struct _tResponse {
        int status = 200;
        std::string contentType = "application/xml; charset=UTF-8";
        std::string body;
        std::string note;
    };
    // Called on worker thread `worker` (0 .. threads-1); must not block for long.
    using Handler = std::function<void(int worker, const _tRequest&, _tResponse&)>;

    HttpServer();
    ~HttpServer();
    bool Start(const _tSettings& settings, Handler handler, std::string& error);
    uint16_t Port() const;
    std::string Address() const;
    void Run();

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
