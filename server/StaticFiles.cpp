/*
 * Turns a request target into an open file body with response headers, or into a short text
 * refusal. Mounts must be made before the aliases that point below them; serving only reads both
 * lists. A request passes through fixed stages: decoding, alias, mount, method, path checks,
 * opening, choice of a precompressed copy, validators, range. Several stages can end it early with
 * a filled response, while a false result means that no mount took the target and the response was
 * not touched. The helper functions hold the parsing rules and keep no state between calls.
 */
#include "StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Gives -1 for anything but a hex digit, so callers test the sign before using the value; 'b'
// gives 11.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path part of a target, percent-decoded once; false when malformed.
bool DecodePath(std::string_view target, std::string& out) {
    // The query is cut off before decoding, so an escaped %3F stays a question mark inside the
    // path instead of starting a query.
    size_t cut = target.find_first_of("?#");
    if (cut != std::string_view::npos) target = target.substr(0, cut);
    out.clear();
    for (size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        if (c == '%') {
            // Both digits must lie inside the target: in "/a%4" the percent sign is at 2 and the
            // size is 4, so i + 2 reaches the size and the path is refused.
            if (i + 2 >= target.size() || HexValue(target[i + 1]) < 0 || HexValue(target[i + 2]) < 0) return false;
            // %2E gives 2 * 16 + 14 = 46, a dot. The result is not scanned again, so %252E ends as
            // the text %2E. An escaped slash becomes a real one and separates segments in
            // PlainSegments.
            c = static_cast<char>(HexValue(target[i + 1]) * 16 + HexValue(target[i + 2]));
            i += 2;
        }
        // Tested after decoding, so an escaped %00 or %5C is caught like a raw one. Where char is
        // signed, UTF-8 bytes from 0x80 up are negative and would count as control characters
        // without the cast.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') return false;
        out += c;
    }
    return !out.empty() && out[0] == '/';
}

