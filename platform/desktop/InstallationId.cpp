#include "InstallationId.h"

#include "engine/base/Log.h"
#include "engine/services/Services.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace {

constexpr size_t kLength = 36;

bool isDashPosition(size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

// Writes to a temporary file first and renames it over the target, so a crash
// mid-write never leaves a truncated identifier behind.
bool writeAtomically(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text << '\n';
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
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
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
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
