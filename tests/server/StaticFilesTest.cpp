// The folder the service serves beside the protocol: what is below the folder is
// answered as it is, and nothing else, however the path is written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "StaticFiles.h"

namespace {

namespace fs = std::filesystem;

// What a response sends: its file's bytes, or its text.
std::string Body(const HttpServer::_tResponse& r) {
    // A response without a file carries its bytes in body. Otherwise they are read from the open
    // descriptor at the response's own offset, and pread leaves the descriptor's position as it
    // was.
    if (!r.file) return r.body;
    std::string out(static_cast<size_t>(r.file->length), '\0');
    ssize_t got = ::pread(r.file->fd, out.data(), out.size(), static_cast<off_t>(r.file->offset));
    // A short read shrinks the string to what arrived, and a failed read (-1) gives an empty one,
    // so the caller's comparison fails instead of matching padding zeros.
    out.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return out;
}

// Each test gets a fresh tree: site is mounted at "/", and outside is its sibling, holding the one
// file that must not be served.
class StaticFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders; the removal below clears what an aborted run with the same id left behind.
        m_dir = fs::temp_directory_path() / ("treeline_static_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "site" / "img");
        fs::create_directories(m_dir / "outside");
        write("site/treeline.html", "<html>game</html>");
        // The length is given because the text begins with a zero byte: as a plain C string it
        // would be empty.
        write("site/treeline.wasm", std::string("\0asm\x01", 5));
        write("site/img/a b.png", "png");
        write("outside/secret.txt", "secret");
        // Both links sit inside site but lead out of it, so their request paths look harmless and
        // only following the link shows where they end.
        fs::create_symlink(m_dir / "outside" / "secret.txt", m_dir / "site" / "link.txt");
        fs::create_symlink(m_dir / "outside", m_dir / "site" / "out");
        std::string error;
        ASSERT_TRUE(m_files.Mount("/", (m_dir / "site").string(), "treeline.html", error)) << error;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // The parent folder must exist already: a stream that cannot open drops the text without an
    // error.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(m_dir / rel, std::ios::binary) << text;
    }

    fs::path m_dir;
    StaticFiles m_files;
};

TEST_F(StaticFilesTest, AnswersTheFilesBelowTheFolderWithTheirTypes) {
    struct Case {
        const char* target;
        const char* body;
        const char* type;
    } cases[] = {
        {"/", "<html>game</html>", "text/html; charset=UTF-8"},
        {"/treeline.html?autoplay=1&mode=0", "<html>game</html>", "text/html; charset=UTF-8"},
        {"/treeline.wasm", "\0asm\x01", "application/wasm"},
        {"/img/a%20b.png", "png", "image/png"},
    };
    for (const Case& c : cases) {
        HttpServer::_tResponse r;
        ASSERT_TRUE(m_files.Serve("GET", c.target, r)) << c.target;
        EXPECT_EQ(r.status, 200) << c.target;
        EXPECT_EQ(r.contentType, c.type) << c.target;
        // strlen would stop at the leading zero byte and give 0, so the wasm case states its 5
        // bytes.
        std::string expected(c.body, std::string(c.target) == "/treeline.wasm" ? 5 : std::strlen(c.body));
        EXPECT_EQ(Body(r), expected) << c.target;
    }
    HttpServer::_tResponse head;
    ASSERT_TRUE(m_files.Serve("HEAD", "/", head));
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.headOnly);
}

