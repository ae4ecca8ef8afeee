// The served folders over HTTP, against the real service: what a browser and a
// cache in front of it see (validators, conditional answers, parts, compressed
// copies, caching rules), and what is never served, whatever the folder holds.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HttpProbe.h"
#include "RankingServerProcess.h"

namespace {

namespace fs = std::filesystem;

// The sixteen hex digits between the dots put this name under the year-long immutable caching rule
// checked below, while plain names such as /sw.js get no-cache. Altering the shape of the name
// would change which rule the answer has to follow.
constexpr const char* kWasm = "/treeline.0123456789abcdef.wasm";
// 64 << 20 is 67,108,864 bytes. The fixture makes a file one byte longer, so this value has to
// agree with the service's own limit for the 404 case to test the boundary.
constexpr uint64_t kCapBytes = 64u << 20;  // the largest file served

// The status stays 0 when nothing could be parsed, which matches no expected status.
struct _tAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;                             // what followed the header
};

// Taking each character as unsigned char matters because tolower is undefined for negative values,
// which bytes above 0x7F would give where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Splits every answer of raw (several when requests were pipelined); a HEAD
// answer's body is empty whatever its Content-Length says.
std::vector<_tAnswer> ParseAnswers(const std::string& raw, const std::vector<bool>& heads) {
    // heads tells, by position, which requests were HEAD, since an answer doesn't say so itself.
    // Answers past the end of heads are read as ordinary ones.
    std::vector<_tAnswer> out;
    size_t at = 0;
    for (size_t i = 0; at < raw.size(); ++i) {
        size_t end = raw.find("\r\n\r\n", at);
        // A cut-off header, or bytes that don't begin with a status line, end the parse. A body
        // longer or shorter than announced therefore shows up as too few answers or a wrong body
        // instead of being skipped over.
        if (end == std::string::npos || raw.compare(at, 9, "HTTP/1.1 ") != 0) break;
        _tAnswer a;
        // "HTTP/1.1 " is nine characters, so the number starts at at + 9, and atoi stops at the
        // space behind it.
        a.status = std::atoi(raw.c_str() + at + 9);
        size_t line = raw.find("\r\n", at) + 2;
        // The last field ends exactly at end, so line then becomes end + 2 and the loop stops. An
        // answer without any fields starts out at end + 2 and skips the loop.
        while (line < end) {
            size_t next = raw.find("\r\n", line);
            std::string field = raw.substr(line, next - line);
            size_t colon = field.find(':');
            if (colon != std::string::npos) {
                std::string value = field.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                // Lower-case names let lookups ignore how the service spells them; values keep
                // their case. A repeated field keeps its last value.
                a.headers[Lower(field.substr(0, colon))] = value;
            }
            line = next + 2;
        }
        at = end + 4;
        size_t length = 0;
        bool head = i < heads.size() && heads[i];
        if (!head && a.headers.count("content-length")) length = std::stoull(a.headers["content-length"]);
        // substr stops at the end of raw, and at moves on by what was really there, so a truncated
        // body is returned short rather than read past the end.
        a.body = raw.substr(at, length);
        at += a.body.size();
        out.push_back(std::move(a));
    }
    return out;
}

