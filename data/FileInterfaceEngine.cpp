#include "FileInterfaceEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CBlowFish.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"

#ifndef TREELINE_SAVE_KEY
#error "TREELINE_SAVE_KEY must be set by the build"
#endif

static_assert(sizeof(unsigned int) == 4, "the cipher works on 32-bit halves");

namespace {

constexpr size_t kHeaderSize = 4;

// The key schedule takes the key text together with its terminating zero byte.
void InitializeCipher(CBlowFish& cipher) {
    const char* key = FileInterfaceEngine::Key();
    cipher.Initialize(reinterpret_cast<const unsigned char*>(key), static_cast<int>(std::strlen(key) + 1));
}

bool WriteAll(int fd, const unsigned char* bytes, size_t count) {
    while (count > 0) {
        ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// Best effort: make the rename itself durable.
void SyncDirectoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

const char* FileInterfaceEngine::Key() {
    return TREELINE_SAVE_KEY;
}

char* FileInterfaceEngine::Load(const char* name, unsigned long& size) {
    if (name == nullptr) return nullptr;
    engine::FileService* files = engine::services().files;
    if (files == nullptr) return nullptr;
    std::vector<uint8_t> contents;
    if (!files->readFile(name, contents, kMaxFileBytes)) return nullptr;
    if (contents.size() < kHeaderSize) return nullptr;
    size_t payload = contents.size() - kHeaderSize;
    if (payload % 8 != 0 || payload > std::numeric_limits<unsigned int>::max()) return nullptr;
    int32_t stated = static_cast<int32_t>(
        static_cast<uint32_t>(contents[0]) | static_cast<uint32_t>(contents[1]) << 8 |
        static_cast<uint32_t>(contents[2]) << 16 | static_cast<uint32_t>(contents[3]) << 24);
    if (stated < 0 || static_cast<size_t>(stated) > payload) return nullptr;

    CBlowFish cipher;
    InitializeCipher(cipher);
    char* buffer = new (std::nothrow) char[payload];
    if (buffer == nullptr) return nullptr;
    cipher.Decode(contents.data() + kHeaderSize, reinterpret_cast<unsigned char*>(buffer),
                  static_cast<unsigned int>(payload));
    size = static_cast<unsigned long>(stated);
    return buffer;
}

bool FileInterfaceEngine::Move(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return false;
    if (std::rename(from, to) != 0) return false;
    SyncDirectoryOf(to);
    return true;
}

bool FileInterfaceEngine::Save(const void* data, unsigned long size, const char* path) {
    if (data == nullptr || path == nullptr) return false;
    // The header is read back as a signed 32-bit length.
    if (size > static_cast<unsigned long>(std::numeric_limits<int32_t>::max() - 8)) return false;

    CBlowFish cipher;
    InitializeCipher(cipher);
    unsigned int length = static_cast<unsigned int>(size);
    unsigned int padded = cipher.GetOutputLength(length);
    std::unique_ptr<unsigned char[]> file(new (std::nothrow) unsigned char[kHeaderSize + padded]);
    if (!file) return false;
    file[0] = static_cast<unsigned char>(length);
    file[1] = static_cast<unsigned char>(length >> 8);
    file[2] = static_cast<unsigned char>(length >> 16);
    file[3] = static_cast<unsigned char>(length >> 24);
    cipher.Encode(static_cast<const unsigned char*>(data), file.get() + kHeaderSize, length);

    std::string target(path);
    std::string temporary = target + ".tmp";
    // Only the owner may read a save file: the account file holds the ranking password.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        report(target, "create", errno);
        return false;
    }
    ::fchmod(fd, 0600);  // a temporary file left by an older release keeps its mode otherwise
    const char* step = "write";
    bool ok = WriteAll(fd, file.get(), kHeaderSize + padded);
    int error = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) ok = false, error = errno, step = "flush";
    if (::close(fd) != 0 && ok) ok = false, error = errno, step = "close";
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) ok = false, error = errno, step = "rename";
    if (!ok) {
        report(target, step, error);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectoryOf(target);
    if (engine::FileService* files = engine::services().files) files->fileWritten(target);
    return true;
}

void FileInterfaceEngine::report(const std::string& path, const char* step, int error) {
    // Once per file and kind of failure: a full disk would otherwise log every save.
    if (!m_reported.insert({path, error}).second) return;
    engine::logWarning("save file %s not written (%s: %s); the game goes on without it", path.c_str(), step,
                std::strerror(error));
}
