#include "DataFileLocation.h"

#include "engine/services/Services.h"

std::string DataFileLocation::Writable(const std::string& name) {
    engine::FileService* files = engine::services().files;
    if (files == nullptr) return std::string();
    std::string dir = files->writablePath();
    if (dir.empty()) return std::string();
    return dir + name;
}

std::string DataFileLocation::Legacy(const std::string& name) {
    engine::FileService* files = engine::services().files;
    if (files == nullptr) return std::string();
    std::string dir = files->legacyPath();
    if (dir.empty()) return std::string();
    return dir + name;
}
