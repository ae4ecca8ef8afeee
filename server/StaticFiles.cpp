/*
 * Answers a request target with a file from one of the mounted directories. Serve decodes the
 * path, takes the first mount whose prefix fits, checks the remaining segments as text, then
 * resolves the result on disk and checks the real location once more. Mount has to run before
 * that: it stores the root in canonical form, which the comparison in Serve relies on, and keeps
 * the mounts in matching order. Each GET reads its file anew and whole into the response body.
 */
#include "StaticFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path part of a target, percent-decoded once; false when malformed.
bool DecodePath(std::string_view target, std::string& out) {
    // The cut comes before decoding, so an escaped question mark (%3F) stays part of the file
    // name.
    size_t cut = target.find_first_of("?#");
    if (cut != std::string_view::npos) target = target.substr(0, cut);
    out.clear();
    for (size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        if (c == '%') {
            // An escape needs two more characters: in "/a%4" i is 2 and i + 2 reaches the size 4,
            // so it is malformed, while "%41" gives 4 * 16 + 1 = 65, the letter A.
            if (i + 2 >= target.size() || HexValue(target[i + 1]) < 0 || HexValue(target[i + 2]) < 0) return false;
            c = static_cast<char>(HexValue(target[i + 1]) * 16 + HexValue(target[i + 2]));
            i += 2;
        }
        // Tested after decoding, so %00 and %5C are caught too. Without the cast, bytes from 0x80
        // up (UTF-8 names) would be negative where char is signed, and refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') return false;
        out += c;
    }
    return !out.empty() && out[0] == '/';
}

// Segments of a relative path must be plain names.
bool PlainSegments(std::string_view rel) {
    size_t start = 0;
    // With <= the loop also sees the empty piece after a trailing slash: for "a/" start becomes 2,
    // equal to the size, and the path is refused.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string_view::npos) end = rel.size();
        std::string_view seg = rel.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

void Refuse(HttpServer::_tResponse& r, int status, const char* text) {
    r.status = status;
    r.contentType = "text/plain; charset=UTF-8";
    r.body = std::string(text) + "\n";
    r.note = text;
}

}  // namespace

std::string StaticFiles::ContentType(std::string_view path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=UTF-8"}, {".htm", "text/html; charset=UTF-8"},
        {".js", "text/javascript; charset=UTF-8"}, {".mjs", "text/javascript; charset=UTF-8"},
        {".css", "text/css; charset=UTF-8"}, {".json", "application/json"},
        {".wasm", "application/wasm"}, {".data", "application/octet-stream"},
        {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
        {".svg", "image/svg+xml"}, {".ico", "image/x-icon"}, {".webp", "image/webp"},
        {".mp3", "audio/mpeg"}, {".wav", "audio/wav"}, {".ogg", "audio/ogg"},
        {".txt", "text/plain; charset=UTF-8"}, {".xml", "application/xml"},
    };
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory name: "/v1.2/readme" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return "application/octet-stream";
    }
    std::string ext(path.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [e, type] : kTypes) {
        if (ext == e) return type;
    }
    return "application/octet-stream";
}

// Changes m_mounts without a lock, so it must not overlap with Serve on another thread.
bool StaticFiles::Mount(const std::string& prefix, const std::string& dir, const std::string& index,
                        std::string& error) {
    if (prefix.empty() || prefix.front() != '/' || prefix.back() != '/') {
        error = "a mount prefix starts and ends with '/': " + prefix;
        return false;
    }
    std::error_code ec;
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

bool StaticFiles::Serve(std::string_view method, std::string_view target, HttpServer::_tResponse& response) const {
    std::string path;
    bool decoded = DecodePath(target, path);
    const _tMount* mount = nullptr;
    for (const _tMount& m : m_mounts) {
        // A malformed path is matched by its raw target, so that it gets its 400 from the mount it
        // was meant for. The added slash lets "/ads" reach the mount "/ads/".
        std::string_view probe = decoded ? std::string_view(path) : target;
        if (probe.substr(0, m.prefix.size()) == m.prefix || std::string(probe) + "/" == m.prefix) {
            mount = &m;
            break;
        }
    }
    if (!mount) return false;
    if (method != "GET" && method != "HEAD") {
        Refuse(response, 405, "only GET and HEAD are served here");
        return true;
    }
    if (!decoded) {
        Refuse(response, 400, "malformed path");
        return true;
    }
    // "/ads" is shorter than the prefix "/ads/" and leaves rel empty, which selects the index;
    // "/ads/x/" leaves "x/" and gets the index name appended.
    std::string rel = path.size() > mount->prefix.size() ? path.substr(mount->prefix.size()) : std::string();
    if (rel.empty() || rel.back() == '/') rel += mount->index;
    if (!PlainSegments(rel)) {
        Refuse(response, 400, "malformed path");
        return true;
    }
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(mount->root + "/" + rel, ec);
    const std::string realText = real.string();
    // The character after the root must be a slash, or the root "/srv/web" would also admit
    // "/srv/web2/a".
    bool inside = !ec && realText.size() > mount->root.size() &&
                  realText.compare(0, mount->root.size(), mount->root) == 0 && realText[mount->root.size()] == '/';
    struct stat st {};
    if (!inside || ::stat(realText.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        Refuse(response, 404, "not found");
        return true;
    }
    std::ifstream in(realText, std::ios::binary);
    std::string body;
    if (method == "GET") {
        body.resize(static_cast<size_t>(st.st_size));
        // A file that has shrunk since stat gives a short read and ends here, not as a partly
        // filled body.
        if (!in.read(body.data(), static_cast<std::streamsize>(body.size()))) {
            Refuse(response, 404, "not found");
            return true;
        }
    }
    response.status = 200;
    // Goes by the resolved name, so a symbolic link gets the type of the file it leads to.
    response.contentType = ContentType(realText);
    response.body = std::move(body);
    response.note = "file";
    return true;
}