TEST_F(StaticFilesTest, NothingOutsideTheFolderIsReachable) {
    // 400 is for a path refused for how it is written, 404 for a well-formed one that leads to no
    // servable file. Escapes count as what they decode to: "/img/..%2f..%2foutside/secret.txt"
    // becomes "/img/../../outside/secret.txt", which from site/img would reach the real file.
    struct Case {
        const char* target;
        int status;
    } cases[] = {
        {"/../outside/secret.txt", 400},
        {"/%2e%2e/outside/secret.txt", 400},
        {"/img/..%2f..%2foutside/secret.txt", 400},
        {"/./treeline.html", 400},
        {"//treeline.html", 400},
        {"/img\\a b.png", 400},
        {"/img/%00.png", 400},
        {"/bad%zzescape", 400},
        {"/link.txt", 404},            // a link leading outside
        {"/out/secret.txt", 404},      // through a linked folder
        {"/img", 404},                 // a folder is no file
        {"/missing.js", 404},
    };
    for (const Case& c : cases) {
        HttpServer::_tResponse r;
        // True means the mount took the request, even when its answer is an error.
        ASSERT_TRUE(m_files.Serve("GET", c.target, r)) << c.target;
        EXPECT_EQ(r.status, c.status) << c.target;
        // The error text is searched too, so a body that repeated a target containing "secret"
        // would also fail here.
        EXPECT_EQ(Body(r).find("secret"), std::string::npos) << c.target;
    }
    HttpServer::_tResponse post;
    ASSERT_TRUE(m_files.Serve("POST", "/treeline.html", post));
    EXPECT_EQ(post.status, 405);
}

TEST_F(StaticFilesTest, AMountAnswersOnlyBelowItsPrefix) {
    StaticFiles ads;
    std::string error;
    ASSERT_TRUE(ads.Mount("/ads/", (m_dir / "site" / "img").string(), "index.html", error)) << error;
    HttpServer::_tResponse r;
    // False leaves the response to someone else: the path is not below "/ads/".
    EXPECT_FALSE(ads.Serve("GET", "/kestrin/login.php", r));
    EXPECT_FALSE(ads.Serve("GET", "/treeline.html", r));
    ASSERT_TRUE(ads.Serve("GET", "/ads/a%20b.png", r));
    EXPECT_EQ(r.status, 200);
    // The folder exists, so it is the prefix without its closing slash that is refused; the next
    // call has a good prefix and a missing folder.
    EXPECT_FALSE(ads.Mount("/ads", (m_dir / "site").string(), "index.html", error));
    EXPECT_FALSE(ads.Mount("/x/", (m_dir / "nowhere").string(), "index.html", error));
}

TEST_F(StaticFilesTest, AnAliasAnswersItsExactPathAsItsTarget) {
    std::string error;
    fs::create_directories(m_dir / "ads" / "icon");
    write("ads/icon/index.html", "<html>icons</html>");
    StaticFiles ads;
    ASSERT_TRUE(ads.Mount("/api/production/", (m_dir / "ads").string(), "index.html", error)) << error;
    ASSERT_TRUE(ads.Alias("/api/production/icon/icon_index.php", "/api/production/icon/index.html", error)) << error;
    struct Case {
        const char* target;
        int status;
        const char* body;
    } cases[] = {
        {"/api/production/icon/icon_index.php?app_id=5", 200, "<html>icons</html>"},
        {"/api/production/icon/icon_index.php", 200, "<html>icons</html>"},
        {"/api/production/icon/icon%5Findex.php?app_id=5", 200, "<html>icons</html>"},  // decoded first
        {"/api/production/icon/", 200, "<html>icons</html>"},
        {"/api/production/icon/icon_index.php/", 404, nullptr},  // not the exact path
        {"/api/production/icon/other.php", 404, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        HttpServer::_tResponse r;
        ASSERT_TRUE(ads.Serve("GET", c.target, r));
        EXPECT_EQ(r.status, c.status);
        // A null body marks the cases where only the status matters.
        if (c.body) {
            EXPECT_EQ(Body(r), c.body);
            EXPECT_EQ(r.contentType, "text/html; charset=UTF-8") << "typed by its target";
        }
    }
    // A target must lie below a mount; paths start with '/'.
    EXPECT_FALSE(ads.Alias("/x.php", "/elsewhere/index.html", error));
    EXPECT_FALSE(ads.Alias("x.php", "/api/production/icon/index.html", error));
    EXPECT_FALSE(ads.Alias("/x.php", "api/production/icon/index.html", error));
    // An alias cannot reach outside the folder: its target is checked like any path.
    ASSERT_TRUE(ads.Alias("/escape.php", "/api/production/../../outside/secret.txt", error));
    HttpServer::_tResponse r;
    // Alias accepted this target because its text begins with the mount's prefix; the ".." is
    // refused only when it is served, with the same 400 as a direct request.
    ASSERT_TRUE(ads.Serve("GET", "/escape.php", r));
    EXPECT_EQ(r.status, 400);
}

}  // namespace
