#pragma once
// Files in the browser: resources from the preloaded folder, saves in a folder the
// page keeps in the browser's database (IndexedDB). Reads and writes go to memory;
// after each save (fileWritten) the folder is written back to the database, one
// write-back at a time, a second request waiting for the first to end, so the
// last save always lands. The page reads the folder from the database before the
// game starts.
//
//   WebFileService(resourceRoot, dataDir)
//   fileWritten(path)      write the save folder back to the database

#include "engine/services/FileService.h"

namespace engine::web {

class WebFileService : public StdFileService {
public:
    WebFileService(std::string resourceRoot, std::string dataDir)
        : StdFileService(std::move(resourceRoot), std::move(dataDir)) {}
    void fileWritten(const std::string& path) override;
};

}  // namespace engine::web
