#pragma once
// Files served as they are, next to the ranking protocol: the game's browser page
// (--web-root) and the house-ad pages. A mount maps a URL prefix to a directory; a
// GET or HEAD below the prefix answers the file with its content type, "/" and
// paths ending in "/" answer the mount's index file.
//
// Only web files below the directory are served: percent-escapes are decoded once,
// a path with "..", "." or empty segments, a backslash or a control character is
// refused (400); a name whose extension is not on the short list of web types
// (WebType), a path whose real location (symbolic links followed) leaves the
// directory or has no such extension, a directory, anything but a regular file,
// or a file above kMaxFileBytes is not found (404), whatever the folder holds.
// Other methods below a mount get 405.
//
// Answers are streamed from the open file (HttpServer sends it in small chunks),
// with a strong ETag and Last-Modified; If-None-Match (or, without it,
// If-Modified-Since) answers 304 when the client's copy is current; a single
// "bytes=" Range answers 206 (If-Range honoured), an unsatisfiable one 416; HEAD
// answers the header of the GET. A file with a precompressed copy beside it
// ("NAME.br", "NAME.gz", made at build time and not older than the file) is
// answered compressed when Accept-Encoding allows (Brotli first), with
// Vary: Accept-Encoding; a Range is answered from the file itself.
// Cache-Control: names carrying a content hash ("treeline.0123456789abcdef.wasm":
// at least 8 hex digits before the extension) "public, max-age=31536000,
// immutable"; every other file "no-cache" (kept, but checked again on each use).
//
// An alias answers one exact path (whatever its query) as another path below a mount
// would be answered: the house-ad pages live at fixed addresses ending in ".php"
// and are served from plain HTML files.
//
//   Mount(prefix, dir, index, error)   prefix "/" or "/name/"; dir must exist; false with a message
//   Alias(path, target, error)         path and target start with '/', target lies below a mount
//                                      made before; false with a message
//   Serve(request, response)           true when the request's target is below a mount (response filled)
//   Serve(method, target, response)    the same for a request without conditional or encoding fields
//   WebType(path)                      the content type of a servable name, by extension; "" when not servable
//   HashedName(path)                   the file name carries a content hash

#include <string>
#include <string_view>
#include <vector>

#include "HttpServer.h"

class StaticFiles {
public:
    static constexpr uint64_t kMaxFileBytes = 64u << 20;

    bool Mount(const std::string& prefix, const std::string& dir, const std::string& index, std::string& error);
    bool Alias(const std::string& path, const std::string& target, std::string& error);
    bool Serve(const HttpServer::_tRequest& request, HttpServer::_tResponse& response) const;
    bool Serve(std::string_view method, std::string_view target, HttpServer::_tResponse& response) const;
    bool Empty() const { return m_mounts.empty(); }
    static std::string WebType(std::string_view path);
    static bool HashedName(std::string_view path);

private:
    struct _tMount {
        std::string prefix;
        std::string root;  // canonical, without a trailing '/'
        std::string index;
    };
    std::vector<_tMount> m_mounts;
    std::vector<std::pair<std::string, std::string>> m_aliases;  // exact path, what it is served as
};
