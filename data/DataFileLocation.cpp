#include "DataFileLocation.h"

#include "engine/base/Log.h"
#include "engine/services/Services.h"

std::string DataFileLocation::Writable(const std::string& name) {
    engine::FileService* files = engine::services().files;
    if (files == nullptr) return std::string();
    std::string dir = files->writablePath();
    if (dir.empty()) return std::string();
    // No separator is inserted, so the directory string has to end with one.
    return dir + name;
}

std::string DataFileLocation::Legacy(const std::string& name) {
    engine::FileService* files = engine::services().files;
    if (files == nullptr) return std::string();
    std::string dir = files->legacyPath();
    if (dir.empty()) return std::string();
    return dir + name;
}

void DataFileLocation::SetAside(const std::string& path) {
    engine::FileService* files = engine::services().files;
    if (files == nullptr || !files->present(path)) return;
    const std::string kept = files->setAside(path, kBadCopies);
    if (kept.empty()) {
        engine::logWarning("save file %s could not be read nor moved aside; starting from defaults", path.c_str());
    } else {
        engine::logWarning("save file %s could not be read; kept as %s, starting from defaults", path.c_str(), kept.c_str());
    }
}
