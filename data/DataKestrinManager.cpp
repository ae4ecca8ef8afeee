#include "DataKestrinManager.h"

#include "DataFileLocation.h"
#include "SaveRecordRules.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"

namespace {
const char* const kFileName = "Kestrin";
const char* const kLastGoodName = "Kestrin.last-good";

bool Sound(const DataKestrin& r) { return SaveRecordRules::IsSound(r); }
}  // namespace

const char* DataKestrinManager::LastGoodName() { return kLastGoodName; }

DataKestrinManager::DataKestrinManager() {
    Reload();
}

void DataKestrinManager::Reload() {
    m_data = DataKestrin();
    const std::string path = DataFileLocation::Writable(kFileName);
    if (path.empty()) return;
    engine::FileService* files = engine::services().files;
    const std::string good = DataFileLocation::Writable(kLastGoodName);
    if (DataFileLocation::LoadSound(path, m_data, Sound)) {
        // An account saved before the copy existed (or a save cut off before it) gets one now.
        if (files != nullptr && !files->present(good)) DataFileLocation::SaveRecord(m_data, kLastGoodName);
        return;
    }

    const bool there = files != nullptr && files->present(path);
    if (there) DataFileLocation::SetAside(path);
    // The copy written after the last save that reached the disk: the account is
    // never lost with its one file.
    if (DataFileLocation::LoadSound(good, m_data, Sound)) {
        engine::log("account file %s %s; restored from %s", path.c_str(), there ? "damaged" : "missing",
                    good.c_str());
        save();
        return;
    }
    const std::string legacy = DataFileLocation::Legacy(kFileName);
    if (!legacy.empty()) DataFileLocation::LoadSound(legacy, m_data, Sound);
}

bool DataKestrinManager::save() {
    if (!DataFileLocation::SaveRecord(m_data, kFileName)) return false;
    DataFileLocation::SaveRecord(m_data, kLastGoodName);
    return true;
}
