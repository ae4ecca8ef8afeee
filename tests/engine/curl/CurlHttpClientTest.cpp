// CurlHttpClient against real servers on 127.0.0.1 started by the test.

#include "engine/curl/CurlHttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::CurlHttpClient;
using engine::HttpAnswer;
using engine::HttpRequest;
using Clock = std::chrono::steady_clock;

// The source directory comes in as a macro from the build, so the tests find the certificate from
// whatever directory they are run in.
const std::string kFixtures = TREELINE_SOURCE_DIR "/tests/engine/curl/fixtures/";

// Makes the same text for the same length, so server and test can build it separately and compare.
// The i / 251 term shifts the pattern by one letter every 251 bytes, which makes lost or swapped
// blocks visible: byte 251 is 'q', where the plain pattern would give 'p'.
std::string largeBody(size_t bytes) {
    std::string s(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

// An HTTP(S) server on 127.0.0.1 with a free port, run on its own thread.
class LoopbackServer {
public:
    // Takes the base class, so the same routes serve plain HTTP and, given an SSLServer, HTTPS.
    // The routes are registered before the thread starts, and the port is bound here rather than
    // on the thread, so url() is usable as soon as the constructor returns.
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server) : m_server(std::move(server)) {
        m_server->Post("/echo", [this](const httplib::Request& rq, httplib::Response& rs) {
            // Counted on entry, before the answer is written. So handled() tells that a request
            // has arrived, not that the client has its answer.
            ++m_handled;
            rs.set_content("method=" + rq.method + ";type=" + rq.get_header_value("Content-Type") +
                               ";x=" + rq.get_header_value("X-Test") + ";body=" + rq.body,
                           "text/plain");
        });
        m_server->Post("/denied", [this](const httplib::Request&, httplib::Response& rs) {
            ++m_handled;
            rs.status = 401;
            rs.set_content("sign in first", "text/plain");
        });
        m_server->Post("/large", [this](const httplib::Request&, httplib::Response& rs) {
            ++m_handled;
            rs.set_content(largeBody(4u * 1024u * 1024u), "application/octet-stream");
        });
        m_server->Post("/late", [this](const httplib::Request&, httplib::Response& rs) {
            ++m_handled;
            // Longer than the 1 s read time-out of the cancelled requests, yet well within the 5 s
            // that request() allows.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            rs.set_content("late", "text/plain");
        });
        m_server->Post("/trickle", [this](const httplib::Request&, httplib::Response& rs) {
            ++m_handled;
            // One byte every 200 ms for up to 20 s: never idle for long, never done soon.
            rs.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The offset is the number of bytes sent so far, so the stream ends after 100
                // calls. When the client hangs up, the failed write ends it earlier, and the
                // server need not sit out the 20 s before it can stop.
                if (offset >= 100) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return sink.write("x", 1);
            });
        });
        m_server->Get("/page", [this](const httplib::Request&, httplib::Response& rs) {
            ++m_handled;
            rs.set_content("<html><head><title>Page</title></head></html>", "text/html");
        });
        m_server->Get("/moved", [this](const httplib::Request&, httplib::Response& rs) {
            ++m_handled;
            rs.set_redirect("/page");
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until stop() is called, hence the separate thread. The thread
        // and the routes hold this, so the object must stay where it was built.
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Stop comes first because it makes the listening call return. Joining before that would
        // wait forever.
        m_server->stop();
        m_thread.join();
    }
    // The second condition matters for HTTPS, where a certificate or key that cannot be loaded
    // leaves the server invalid.
    bool ok() const { return m_port > 0 && m_server->is_valid(); }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int handled() const { return m_handled.load(); }

private:
    std::unique_ptr<httplib::Server> m_server;
    int m_port = -1;
    std::thread m_thread;
    // Atomic because the server's worker threads count while the test's thread reads.
    std::atomic<int> m_handled{0};
};

// A socket that listens and never accepts: the kernel completes the handshake,
// the request is sent, and no byte ever comes back.
class SilentListener {
public:
    SilentListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address asks for port 0, which lets the kernel choose a free one. getsockname
        // then reads back which it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // Each step runs only if the one before it worked. After a failure the port stays 0, and
        // that is what ok() reports.
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(m_fd, 16) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
            m_port = ntohs(a.sin_port);
        }
    }
    ~SilentListener() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ok() const { return m_port > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/never"; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A loopback port that nothing listens on.
int refusedPort() {
    // The socket is bound to get a free port number but never listens, and it is closed before the
    // number is returned. A connection to that port is then refused. If binding fails, the result
    // is 0.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(fd);
    return port;
}

// Runs the frame's dispatch point until done() holds. The limit only keeps a broken
// client from hanging the suite; it is far above any expected duration.
bool pumpUntil(CurlHttpClient& client, const std::function<bool()>& done, double limitSeconds = 60.0) {
    auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
    // The condition is tested before each dispatch, so one that already holds returns true without
    // running call-backs.
    while (!done()) {
        if (Clock::now() > end) return false;
        client.dispatchAnswers();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The optional is both the storage and the sign that the answer has come. The call-back keeps a
// reference to it, so it must live until the answer is dispatched or the request is cancelled.
HttpRequest request(const std::string& url, std::optional<HttpAnswer>& into) {
    HttpRequest r;
    r.url = url;
    r.connectTimeout = 5.0;
    r.readTimeout = 5.0;
    r.onAnswer = [&into](const HttpAnswer& a) { into = a; };
    return r;
}

TEST(CurlHttpClient, DeliversAnswersOfAServer) {
    LoopbackServer server(std::make_unique<httplib::Server>());
    ASSERT_TRUE(server.ok());
    const std::string large = largeBody(4u * 1024u * 1024u);

    struct Case {
        const char* name;
        bool isGet;
        std::string path;
        size_t maxBody;     // 0 = the client's default
        bool succeeded;
        long status;
        std::string body;   // expected exactly when succeeded
    };
    // Success means that a complete answer came back, whatever its status, so the 401 counts as
    // one. A body of 4 MiB under a cap of 1 MiB fails instead and leaves no partial body. The
    // redirected GET reports the 200 of the final page, not the status of the redirect.
    const std::vector<Case> cases = {
        {"plain POST", false, "/echo", 0, true, 200,
         "method=POST;type=application/x-www-form-urlencoded;x=yes;body=name=%E5%90%8D&id=7"},
        {"401 is a complete answer", false, "/denied", 0, true, 401, "sign in first"},
        {"4 MiB body arrives whole", false, "/large", 0, true, 200, large},
        {"body over the cap is refused", false, "/large", 1024 * 1024, false, 0, ""},
        {"GET follows a redirect", true, "/moved", 0, true, 200,
         "<html><head><title>Page</title></head></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurlHttpClient::Settings settings;
        settings.maxBodyBytes = c.maxBody;
        CurlHttpClient client(settings);
        std::optional<HttpAnswer> answer;
        HttpRequest r = request(server.url(c.path), answer);
        r.body = "name=%E5%90%8D&id=7";
        r.headers = {{"X-Test", "yes"}};
        if (c.isGet) client.get(std::move(r));
        else client.post(std::move(r));
        // The request is pending from the moment it is posted until its call-back has been
        // dispatched.
        EXPECT_EQ(client.pending(), 1);
        ASSERT_TRUE(pumpUntil(client, [&] { return answer.has_value(); }));
        EXPECT_EQ(client.pending(), 0);
        EXPECT_EQ(answer->succeeded, c.succeeded) << answer->error;
        if (c.succeeded) {
            EXPECT_EQ(answer->status, c.status);
            // Compared inside EXPECT_TRUE so that a failure prints the size instead of two texts
            // of 4 MiB.
            EXPECT_TRUE(answer->body == c.body) << "body of " << answer->body.size() << " bytes";
            EXPECT_TRUE(answer->error.empty());
        } else {
            EXPECT_TRUE(answer->body.empty());
            EXPECT_FALSE(answer->error.empty());
        }
    }
}

TEST(CurlHttpClient, ReportsTransportFailures) {
    SilentListener silent;
    LoopbackServer server(std::make_unique<httplib::Server>());
    ASSERT_TRUE(silent.ok() && server.ok());
    struct Case {
        const char* name;
        std::string url;
        double readTimeout;
        double maxTransfer;   // 0 = the client's default
    };
    // The trickling server sends a byte every 200 ms and so never trips the 5 s read time-out;
    // only the cap of 1.5 s can end it. The last two cases matter because curl by itself can read
    // file URLs and guesses a scheme where none is given.
    const std::vector<Case> cases = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(refusedPort()) + "/x", 5.0, 0},
        {"server never answers: read time-out", silent.url(), 1.0, 0},
        {"server trickles: the overall cap", server.url("/trickle"), 5.0, 1.5},
        {"scheme other than http(s)", "file:///etc/hostname", 5.0, 0},
        {"no scheme at all", "127.0.0.1/x", 5.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurlHttpClient::Settings settings;
        settings.maxTransferSeconds = c.maxTransfer;
        CurlHttpClient client(settings);
        std::optional<HttpAnswer> answer;
        HttpRequest r = request(c.url, answer);
        r.readTimeout = c.readTimeout;
        auto start = Clock::now();
        client.post(std::move(r));
        ASSERT_TRUE(pumpUntil(client, [&] { return answer.has_value(); }));
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The duration is printed but not checked, so a slow machine cannot fail the test.
        std::printf("  [figure] %s: answered after %.2f s\n", c.name, seconds);
        EXPECT_FALSE(answer->succeeded);
        if (c.maxTransfer == 0) {
            EXPECT_EQ(answer->status, 0);  // (the trickle did send its headers)
        }
        EXPECT_TRUE(answer->body.empty());
        EXPECT_FALSE(answer->error.empty());
        EXPECT_EQ(client.pending(), 0);
    }
}

TEST(CurlHttpClient, CallsBackOnlyInsideDispatchOnTheOwnersThread) {
    LoopbackServer server(std::make_unique<httplib::Server>());
    ASSERT_TRUE(server.ok());
    CurlHttpClient client;
    const auto owner = std::this_thread::get_id();
    bool insideDispatch = false;
    int calls = 0, wrongPlace = 0;
    const char* paths[] = {"/echo", "/denied", "/echo"};
    for (const char* path : paths) {
        HttpRequest r;
        r.url = server.url(path);
        // The call-back only counts, and the verdict comes after the loop. A call is misplaced if
        // it runs on another thread or while the flag is down.
        r.onAnswer = [&](const HttpAnswer&) {
            ++calls;
            if (!insideDispatch || std::this_thread::get_id() != owner) ++wrongPlace;
        };
        client.post(std::move(r));
    }
    // Every request has been served; still nothing may run before the dispatch point.
    auto end = Clock::now() + std::chrono::seconds(60);
    while (server.handled() < 3 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The servers count a request on entry, so this gives the last answers time to travel back to
    // the client.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 0);
    // Answers that have arrived but were not dispatched still count as pending.
    EXPECT_EQ(client.pending(), 3);

    // The condition raises the flag around its own dispatch, and pumpUntil evaluates it before
    // dispatching anything itself.
    ASSERT_TRUE(pumpUntil(client, [&] {
        insideDispatch = true;
        client.dispatchAnswers();
        insideDispatch = false;
        return calls == 3;
    }));
    EXPECT_EQ(wrongPlace, 0);
}

TEST(CurlHttpClient, CallBackMayPostAndCancel) {
    LoopbackServer server(std::make_unique<httplib::Server>());
    ASSERT_TRUE(server.ok());
    CurlHttpClient client;
    std::vector<std::string> order;
    HttpRequest first;
    first.url = server.url("/echo");
    // Posts from inside a running call-back, so the client must allow its list of requests to grow
    // while it is dispatching. The second request goes through the same client, and its answer
    // comes in a later dispatch or the same one.
    first.onAnswer = [&](const HttpAnswer& a) {
        order.push_back("first " + std::to_string(a.status));
        HttpRequest next;
        next.url = server.url("/denied");
        next.onAnswer = [&](const HttpAnswer& b) { order.push_back("next " + std::to_string(b.status)); };
        client.post(std::move(next));
    };
    client.post(std::move(first));
    ASSERT_TRUE(pumpUntil(client, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first 200", "next 401"}));

    // A call-back that cancels drops every other answer, dispatched in this frame or later.
    int ran = 0;
    for (int i = 0; i < 3; ++i) {
        HttpRequest r;
        r.url = server.url("/echo");
        // All three call-backs are alike, so it does not matter which answer comes first: the
        // first to run cancels the other two, and ran stays at 1.
        r.onAnswer = [&](const HttpAnswer&) {
            ++ran;
            client.cancelAll();
        };
        client.post(std::move(r));
    }
    // The target of 5 handled requests is the two from the first half plus these three. Waiting
    // for it lets several answers be ready at once, so that cancelling in the middle of a dispatch
    // is put to the test.
    auto end = Clock::now() + std::chrono::seconds(60);
    while (server.handled() < 5 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pending() == 0; }));
    EXPECT_EQ(ran, 1);
}

TEST(CurlHttpClient, CancelAllDropsRequestsInFlight) {
    LoopbackServer server(std::make_unique<httplib::Server>());
    SilentListener silent;
    ASSERT_TRUE(server.ok() && silent.ok());
    CurlHttpClient client;
    // Each call-back holds a copy of this pointer. A count back at 1 after cancelAll therefore
    // proves that the call-backs themselves were destroyed, not merely skipped.
    auto token = std::make_shared<int>(0);  // held by the cancelled call-backs
    int cancelledRan = 0;
    // Three ways to be in flight: no answer ever, an answer at once, and an answer after 2.5 s
    // that the read time-out of 1 s would overtake.
    for (const std::string& url : {silent.url(), server.url("/echo"), server.url("/late")}) {
        HttpRequest r;
        r.url = url;
        r.readTimeout = 1.0;
        r.onAnswer = [&cancelledRan, token](const HttpAnswer&) { ++cancelledRan; };
        client.post(std::move(r));
    }
    EXPECT_EQ(client.pending(), 3);
    client.cancelAll();
    EXPECT_EQ(client.pending(), 0);
    EXPECT_EQ(token.use_count(), 1) << "cancelled call-backs are released at once";

    // Later than the cancelled read time-out and the cancelled late answer would have come.
    std::optional<HttpAnswer> marker;
    // The marker takes about 2.5 s itself, which outlasts both the 1 s time-out and the earlier
    // /late answer. Its arrival also shows that the client remains usable after cancelAll.
    HttpRequest r = request(server.url("/late"), marker);
    client.post(std::move(r));
    ASSERT_TRUE(pumpUntil(client, [&] { return marker.has_value(); }));
    // One more dispatch picks up any answer that came in alongside the marker, before the count is
    // checked.
    client.dispatchAnswers();
    EXPECT_TRUE(marker->succeeded);
    EXPECT_EQ(marker->body, "late");
    EXPECT_EQ(cancelledRan, 0);
}

TEST(CurlHttpClient, DestructionWithRequestsInFlightDoesNotWait) {
    SilentListener silent;
    ASSERT_TRUE(silent.ok());
    bool ran = false;
    auto start = Clock::now();
    {
        CurlHttpClient client;
        HttpRequest r;
        r.url = silent.url();
        // A time-out of a minute makes it plain in the printed figure if the destructor waited for
        // the transfer to end.
        r.readTimeout = 60.0;
        r.onAnswer = [&](const HttpAnswer&) { ran = true; };
        client.post(std::move(r));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it connect and send
        // Nothing can have arrived from the silent listener. The block then ends and destroys the
        // client with the request still open.
        client.dispatchAnswers();
    }
    std::printf("  [figure] destroyed with a request in flight after %.3f s\n",
                std::chrono::duration<double>(Clock::now() - start).count());
    // Destruction drops the call-back without running it, not even to report a failure. It
    // captures locals by reference, so a later call could reach variables that are gone.
    EXPECT_FALSE(ran);
}

TEST(CurlHttpClient, VerifiesHttpsPeers) {
    // The SSLServer is handed over as a plain Server, which brings the same routes under HTTPS.
    // The path strings are temporaries, but they live until the whole statement is done.
    LoopbackServer server(std::make_unique<httplib::SSLServer>((kFixtures + "loopback-cert.pem").c_str(),
                                                               (kFixtures + "loopback-key.pem").c_str()));
    ASSERT_TRUE(server.ok());
    struct Case {
        const char* name;
        std::string caFile;
        bool succeeded;
    };
    // Both cases talk to the same server, so the only difference is which certificates the client
    // trusts. An empty caFile leaves it with the system's store.
    const std::vector<Case> cases = {
        {"self-signed peer is not in the system store", "", false},
        {"the same peer trusted through its certificate", kFixtures + "loopback-cert.pem", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurlHttpClient::Settings settings;
        settings.caFile = c.caFile;
        CurlHttpClient client(settings);
        std::optional<HttpAnswer> answer;
        // The scheme has to be given, because url() writes http by default, which this server does
        // not speak.
        HttpRequest r = request(server.url("/echo", "https"), answer);
        r.body = "a=1";
        client.post(std::move(r));
        ASSERT_TRUE(pumpUntil(client, [&] { return answer.has_value(); }));
        EXPECT_EQ(answer->succeeded, c.succeeded) << answer->error;
        if (c.succeeded) {
            EXPECT_EQ(answer->status, 200);
            // The x field is empty because this test sends no X-Test header, and the server reads
            // a missing header as empty text.
            EXPECT_EQ(answer->body, "method=POST;type=application/x-www-form-urlencoded;x=;body=a=1");
        }
    }
}

}  // namespace
