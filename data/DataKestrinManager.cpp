/*
 * Keeps one record in memory and loads or stores it whole through DataFileLocation.
 */
#include "DataKestrinManager.h"

#include "DataFileLocation.h"

namespace {
const char* const kFileName = "Kestrin";
}  // namespace

DataKestrinManager::DataKestrinManager() {
    Reload();
}

void DataKestrinManager::Reload() {
    // Without this, a failed load would leave old values.
    m_data = DataKestrin();
    DataFileLocation::LoadRecord(kFileName, m_data);
}

bool DataKestrinManager::save() {
    return DataFileLocation::SaveRecord(m_data, kFileName);
}