// Every test gets its own folder tree and its own running service, so files a test adds don't
// reach the next one.
class StaticFilesHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart; the removal clears
        // what an earlier process with the same id may have left.
        m_dir = fs::temp_directory_path() / ("treeline_static_http_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        // A directory with a script's name: its 404 can't be put down to an unknown extension.
        fs::create_directories(m_dir / "site" / "dir.js");
        fs::create_directories(m_dir / "outside");
        fs::create_directories(m_dir / "ads" / "screen2");
        // The "compressed" copies are plain, distinct texts, so the body alone tells which file
        // was served. Their lengths, 21 bytes for the page and 23 for the Brotli copy, are the
        // Content-Length values expected in the cases.
        Write("site/treeline.html", "<html>the page</html>");
        Write("site/treeline.html.gz", "gzip copy of the page");
        Write("site/treeline.html.br", "brotli copy of the page");
        m_wasm.resize(200000);
        // Neighbouring bytes differ, so a range that starts one byte off is noticed. The pattern
        // repeats every 2048 bytes.
        for (size_t i = 0; i < m_wasm.size(); ++i) m_wasm[i] = static_cast<char>((i * 7919) >> 3);
        Write(std::string("site") + kWasm, m_wasm);
        Write("site/sw.js", "self.addEventListener('fetch', () => {});");
        Write("site/stale.js", "the new script");
        Write("site/libtreeline_app.a", "!<arch>");
        // The word "builder" in here is searched for in each case's body, so a leak of this file
        // is caught even where the body isn't compared.
        Write("site/cmake_install.cmake", "# /home/builder/treeline");
        // The literal is split because a hex escape takes as many hex digits as follow: unsplit,
        // the E would become part of it.
        Write("site/main.cpp.o", "\x7f" "ELF");
        Write("outside/secret.js", "secret");
        fs::create_symlink(m_dir / "outside" / "secret.js", m_dir / "site" / "link.js");
        {
            // The inner block closes the stream before the resize, which needs an existing file.
            std::ofstream big(m_dir / "site" / "big.data", std::ios::binary);
        }
        fs::resize_file(m_dir / "site" / "big.data", kCapBytes + 1);  // sparse: no disk used
        Write("ads/screen2/index.html", "<html>ad</html>");
        Write("ads/screen2/notes.sh", "#!/bin/sh");
        // A compressed copy older than its file is not used.
        Write("site/stale.js.gz", "the old script, compressed");
        // The copy was written after its file, so without this step it would not count as older.
        // It has to come after the write, which sets the time anew.
        fs::last_write_time(m_dir / "site" / "stale.js.gz",
                            fs::last_write_time(m_dir / "site" / "stale.js") - std::chrono::hours(1));
        // The service starts once the tree is complete. If this assertion fails, the test body is
        // skipped but TearDown still runs.
        ASSERT_TRUE(m_server.Start({"--web-root", (m_dir / "site").string(), "--house-ads", (m_dir / "ads").string()}))
            << m_server.Log();
    }
    void TearDown() override {
        // The service is stopped before its folders are removed from under it.
        EXPECT_TRUE(m_server.Stop()) << m_server.Log();
        fs::remove_all(m_dir);
    }

    void Write(const std::string& rel, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before a request can ask for it.
        std::ofstream(m_dir / rel, std::ios::binary) << bytes;
    }

    // One request with the given extra header lines, on a connection of its own.
    _tAnswer Ask(const std::string& method, const std::string& path, const std::vector<std::string>& fields = {}) {
        // Each entry of fields is one header line without its line end, which is added here; the
        // empty line that ends the header is added when sending.
        std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        for (const std::string& f : fields) request += f + "\r\n";
        HttpProbe::_tReply reply;
        EXPECT_TRUE(HttpProbe::Send(m_server.Port(), request + "\r\n", reply)) << method << " " << path;
        auto answers = ParseAnswers(reply.raw, {method == "HEAD"});
        EXPECT_EQ(answers.size(), 1u) << method << " " << path;
        // With no answer the caller gets status 0 and empty headers, so its comparisons fail
        // without touching an empty vector.
        return answers.empty() ? _tAnswer{} : answers.front();
    }

    fs::path m_dir;
    std::string m_wasm;
    RankingServerProcess m_server;
};

