#include "engine/services/FileService.h"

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

bool FileService::readFile(const std::string& path, std::vector<uint8_t>& out) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return false;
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

StdFileService::StdFileService(std::string resourceRoot, std::string writable, std::string legacy)
    : m_resources(withSlash(std::move(resourceRoot))),
      m_writable(withSlash(std::move(writable))),
      m_legacy(legacy.empty() ? std::string() : withSlash(std::move(legacy))) {}

std::string StdFileService::writablePath() const {
    std::error_code ec;
    fs::create_directories(m_writable, ec);
    return m_writable;
}

}  // namespace engine
