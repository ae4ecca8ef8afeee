#include "HttpServer.h"

#include <unistd.h>

#include <atomic>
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

struct _tShared {
    HttpServer::_tSettings settings;
    HttpServer::Handler handler;
    std::atomic<int> connections{0};
};

// Text from the network made safe for one log line.
std::string LogText(std::string_view text, size_t limit) {
    std::string out;
    for (char c : text.substr(0, limit)) out += (c < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > limit) out += "...";
    return out;
}

void LogLine(const std::string& peer, std::string_view method, std::string_view target, int status, size_t bytes,
             long long micros, std::string_view note) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::string line = std::string(stamp) + " " + peer + " " + LogText(method, 16) + " " + LogText(target, 96) +
                       " " + std::to_string(status) + " " + std::to_string(bytes) + "B " +
                       std::to_string(micros) + "us " + std::string(note) + "\n";
    // One write per line, so that lines from different threads never interleave.
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}

std::string PeerText(const tcp::socket& socket) {
    beast::error_code ec;
    tcp::endpoint peer = socket.remote_endpoint(ec);
    if (ec) return "-";
    if (peer.address().is_v6()) return "[" + peer.address().to_string() + "]:" + std::to_string(peer.port());
    return peer.address().to_string() + ":" + std::to_string(peer.port());
}

// Any error of the HTTP parser's own category.
beast::error_code AnyParseError() { return http::make_error_code(http::error::bad_method); }

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket&& socket, _tShared& shared, int worker)
        : m_peer(PeerText(socket)), m_stream(std::move(socket)), m_shared(shared), m_worker(worker) {}
    ~Connection() { m_shared.connections.fetch_sub(1); }

    void Start() { ReadRequest(); }

private:
    void ReadRequest() {
        m_parser.emplace();
        m_parser->header_limit(static_cast<uint32_t>(m_shared.settings.headerLimit));
        m_parser->body_limit(m_shared.settings.bodyLimit);
        // One deadline for the whole request, from the end of the previous
        // answer: a client trickling header lines cannot extend it.
        m_stream.expires_after(m_shared.settings.readTimeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                beast::bind_front_handler(&Connection::OnHeader, shared_from_this()));
    }

    void OnHeader(beast::error_code ec, size_t) {
        if (ec) return OnReadError(ec);
        m_started = std::chrono::steady_clock::now();
        if (m_parser->is_done()) return Respond();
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

    void ReadBody() {
        http::async_read(m_stream, m_buffer, *m_parser,
                         beast::bind_front_handler(&Connection::OnBody, shared_from_this()));
    }

    void OnBody(beast::error_code ec, size_t) {
        if (ec) return OnReadError(ec);
        Respond();
    }

    void OnReadError(beast::error_code ec) {
        if (ec == http::error::end_of_stream) return Close();  // closed between requests
        if (ec == beast::error::timeout) {
            if (m_parser->got_some()) LogLine(m_peer, "-", "-", 408, 0, 0, "request not received in time");
            return Close();
        }
        // The peer left mid-request, or the connection failed: nobody to answer.
        if (ec == http::error::partial_message || ec.category() != AnyParseError().category()) return Close();
        int status = 400;
        const char* text = "malformed request";
        if (ec == http::error::body_limit) {
            status = 413, text = "body too large";
        } else if (ec == http::error::header_limit) {
            status = 431, text = "header too large";
        }
        m_started = std::chrono::steady_clock::now();
        HttpServer::_tResponse response;
        response.status = status;
        response.contentType = "text/plain; charset=UTF-8";
        response.body = std::string(text) + "\n";
        response.note = text;
        m_logMethod = "-";
        m_logTarget = "-";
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
        ++m_served;
        m_keepAlive = request.keep_alive() && m_served < m_shared.settings.maxRequestsPerConnection;
        // The answer is sent on this connection's own thread, whichever thread completes it.
        auto self = shared_from_this();
        m_shared.handler(m_worker, in, [self](const HttpServer::_tResponse& response) {
            net::dispatch(self->m_stream.get_executor(), [self, response] { self->Send(response); });
        });
    }

    void Send(const HttpServer::_tResponse& response) {
        m_logNote = response.note;
        m_response = {};
        m_response.version(11);
        m_response.result(static_cast<unsigned>(response.status));
        m_response.set(http::field::content_type,
                       response.status == 200 ? response.contentType : "text/plain; charset=UTF-8");
        m_response.set(http::field::cache_control, "no-store");
        if (response.status == 405) m_response.set(http::field::allow, "POST");
        m_response.body() = response.body;
        m_response.keep_alive(m_keepAlive);
        m_response.prepare_payload();
        m_stream.expires_after(m_shared.settings.writeTimeout);
        http::async_write(m_stream, m_response, beast::bind_front_handler(&Connection::OnWrite, shared_from_this()));
    }

    void OnWrite(beast::error_code ec, size_t) {
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                            m_started)
                          .count();
        LogLine(m_peer, m_logMethod, m_logTarget, m_response.result_int(), m_response.body().size(), micros,
                ec ? m_logNote + " (answer not delivered)" : m_logNote);
        if (ec) return Close();
        if (!m_response.keep_alive()) return Linger();
        ReadRequest();
    }

    // After a last answer: stop sending and read what the client still sends
    // for a moment, so that closing does not reset the answer away.
    void Linger() {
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

    void Close() {
        beast::error_code ec;
        m_stream.socket().close(ec);
    }

    std::string m_peer;
    beast::tcp_stream m_stream;
    _tShared& m_shared;
    int m_worker;
    beast::flat_buffer m_buffer{8192};
    std::optional<http::request_parser<http::string_body>> m_parser;
    http::response<http::string_body> m_response;
    std::chrono::steady_clock::time_point m_started;
    std::string m_logMethod, m_logTarget, m_logNote;
    int m_served = 0;
    bool m_keepAlive = false;
    char m_scratch[1024];
};

}  // namespace