// Segments of a relative path must be plain names.
bool PlainSegments(std::string_view rel) {
    size_t start = 0;
    // The test is <= so that an empty last segment is seen: for "a/" the second pass starts at 2,
    // finds nothing and fails. For "a" start becomes 2, past the size of 1, and the result is
    // true. An empty path fails in the first pass.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string_view::npos) end = rel.size();
        std::string_view seg = rel.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

// The text goes out as the body and is kept as the note. Headers already added to the response
// stay; only the content type is replaced.
void Refuse(HttpServer::_tResponse& r, int status, const char* text) {
    r.status = status;
    r.contentType = "text/plain; charset=UTF-8";
    r.body = std::string(text) + "\n";
    r.note = text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The last segment of a path.
std::string_view FileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The extension of a path's last segment with its dot, in lower case; "" when it has none.
std::string Extension(std::string_view path) {
    std::string_view name = FileName(path);
    size_t dot = name.rfind('.');
    // A name whose only dot comes first, such as ".html", has no extension and so no web type.
    if (dot == std::string_view::npos || dot == 0) return "";
    return Lower(name.substr(dot));
}

// Calls f(item) for each comma-separated item of a header value, trimmed, empty ones skipped.
template <typename F>
void ForEachItem(std::string_view value, F f) {
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(',', start);
        if (end == std::string_view::npos) end = value.size();
        std::string_view item = Trim(value.substr(start, end - start));
        if (!item.empty()) f(item);
        start = end + 1;
    }
}

// Whether Accept-Encoding allows coding: its own item with a q above 0, else a "*" item with one.
bool Accepts(std::string_view acceptEncoding, std::string_view coding) {
    int own = -1, any = -1;  // -1 not named, 0 refused, 1 accepted
    ForEachItem(acceptEncoding, [&](std::string_view item) {
        size_t semi = item.find(';');
        std::string name = Lower(Trim(item.substr(0, semi)));
        bool accepted = true;
        if (semi != std::string_view::npos) {
            std::string params = Lower(item.substr(semi + 1));
            size_t q = params.find("q=");
            // strtod stops where the number ends, so "q=0.5;x" gives 0.5. A "q=" without a number
            // gives 0 and counts as refused.
            if (q != std::string::npos) accepted = std::strtod(params.c_str() + q + 2, nullptr) > 0.0;
        }
        if (name == coding) own = accepted ? 1 : 0;
        if (name == "*") any = accepted ? 1 : 0;
    });
    // With "gzip;q=0, *" gzip is refused although the star is accepted, because own is 0 and not
    // -1; br is not named, so the star decides and it is accepted.
    return own == 1 || (own == -1 && any == 1);
}

// HTTP dates: IMF-fixdate, UTC.
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The names come from the tables above because strftime's day and month names follow the locale.
// gmtime_r fills a local struct, so threads share no buffer. Time 0 gives "Thu, 01 Jan 1970
// 00:00:00 GMT".
std::string HttpDate(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday % 7], tm.tm_mday,
                  kMonths[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

// Writes out only on success. The weekday is read to get past it and is not compared with the
// date.
bool ParseHttpDate(std::string_view text, std::time_t& out) {
    std::string copy(Trim(text));
    char day[4] = {}, month[4] = {};
    int mday = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The older HTTP date forms have no comma after the third letter, so they stop after one
    // conversion and count as no date.
    if (std::sscanf(copy.c_str(), "%3s, %2d %3s %4d %2d:%2d:%2d GMT", day, &mday, month, &year, &hour, &minute,
                    &second) != 7) {
        return false;
    }
    std::tm tm{};
    // -1 marks a month name found in no table entry; the range check below turns it into a
    // failure.
    tm.tm_mon = -1;
    for (int i = 0; i < 12; ++i) {
        if (std::string_view(month) == kMonths[i]) tm.tm_mon = i;
    }
    // Second 60 is let through for leap seconds; timegm carries it into the next minute.
    if (tm.tm_mon < 0 || mday < 1 || mday > 31 || hour > 23 || minute > 59 || second > 60) return false;
    tm.tm_mday = mday;
    tm.tm_year = year - 1900;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC; mktime would shift the result by the server's time zone.
    out = timegm(&tm);
    return true;
}

// Whether If-None-Match names etag ("*" names any); weak tags compare by their value.
bool TagListed(std::string_view list, const std::string& etag) {
    // The tag is passed with its quotes, as the list's items carry theirs. Splitting at commas
    // suits the tags built in Serve, which hold only hex digits, dashes and a coding name.
    bool found = false;
    ForEachItem(list, [&](std::string_view item) {
        if (item.substr(0, 2) == "W/") item.remove_prefix(2);
        if (item == "*" || item == etag) found = true;
    });
    return found;
}

// A Range value, for a file of size bytes: 0 no single byte range asked (answer
// whole), 1 a satisfiable range [first, last], -1 an unsatisfiable one.
int ParseRange(std::string_view value, uint64_t size, uint64_t& first, uint64_t& last) {
    // first and last are set only when the result is 1. For 1000 bytes, "bytes=-200" gives 800 to
    // 999, "bytes=900-2000" gives 900 to 999, and "bytes=1000-" gives -1, as the last byte is
    // number 999.
    value = Trim(value);
    if (value.substr(0, 6) != "bytes=") return 0;
    value.remove_prefix(6);
    if (value.find(',') != std::string_view::npos) return 0;  // several ranges: the whole file instead
    size_t dash = value.find('-');
    if (dash == std::string_view::npos) return 0;
    auto number = [](std::string_view digits, uint64_t& n) {
        // Eighteen digits stay below 10^18, which fits in uint64_t, so the sum below cannot
        // overflow. A longer number makes the whole header ignored.
        if (digits.empty() || digits.size() > 18) return false;
        n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + static_cast<uint64_t>(c - '0');
        }
        return true;
    };
    std::string_view a = Trim(value.substr(0, dash)), b = Trim(value.substr(dash + 1));
    uint64_t x = 0, y = 0;
    if (a.empty()) {  // the last y bytes
        if (!number(b, y)) return 0;
        // An empty file has to leave here, or size - 1 would wrap around to a huge number.
        if (y == 0 || size == 0) return -1;
        first = y >= size ? 0 : size - y;
        last = size - 1;
        return 1;
    }
    if (!number(a, x)) return 0;
    // A reversed range such as 5-3 counts as malformed, not as unsatisfiable, so the whole file is
    // answered.
    if (!b.empty() && (!number(b, y) || y < x)) return 0;
    if (x >= size) return -1;
    first = x;
    last = b.empty() || y >= size ? size - 1 : y;
    return 1;
}

// An open regular file of at most kMaxFileBytes, never through a final link; null otherwise.
std::shared_ptr<HttpServer::_tFileBody> OpenRegular(const std::string& path, struct stat& st) {
    // Serve passes a resolved path, so O_NOFOLLOW matters there only if a link took the file's
    // place after resolving. For the ".br" and ".gz" names, which are not resolved, it rules out
    // links altogether.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    auto file = std::make_shared<HttpServer::_tFileBody>();
    file->fd = fd;
    // The checks use the descriptor and not the path, so they describe the very file that will be
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > StaticFiles::kMaxFileBytes) {
        return nullptr;
    }
    file->length = static_cast<uint64_t>(st.st_size);
    return file;
}

