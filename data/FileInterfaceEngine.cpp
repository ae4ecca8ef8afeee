#include "FileInterfaceEngine.h"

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

}  // namespace

const char* FileInterfaceEngine::Key() {
    return TREELINE_SAVE_KEY;
}

char* FileInterfaceEngine::Load(const char* name, unsigned long& size) {
    if (name == nullptr) return nullptr;
    engine::FileService* files = engine::services().files;
    if (files == nullptr) return nullptr;
    std::vector<uint8_t> contents;
    // A link in place of a save file is never read through (nor, at the next save, written through).
    if (!files->readPlainFile(name, contents, kMaxFileBytes)) return nullptr;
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
    // The writer pads with zero bytes: anything else there is a damaged block.
    for (size_t i = static_cast<size_t>(stated); i < payload; ++i) {
        if (buffer[i] != 0) {
            delete[] buffer;
            return nullptr;
        }
    }
    size = static_cast<unsigned long>(stated);
    return buffer;
}

FileInterfaceEngine::FileInterfaceEngine() {
    // Registered once at start-up: what a killed run left behind goes now.
    engine::FileService* files = engine::services().files;
    if (files == nullptr) return;
    const std::string dir = files->writablePath();
    if (!dir.empty()) files->removeTemporaries(dir);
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

    const std::string target(path);
    engine::FileService* files = engine::services().files;
    engine::StdFileService plain("", "");  // full paths need no folders of the engine's
    engine::FileService::_tWriteFailure failure;
    if (!(files != nullptr ? files : &plain)->replaceFile(target, file.get(), kHeaderSize + padded, &failure)) {
        report(target, failure.step, failure.error);
        return false;
    }
    if (files != nullptr) files->fileWritten(target);
    return true;
}

void FileInterfaceEngine::report(const std::string& path, const char* step, int error) {
    // Once per file and kind of failure: a full disk would otherwise log every save.
    if (!m_reported.insert({path, error}).second) return;
    engine::logWarning("save file %s not written (%s: %s); the game goes on without it", path.c_str(), step,
                std::strerror(error));
}
