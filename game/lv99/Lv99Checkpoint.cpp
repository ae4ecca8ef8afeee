/*
 * Reads and raises the checkpoint in the shared settings record, and can load that record from a
 * given directory through a temporary file service.
 */
#include "Lv99Checkpoint.h"

#include <filesystem>

#include "DataSystemManager.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "Lv99StartLevel.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"

namespace Lv99Checkpoint {

int Stored() {
    return Lv99StartLevel::NormaliseCheckpoint(DataSystemManager::getInstance()->getData().m_lv99Checkpoint);
}

bool Raise(int level) {
    // With 10 stored, Raise(20) saves; a second Raise(20) or Raise(25) returns false and leaves
    // the record unsaved.
    if (level <= 0 || level % 10 != 0 || level > Lv99StartLevel::kLastCheckpoint || Stored() >= level) return false;
    DataSystemManager::getInstance()->getData().m_lv99Checkpoint = level;
    DataSystemManager::getInstance()->Save();
    return true;
}

int ReadIn(const std::string& dataDir, const std::string& assetRoot) {
    std::string dir = dataDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::error_code error;
    // An empty dir would look for "System" in the working directory; the error_code overload
    // reports failure without throwing.
    if (dir.empty() || !std::filesystem::is_regular_file(dir + "System", error)) return 0;
    // The directory exists, so the file utilities create nothing when asked for it.
    engine::StdFileService files(assetRoot, dir);
    // files dies with this call, so the previous service must be back in place before returning.
    engine::FileService* previous = engine::services().files;
    engine::services().files = &files;
    FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine());
    DataSystemManager::getInstance()->Reload();
    const int checkpoint = Stored();
    engine::services().files = previous;
    return checkpoint;
}

}  // namespace Lv99Checkpoint