// Nanoseconds tell apart two writes within one second: 2 s and 5 ns give 2000000005.
long long ModifiedNanos(const struct stat& st) {
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

}  // namespace

// The table is also the list of what may be served, as Serve takes an empty result for not found;
// a new line here opens that extension in each mount. ".br" and ".gz" are absent, so a
// precompressed copy cannot be asked for by its own name.
std::string StaticFiles::WebType(std::string_view path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=UTF-8"},
        {".js", "text/javascript; charset=UTF-8"},
        {".css", "text/css; charset=UTF-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".webp", "image/webp"},
        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".txt", "text/plain; charset=UTF-8"},
    };
    const std::string ext = Extension(path);
    for (const auto& [e, type] : kTypes) {
        if (ext == e) return type;
    }
    return "";
}

// For "app.0a1b2c3d.js" the first cut leaves "app.0a1b2c3d" and the second "0a1b2c3d", eight
// digits, so the answer is true. Upper-case digits do not count, and some text must stand before
// the hash.
bool StaticFiles::HashedName(std::string_view path) {
    std::string_view name = FileName(path);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    name = name.substr(0, dot);
    size_t before = name.rfind('.');
    if (before == std::string_view::npos || before == 0) return false;
    std::string_view hash = name.substr(before + 1);
    return hash.size() >= 8 && std::all_of(hash.begin(), hash.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

bool StaticFiles::Mount(const std::string& prefix, const std::string& dir, const std::string& index,
                        std::string& error) {
    // Serve compares prefixes as plain text; the closing slash keeps "/ads/" from matching
    // "/adsx/a.html".
    if (prefix.empty() || prefix.front() != '/' || prefix.back() != '/') {
        error = "a mount prefix starts and ends with '/': " + prefix;
        return false;
    }
    std::error_code ec;
    // Stored resolved because Serve resolves each requested file and compares the two as text;
    // with a link left in the root, files below it would seem to lie outside.
    std::filesystem::path root = std::filesystem::canonical(dir, ec);
    if (ec || !std::filesystem::is_directory(root, ec)) {
        error = "not a directory: " + dir;
        return false;
    }
    std::string r = root.string();
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    m_mounts.push_back({prefix, r, index});
    // Longest prefix first, so "/ads/" wins over "/".
    std::sort(m_mounts.begin(), m_mounts.end(),
              [](const _tMount& a, const _tMount& b) { return a.prefix.size() > b.prefix.size(); });
    return true;
}

bool StaticFiles::Alias(const std::string& path, const std::string& target, std::string& error) {
    if (path.empty() || path.front() != '/' || target.empty() || target.front() != '/') {
        error = "an alias and its target start with '/': " + path + " " + target;
        return false;
    }
    const bool below = std::any_of(m_mounts.begin(), m_mounts.end(), [&](const _tMount& m) {
        return target.size() > m.prefix.size() && target.compare(0, m.prefix.size(), m.prefix) == 0;
    });
    if (!below) {
        error = "the alias target is below no mount: " + target;
        return false;
    }
    // Serve takes the first match, so a path added twice keeps its first target.
    m_aliases.emplace_back(path, target);
    return true;
}

bool StaticFiles::Serve(std::string_view method, std::string_view target, HttpServer::_tResponse& response) const {
    HttpServer::_tRequest request;
    request.method = method;
    request.target = target;
    return Serve(request, response);
}

bool StaticFiles::Serve(const HttpServer::_tRequest& request, HttpServer::_tResponse& response) const {
    const std::string_view method = request.method;
    const std::string_view target = request.target;
    std::string path;
    // A failed decode is held back until the mount is known: below a mount it is answered,
    // elsewhere the caller gets false and may handle the target itself.
    bool decoded = DecodePath(target, path);
    for (const auto& [alias, real] : m_aliases) {
        if (decoded && path == alias) {
            path = real;
            break;
        }
    }
    const _tMount* mount = nullptr;
    for (const _tMount& m : m_mounts) {
        std::string_view probe = decoded ? std::string_view(path) : target;
        // The second test lets "/ads" reach the mount "/ads/"; the relative path is then empty and
        // becomes the index.
        if (probe.substr(0, m.prefix.size()) == m.prefix || std::string(probe) + "/" == m.prefix) {
            mount = &m;
            break;
        }
    }
    if (!mount) return false;
    // Set ahead of the refusals, so that a refused HEAD carries it too.
    response.headOnly = method == "HEAD";
    if (method != "GET" && method != "HEAD") {
        Refuse(response, 405, "only GET and HEAD are served here");
        return true;
    }
    if (!decoded) {
        Refuse(response, 400, "malformed path");
        return true;
    }
    // The path may be one character shorter than the prefix, as "/ads" is for "/ads/"; substr
    // would throw there.
    std::string rel = path.size() > mount->prefix.size() ? path.substr(mount->prefix.size()) : std::string();
    if (rel.empty() || rel.back() == '/') rel += mount->index;
    if (!PlainSegments(rel)) {
        Refuse(response, 400, "malformed path");
        return true;
    }
    std::error_code ec;
    // Fails when the file does not exist; with ec passed in, that is reported there instead of
    // thrown.
    std::filesystem::path real = std::filesystem::canonical(mount->root + "/" + rel, ec);
    const std::string realText = real.string();
    // The slash after the root counts: with the root "/srv/web", "/srv/web2/a.js" starts with the
    // same text but has a '2' in that place. The size test comes first so that the index exists.
    const bool inside = !ec && realText.size() > mount->root.size() &&
                        realText.compare(0, mount->root.size(), mount->root) == 0 &&
                        realText[mount->root.size()] == '/';
    const std::string type = WebType(realText);
    struct stat st {};
    std::shared_ptr<HttpServer::_tFileBody> file;
    // OpenRegular fills st, and nothing below reads st unless a file was opened.
    if (inside && !WebType(rel).empty() && !type.empty()) file = OpenRegular(realText, st);
    if (!file) {
        Refuse(response, 404, "not found");
        return true;
    }
    const uint64_t size = file->length;
    // Size and change time in hex: 1000 bytes changed one second after the epoch give
    // "3e8-3b9aca00", quotes included.
    const std::string identityTag = "\"" + [&] {
        char text[48];
        std::snprintf(text, sizeof text, "%llx-%llx", static_cast<unsigned long long>(size),
                      static_cast<unsigned long long>(ModifiedNanos(st)));
        return std::string(text);
    }() + "\"";
    std::string etag = identityTag;

    // A precompressed copy, when the client takes it and it is no older than the file.
    struct _tVariant {
        const char* coding;
        const char* suffix;
    };
    static constexpr _tVariant kVariants[] = {{"br", ".br"}, {"gzip", ".gz"}};
    bool hasVariant = false;
    const char* coding = nullptr;
    for (const _tVariant& v : kVariants) {
        struct stat vst {};
        // The copy has its own vst; st goes on describing the file itself, from which the tag and
        // Last-Modified are made.
        auto copy = OpenRegular(realText + v.suffix, vst);
        if (!copy || ModifiedNanos(vst) < ModifiedNanos(st)) continue;
        hasVariant = true;
        // The null test keeps the first accepted coding, so the order of kVariants is the order of
        // preference. With a Range no copy is chosen, as the offsets count bytes of the plain
        // file.
        if (coding == nullptr && request.range.empty() && Accepts(request.acceptEncoding, v.coding)) {
            coding = v.coding;
            file = std::move(copy);
            // Goes in before the closing quote, giving "3e8-3b9aca00-br", so the compressed and
            // the plain body never share a tag.
            etag.insert(etag.size() - 1, std::string("-") + v.coding);
        }
    }

    const std::string modified = HttpDate(st.st_mtim.tv_sec);
    response.contentType = type;
    response.headers.emplace_back("ETag", etag);
    response.headers.emplace_back("Last-Modified", modified);
    response.headers.emplace_back("Cache-Control",
                                  HashedName(realText) ? "public, max-age=31536000, immutable" : "no-cache");
    // Sent with the plain answer as well, since a cache must know that another client could get a
    // different body from this address.
    if (hasVariant) response.headers.emplace_back("Vary", "Accept-Encoding");

    // The client's copy is current.
    bool current = false;
    std::time_t since = 0;
    if (!request.ifNoneMatch.empty()) {
        current = TagListed(request.ifNoneMatch, etag);
    } else if (!request.ifModifiedSince.empty() && ParseHttpDate(request.ifModifiedSince, since)) {
        // Compared in whole seconds because an HTTP date has nothing finer; with nanoseconds the
        // file would look newer than its own Last-Modified.
        current = st.st_mtim.tv_sec <= since;
    }
    if (current) {
        response.status = 304;
        response.note = "file not modified";
        return true;
    }
    if (coding != nullptr) response.headers.emplace_back("Content-Encoding", coding);
    response.headers.emplace_back("Accept-Ranges", "bytes");

    // A part of the file (asked for in GET only, and only while the client's copy is this one).
    bool rangeApplies = !request.range.empty() && method == "GET";
    if (rangeApplies && !request.ifRange.empty()) {
        std::string_view ifRange = Trim(request.ifRange);
        std::time_t at = 0;
        // A weak tag equals neither form and leads to the whole file. The date must match exactly;
        // a later one is not enough.
        rangeApplies = ifRange == identityTag || (ParseHttpDate(ifRange, at) && at == st.st_mtim.tv_sec);
    }
    uint64_t first = 0, last = 0;
    const int range = rangeApplies ? ParseRange(request.range, size, first, last) : 0;
    if (range < 0) {
        Refuse(response, 416, "range not satisfiable");
        response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return true;
    }
    if (range > 0) {
        // last is inclusive, so 0 to 99 is 100 bytes. The file here is the plain one, because a
        // Range rules out a compressed copy.
        file->offset = first;
        file->length = last - first + 1;
        response.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                           std::to_string(last) + "/" + std::to_string(size));
        response.status = 206;
        response.note = "file part";
    } else {
        response.status = 200;
        response.note = coding ? std::string("file (") + coding + ")" : "file";
    }
    response.file = std::move(file);
    return true;
}