TEST_F(StaticFilesHttpTest, EachRequestGetsItsStatusHeadersAndBody) {
    // These three answers supply the tags and date that the cases below send back, as they differ
    // from run to run.
    const _tAnswer page = Ask("GET", "/");
    const _tAnswer wasm = Ask("GET", kWasm);
    const _tAnswer brotli = Ask("GET", "/", {"Accept-Encoding: br"});
    ASSERT_EQ(page.status, 200);
    ASSERT_EQ(wasm.status, 200);
    const std::string etag = page.headers.at("etag");
    const std::string etagBr = brotli.headers.at("etag");
    const std::string date = page.headers.at("last-modified");
    const std::string wasmTag = wasm.headers.at("etag");
    const std::string size = std::to_string(m_wasm.size());
    EXPECT_NE(etag, etagBr) << "each encoding is a representation of its own";
    // A weak tag would begin with W/ instead of a quote.
    EXPECT_EQ(etag.front(), '"') << "a strong tag";

    const std::string kAbsent = "(absent)";
    struct Case {
        const char* what;
        std::string method, path;
        std::vector<std::string> fields;
        int status;
        std::map<std::string, std::string> headers;  // expected values; kAbsent: no such field
        std::string body;                            // "*": not compared
    } cases[] = {
        {"the page", "GET", "/", {}, 200,
         {{"content-type", "text/html; charset=UTF-8"}, {"cache-control", "no-cache"}, {"vary", "Accept-Encoding"},
          {"content-encoding", kAbsent}, {"last-modified", date}, {"content-length", "21"}},
         "<html>the page</html>"},
        {"HEAD: the GET's length, no body", "HEAD", "/", {}, 200,
         {{"content-length", "21"}, {"etag", etag}, {"content-type", "text/html; charset=UTF-8"}}, ""},
        {"HEAD of a large file", "HEAD", kWasm, {}, 200, {{"content-length", size}}, ""},
        {"gzip", "GET", "/", {"Accept-Encoding: gzip"}, 200,
         {{"content-encoding", "gzip"}, {"vary", "Accept-Encoding"}, {"content-type", "text/html; charset=UTF-8"}},
         "gzip copy of the page"},
        {"Brotli before gzip", "GET", "/", {"Accept-Encoding: gzip, deflate, br"}, 200,
         {{"content-encoding", "br"}, {"etag", etagBr}}, "brotli copy of the page"},
        {"Brotli refused with q=0", "GET", "/", {"Accept-Encoding: br;q=0, gzip;q=0.5"}, 200,
         {{"content-encoding", "gzip"}}, "gzip copy of the page"},
        {"any coding", "GET", "/", {"Accept-Encoding: *"}, 200, {{"content-encoding", "br"}},
         "brotli copy of the page"},
        {"identity only", "GET", "/", {"Accept-Encoding: identity"}, 200, {{"content-encoding", kAbsent}},
         "<html>the page</html>"},
        {"HEAD compressed", "HEAD", "/", {"Accept-Encoding: br"}, 200,
         {{"content-encoding", "br"}, {"content-length", "23"}}, ""},
        {"If-None-Match, current", "GET", "/", {"If-None-Match: " + etag}, 304,
         {{"etag", etag}, {"cache-control", "no-cache"}, {"content-type", kAbsent}, {"vary", "Accept-Encoding"}}, ""},
        {"If-None-Match among others, weak form", "GET", "/", {"If-None-Match: \"x\", W/" + etag}, 304, {}, ""},
        {"If-None-Match of the compressed copy", "GET", "/", {"Accept-Encoding: br", "If-None-Match: " + etagBr},
         304, {{"etag", etagBr}}, ""},
        {"If-None-Match of another encoding", "GET", "/", {"Accept-Encoding: br", "If-None-Match: " + etag}, 200,
         {{"content-encoding", "br"}}, "brotli copy of the page"},
        {"If-None-Match, changed", "GET", "/", {"If-None-Match: \"0-0\""}, 200, {{"etag", etag}},
         "<html>the page</html>"},
        {"If-Modified-Since, current", "GET", "/", {"If-Modified-Since: " + date}, 304, {{"last-modified", date}},
         ""},
        {"If-Modified-Since, older", "GET", "/", {"If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT"}, 200, {},
         "<html>the page</html>"},
        {"If-None-Match wins over If-Modified-Since", "GET", "/",
         {"If-None-Match: \"0-0\"", "If-Modified-Since: " + date}, 200, {}, "<html>the page</html>"},
        {"a hashed name is kept for a year", "GET", kWasm, {}, 200,
         {{"content-type", "application/wasm"}, {"cache-control", "public, max-age=31536000, immutable"},
          {"accept-ranges", "bytes"}, {"vary", kAbsent}},
         m_wasm},
        {"the service worker is checked on each use", "GET", "/sw.js", {}, 200,
         {{"cache-control", "no-cache"}, {"content-type", "text/javascript; charset=UTF-8"}}, "*"},
        {"Range", "GET", kWasm, {"Range: bytes=100-199"}, 206,
         {{"content-range", "bytes 100-199/" + size}, {"content-length", "100"}}, m_wasm.substr(100, 100)},
        {"Range, open end", "GET", kWasm, {"Range: bytes=199990-"}, 206,
         {{"content-range", "bytes 199990-199999/" + size}}, m_wasm.substr(199990)},
        {"Range, the last bytes", "GET", kWasm, {"Range: bytes=-5"}, 206,
         {{"content-range", "bytes 199995-199999/" + size}}, m_wasm.substr(199995)},
        {"Range past the end", "GET", kWasm, {"Range: bytes=" + size + "-"}, 416,
         {{"content-range", "bytes */" + size}}, "*"},
        {"Range with a current If-Range", "GET", kWasm, {"Range: bytes=0-9", "If-Range: " + wasmTag}, 206, {},
         m_wasm.substr(0, 10)},
        {"Range with a changed If-Range: the whole file", "GET", kWasm, {"Range: bytes=0-9", "If-Range: \"0-0\""},
         200, {}, m_wasm},
        {"several ranges: the whole file", "GET", kWasm, {"Range: bytes=0-9,20-29"}, 200, {}, m_wasm},
        {"Range is answered from the file itself", "GET", "/", {"Range: bytes=0-5", "Accept-Encoding: br"}, 206,
         {{"content-encoding", kAbsent}}, "<html>"},
        {"a compressed copy older than its file", "GET", "/stale.js", {"Accept-Encoding: gzip"}, 200,
         {{"content-encoding", kAbsent}}, "the new script"},
        {"a library of the build folder", "GET", "/libtreeline_app.a", {}, 404, {{"cache-control", "no-store"}}, "*"},
        {"cmake's install script", "GET", "/cmake_install.cmake", {}, 404, {}, "*"},
        {"an object file", "GET", "/main.cpp.o", {}, 404, {}, "*"},
        {"a compressed copy asked by name", "GET", "/treeline.html.br", {}, 404, {}, "*"},
        {"a symbolic link out of the folder", "GET", "/link.js", {}, 404, {}, "not found\n"},
        {"a directory", "GET", "/dir.js", {}, 404, {}, "*"},
        {"a directory's index", "GET", "/dir.js/", {}, 404, {}, "*"},
        {"a file above the size limit", "GET", "/big.data", {}, 404, {}, "*"},
        {"HEAD of a missing file has no body", "HEAD", "/missing.js", {}, 404, {}, ""},
        {"a house-ad page", "GET", "/api/production/screen2/screen2_index.php?app_id=5", {}, 200,
         {{"content-type", "text/html; charset=UTF-8"}, {"cache-control", "no-cache"}}, "<html>ad</html>"},
        {"a house-ad folder's other file", "GET", "/api/production/screen2/notes.sh", {}, 404, {}, "*"},
        {"POST below a mount", "POST", "/sw.js", {"Content-Length: 0"}, 405, {}, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _tAnswer a = Ask(c.method, c.path, c.fields);
        EXPECT_EQ(a.status, c.status);
        for (const auto& [name, value] : c.headers) {
            auto found = a.headers.find(name);
            if (value == kAbsent) {
                EXPECT_EQ(found, a.headers.end()) << name;
            } else {
                // This has to be an assertion that returns, since the next line reads through
                // found. A missing field thus ends the whole test, and later cases don't run.
                ASSERT_NE(found, a.headers.end()) << name;
                EXPECT_EQ(found->second, value) << name;
            }
        }
        // Both validators are required on successful and 304 answers, whether or not the case
        // lists them; 404, 405 and 416 are left out.
        if (c.status == 200 || c.status == 206 || c.status == 304) {
            EXPECT_TRUE(a.headers.count("etag") && a.headers.count("last-modified"));
        }
        if (c.body != "*") {
            EXPECT_EQ(a.body, c.body);
        }
        // Checked for error answers too, so neither the link's target nor the build path may
        // appear in an error text.
        EXPECT_EQ(a.body.find("secret"), std::string::npos);
        EXPECT_EQ(a.body.find("builder"), std::string::npos);
    }
}

// HEAD and 304 answers carry no body, so a kept-alive connection goes on with the
// next answer right after their header; a large file arrives whole and in order.
TEST_F(StaticFilesHttpTest, AnswersWithoutBodiesKeepTheConnectionInStep) {
    // Fetched on a connection of its own beforehand, because the tag has to be inside the batch
    // sent below.
    const std::string etag = Ask("GET", "/").headers.at("etag");
    std::string large(3u << 20, '\0');
    // The product is taken before the shift, and the cast keeps bits 24 to 31: i = 1 gives 158, i
    // = 2 gives 60. Blocks that arrive swapped or shifted would therefore differ from the
    // original.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 2654435761u >> 24);
    // Written while the service is already running, so it must be found without a restart.
    Write("site/large.0123456789abcdef.data", large);
    const std::string host = "Host: 127.0.0.1\r\n";
    // All four requests go out in one send, and only the last asks for the connection to be
    // closed. Their order must match the flags passed to ParseAnswers, where just the first is a
    // HEAD.
    std::string requests = "HEAD / HTTP/1.1\r\n" + host + "\r\n" + "GET / HTTP/1.1\r\n" + host +
                           "If-None-Match: " + etag + "\r\n\r\n" + "GET /large.0123456789abcdef.data HTTP/1.1\r\n" +
                           host + "\r\n" + "GET /sw.js HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n";
    HttpProbe::_tReply reply;
    ASSERT_TRUE(HttpProbe::Send(m_server.Port(), requests, reply));
    auto answers = ParseAnswers(reply.raw, {true, false, false, false});
    // Had the service sent a body after the HEAD answer, the parser would meet bytes that aren't a
    // status line and stop with fewer than four.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].body, "");
    EXPECT_EQ(answers[1].status, 304);
    EXPECT_EQ(answers[2].status, 200);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two 3 MiB strings.
    EXPECT_TRUE(answers[2].body == large) << "the large file differs from what was served";
    EXPECT_EQ(answers[3].status, 200);
    // The small script coming through intact after the large file shows that no bytes were left
    // over or lost between them.
    EXPECT_EQ(answers[3].body, "self.addEventListener('fetch', () => {});");
}

}  // namespace