class HttpServer::Impl {
public:
    _tShared m_shared;
    net::io_context m_acceptContext{1};
    std::vector<std::unique_ptr<net::io_context>> m_workers;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> m_guards;
    std::vector<std::thread> m_threads;
    tcp::acceptor m_acceptor{m_acceptContext};
    net::signal_set m_signals{m_acceptContext, SIGINT, SIGTERM};
    net::steady_timer m_retry{m_acceptContext};
    size_t m_next = 0;
    uint16_t m_port = 0;
    std::string m_address;

    void Accept() {
        size_t worker = m_next++ % m_workers.size();
        m_acceptor.async_accept(*m_workers[worker], [this, worker](beast::error_code ec, tcp::socket socket) {
            if (ec == net::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors or similar: report, wait a little, go on.
                std::fprintf(stderr, "treeline-ranking: accept failed: %s\n", ec.message().c_str());
                m_retry.expires_after(std::chrono::milliseconds(100));
                m_retry.async_wait([this](beast::error_code wec) {
                    if (!wec) Accept();
                });
                return;
            }
            if (m_shared.connections.fetch_add(1) >= m_shared.settings.maxConnections) {
                m_shared.connections.fetch_sub(1);
                LogLine(PeerText(socket), "-", "-", 503, 0, 0, "connection refused: too many connections");
                beast::error_code cec;
                socket.close(cec);
            } else {
                beast::error_code oec;
                socket.set_option(tcp::no_delay(true), oec);
                auto connection = std::make_shared<Connection>(std::move(socket), m_shared, static_cast<int>(worker));
                net::post(*m_workers[worker], [connection] { connection->Start(); });
            }
            Accept();
        });
    }
};

HttpServer::HttpServer() : m_impl(std::make_unique<Impl>()) {}

HttpServer::~HttpServer() {
    if (!m_impl) return;
    Impl& impl = *m_impl;
    // First the acceptor: its pending accept holds a socket of a worker context.
    beast::error_code ec;
    impl.m_acceptor.close(ec);
    impl.m_signals.cancel(ec);
    impl.m_retry.cancel();
    impl.m_acceptContext.restart();
    impl.m_acceptContext.poll();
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
        beast::error_code cec;
        impl.m_acceptor.close(cec);
        impl.m_retry.cancel();
    });
    return true;
}

uint16_t HttpServer::Port() const { return m_impl->m_port; }

std::string HttpServer::Address() const { return m_impl->m_address; }

void HttpServer::Run() { m_impl->m_acceptContext.run(); }
