#include "InstallationId.h"

#include "engine/base/Log.h"
#include "engine/services/Services.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr size_t kLength = 36;

// Groups of 8-4-4-4-12 digits put the dashes at 8, 8+1+4 = 13, 18 and 23.
bool isDashPosition(size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

std::string readFirstLine(const std::string& path) {
    // Never through a link: the identifier is the account's uuid.
    std::vector<uint8_t> bytes;
    engine::StdFileService plain("", "");
    if (!plain.readPlainFile(path, bytes, 4096)) return std::string();
    std::string line(bytes.begin(), bytes.end());
    const std::string::size_type end = line.find('\n');
    if (end != std::string::npos) line.resize(end);
    return line;
}

// Through the file service's crash-safe replace: a temporary file of its own created
// exclusively (owner-only, 0600), flushed, renamed over the target and the folder
// flushed, so a crash mid-write never leaves a truncated identifier behind, and no
// link at the target or a temporary name is followed.
bool writeAtomically(const std::string& path, const std::string& text) {
    engine::FileService* files = engine::services().files;
    const std::string line = text + '\n';
    if (files != nullptr) return files->replaceFile(path, line.data(), line.size());
    engine::StdFileService plain("", "");
    return plain.replaceFile(path, line.data(), line.size());
}

}  // namespace

const char* InstallationId::FileName() {
    return "InstallationId";
}

std::string InstallationId::Create() {
    std::random_device device;
    unsigned char bytes[16];
    for (size_t i = 0; i < sizeof(bytes); i += 4) {
        const unsigned int word = device();
        // Each word gives four bytes, lowest first, so four draws fill the sixteen.
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    // A byte 0xA7 becomes 0x47, so the third group begins with 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(kLength);
    for (size_t i = 0; i < sizeof(bytes); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

// Checks the form only; the version and variant places may hold any lower-case hex digit.
bool InstallationId::IsValid(const std::string& text) {
    if (text.size() != kLength) return false;
    for (size_t i = 0; i < kLength; ++i) {
        const char c = text[i];
        if (isDashPosition(i)) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string InstallationId::Get(const std::string& dir) {
    if (dir.empty()) return std::string();
    const std::string path = dir + FileName();
    std::string kept = readFirstLine(path);
    if (IsValid(kept)) return kept;

    std::string created = Create();
    if (!writeAtomically(path, created)) {
        engine::logWarning("installation id: cannot write %s", path.c_str());
    } else if (engine::FileService* files = engine::services().files) {
        files->fileWritten(path);
    }
    return created;
}
