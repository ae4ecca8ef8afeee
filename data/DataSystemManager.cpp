/*
 * Holds the settings record, loading it on construction and writing it back on request.
 */
#include "DataSystemManager.h"

#include "DataFileLocation.h"
#include "SaveRecordRules.h"

namespace {
const char* const kFileName = "System";
}  // namespace

DataSystemManager::DataSystemManager() {
    Reload();
}

void DataSystemManager::Reload() {
    // Without this reset, fields the load leaves unfilled would keep their old values.
    m_data = DataSystem();
    DataFileLocation::LoadRecord(kFileName, m_data, [](const DataSystem& r) { return SaveRecordRules::IsSound(r); });
}

bool DataSystemManager::save() {
    return DataFileLocation::SaveRecord(m_data, kFileName);
}
