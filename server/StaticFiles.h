#pragma once
// Files served as they are, next to the ranking protocol: the game's browser page
// (--web-root) and the like. A mount maps a URL prefix to a directory; a GET or
// HEAD below the prefix answers the file with its content type, "/" and paths
// ending in "/" answer the mount's index file.
//
// Only files below the directory are served: percent-escapes are decoded once, a
// path with "..", "." or empty segments, a backslash or a control character is
// refused (400), and a path whose real location (symbolic links followed) leaves
// the directory, a directory itself, anything but a regular file, or a file above
// the size limit is not found (404). Other methods below a mount get 405.
//
//   Mount(prefix, dir, index, error)   prefix "/" or "/name/"; dir must exist; false with a message
//   Serve(method, target, response)    true when target is below a mount (response filled)
//   ContentType(path)                  by extension; "application/octet-stream" when unknown

#include <string>
#include <string_view>
#include <vector>

#include "HttpServer.h"

class StaticFiles {
public:
    static constexpr size_t kMaxFileBytes = 64u << 20;

    bool Mount(const std::string& prefix, const std::string& dir, const std::string& index, std::string& error);
    bool Serve(std::string_view method, std::string_view target, HttpServer::_tResponse& response) const;
    bool Empty() const { return m_mounts.empty(); }
    static std::string ContentType(std::string_view path);

private:
    struct _tMount {
        std::string prefix;
        std::string root;  // canonical, without a trailing '/'
        std::string index;
    };
    std::vector<_tMount> m_mounts;
};
