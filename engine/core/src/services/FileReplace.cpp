// The file service's writes that must survive a crash, and its reads that must not
// follow links: POSIX calls, which both backends (the desktop and the browser's
// in-memory file system) offer.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/FileService.h"

namespace engine {

namespace {

constexpr const char* kTemporaryMark = ".tmp-";

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool writeAll(int fd, const unsigned char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// Best effort: makes a rename in the folder durable.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A name no earlier run can have taken on purpose: the process, a count and a random word.
std::string temporaryName(const std::string& path) {
    static unsigned long s_count = 0;
    static std::random_device s_device;
    char tail[64];
    std::snprintf(tail, sizeof tail, "%s%ld-%lu-%08x", kTemporaryMark, static_cast<long>(::getpid()), ++s_count,
                  static_cast<unsigned>(s_device()));
    return path + tail;
}

// The process that wrote "<name>.tmp-<pid>-..." is gone (or is this one, which has
// no save in flight between two calls).
bool writerGone(long pid) {
    if (pid <= 0) return true;
    if (pid == static_cast<long>(::getpid())) return true;
    if (::kill(static_cast<pid_t>(pid), 0) == 0) return false;
    return errno != EPERM;
}

}  // namespace

bool FileService::stepAllowed(const char* step, const std::string& path) const {
    return !m_faultHook || m_faultHook(step, path);
}

bool FileService::readPlainFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              static_cast<uint64_t>(info.st_size) <= maxBytes;
    if (ok) {
        out.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (ok && got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = false;
            else got += static_cast<size_t>(n);
        }
        // A file that grew while it was read is not the file that was measured.
        unsigned char extra;
        if (ok && ::read(fd, &extra, 1) != 0) ok = false;
        if (!ok) out.clear();
    }
    ::close(fd);
    return ok;
}

bool FileService::replaceFile(const std::string& path, const void* data, size_t size, _tWriteFailure* failure) {
    _tWriteFailure scratch;
    _tWriteFailure& why = failure != nullptr ? *failure : scratch;
    auto fail = [&](const char* step, int error) {
        why.step = step;
        why.error = error;
        return false;
    };
    if (path.empty() || (data == nullptr && size > 0)) return fail("create", EINVAL);

    // A fresh name each time; a name already taken (by anything) is passed over.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = temporaryName(path);
        if (!stepAllowed("create", path)) return fail("create", EIO);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return fail("create", errno);
    }
    if (fd < 0) return fail("create", EEXIST);
    ::fchmod(fd, 0600);  // whatever the umask

    const char* step = nullptr;
    int error = 0;
    if (!stepAllowed("write", path)) step = "write", error = EIO;
    else if (!writeAll(fd, static_cast<const unsigned char*>(data), size)) step = "write", error = errno;
    else if (!stepAllowed("flush", path)) step = "flush", error = EIO;
    else if (::fsync(fd) != 0) step = "flush", error = errno;
    if (::close(fd) != 0 && step == nullptr) step = "close", error = errno;

    if (step == nullptr) {
        // What is at path and is not a plain file is never written through nor kept in the way.
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            const std::string kept = setAside(path, kKeptAside);
            if (kept.empty()) {
                step = "set aside", error = errno != 0 ? errno : EIO;
            } else {
                log("file %s was not a plain file; kept as %s", path.c_str(), kept.c_str());
            }
        }
    }
    if (step == nullptr) {
        if (!stepAllowed("rename", path)) step = "rename", error = EIO;
        else if (::rename(temporary.c_str(), path.c_str()) != 0) step = "rename", error = errno;
    }
    if (step != nullptr) {
        ::unlink(temporary.c_str());
        return fail(step, error);
    }
    syncFolder(folderOf(path));
    return true;
}

int FileService::removeTemporaries(const std::string& dir) {
    const std::string folder = dir.empty() ? std::string("./") : (dir.back() == '/' ? dir : dir + "/");
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return 0;
    int removed = 0;
    while (const struct dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // Earlier releases wrote every save through the one name "<name>.tmp".
        const bool older = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
        if (!older) {
            const std::string::size_type mark = name.rfind(kTemporaryMark);
            if (mark == std::string::npos || mark == 0) continue;
            const char* digits = name.c_str() + mark + std::strlen(kTemporaryMark);
            char* end = nullptr;
            const long pid = std::strtol(digits, &end, 10);
            if (end == digits || *end != '-' || !writerGone(pid)) continue;
        }
        const std::string full = folder + name;
        struct stat info {};
        // Only what replaceFile makes (a plain file), or a link planted in its place; a
        // folder is left alone (it blocks nothing, every save takes a new name).
        if (::lstat(full.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

}  // namespace engine
