/*
 * Resolves names to paths, reads whole files under a size cap, and moves a file aside under a
 * time-stamped name while pruning older copies. StdFileService supplies the folders, normalised
 * once in its constructor to end in a slash so that a name can simply be appended. Failures are
 * reported through return values: false, or an empty string from setAside. The filesystem calls
 * take an error_code, which keeps them from throwing on ordinary file errors.
 */
#include "engine/services/FileService.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
}  // namespace

std::string FileService::fullPath(const std::string& name) const {
    if (!name.empty() && name.front() == '/') return name;
    return resourceRoot() + name;
}

bool FileService::readFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes) const {
    // Only a regular file has a size worth trusting (a folder's stream reports a huge one).
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) return false;
    const uintmax_t listed = fs::file_size(path, ec);
    if (ec || listed > maxBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Measures the opened stream again, because the file may have changed since file_size; the cap
    // is applied to the size that is actually allocated.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    return true;
}

bool FileService::exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileService::present(const std::string& path) const {
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling link counts as present here although
    // exists() says false.
    return fs::exists(fs::symlink_status(path, ec));
}

std::string FileService::setAside(const std::string& path, int keep) const {
    if (!present(path)) return std::string();
    if (!stepAllowed("set aside", path)) return std::string();
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);

    // Earlier copies: "<name>.bad-<stamp>" and, within one second, "<name>.bad-<stamp>-<n>".
    const fs::path where(path);
    const std::string prefix = where.filename().string() + ".bad-";
    // Index just past the stamp: for "save.dat" the prefix takes 13 characters and the stamp 16,
    // giving 29, so a "-2" suffix has its digit at index 30.
    const size_t stampEnd = prefix.size() + std::strlen(stamp);
    struct Copy {
        std::string stamp;
        long number;
        fs::path path;
    };
    std::vector<Copy> copies;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(where.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < stampEnd || name.compare(0, prefix.size(), prefix) != 0) continue;
        const long number = name.size() > stampEnd + 1 ? std::atol(name.c_str() + stampEnd + 1) : 1;
        copies.push_back({name.substr(prefix.size(), stampEnd - prefix.size()), number, entry.path()});
    }
    long number = 1;
    for (const Copy& c : copies) {
        // Takes one more than the highest number used within this second; a copy without a suffix
        // counts as 1, so the next becomes "-2".
        if (c.stamp == stamp) number = std::max(number, c.number + 1);
    }
    std::string target = path + ".bad-" + stamp;
    if (number > 1) target += "-" + std::to_string(number);
    fs::rename(path, target, ec);
    if (ec) return std::string();
    copies.push_back({stamp, number, fs::path(target)});

    // The oldest copies beyond `keep` go.
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        // Stamps have a fixed width with the year first, so text order is time order; numbers
        // compare as integers, which puts 10 after 9.
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
    });
    // With 5 copies and keep 3, indexes 0 and 1 are removed. A negative keep removes nothing.
    for (size_t i = 0; keep >= 0 && i + static_cast<size_t>(keep) < copies.size(); ++i) {
        fs::remove_all(copies[i].path, ec);
    }
    return target;
}

StdFileService::StdFileService(std::string resourceRoot, std::string writable, std::string legacy)
    : m_resources(withSlash(std::move(resourceRoot))),
      m_writable(withSlash(std::move(writable))),
      m_legacy(legacy.empty() ? std::string() : withSlash(std::move(legacy))) {}

std::string StdFileService::writablePath() const {
    std::error_code ec;
    fs::create_directories(m_writable, ec);
    // The folder holds the ranking account: its owner's alone (also one an earlier release made 0755).
    if (!m_madePrivate && !ec) {
        fs::permissions(m_writable, fs::perms::owner_all, fs::perm_options::replace, ec);
        // Stays false when the change failed, so the next call tries again.
        m_madePrivate = !ec;
    }
    return m_writable;
}

}  // namespace engine
