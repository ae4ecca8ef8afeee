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
// Every respond handed out must have been called before the server is destroyed
// (the worker threads run until then, so a respond called late is still sent).
//
// Every request must arrive whole (headers and body) within readTimeout, and an
// idle kept-alive connection is closed after readTimeout too; an answer must be
// taken by the client within writeTimeout. Each request writes one log line to
// standard error: time, peer, method, path, status, body bytes, microseconds
// and the handler's note.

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

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
