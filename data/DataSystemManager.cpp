/*
 * Holds the settings in memory; a reload discards unsaved changes, and edits made through the
 * record reach the disk only by saving.
 */
#include "DataSystemManager.h"

#include "DataFileLocation.h"

namespace {
const char* const kFileName = "System";
}  // namespace

DataSystemManager::DataSystemManager() {
    Reload();
}

void DataSystemManager::Reload() {
    m_data = DataSystem();
    DataFileLocation::LoadRecord(kFileName, m_data);
}

bool DataSystemManager::save() {
    return DataFileLocation::SaveRecord(m_data, kFileName);
}
