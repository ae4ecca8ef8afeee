// DB_Login's side that reads and writes the Kestrin record.
#include "DB_Login.h"
#include "DataKestrinManager.h"
#include "engine/base/Log.h"

// Overwrites the member even when the record's field is empty, so a password that was set but not
// saved is lost here.
bool DB_Login::LoadPassword() {
    m_password = DataKestrinManager::getInstance()->getData().m_password;
    return !m_password.empty();
}

bool DB_Login::LoadUUID() {
    m_uuid = DataKestrinManager::getInstance()->getData().m_uuid;
    if (m_uuid.empty()) {
        m_uuid = InstallationUUID();
        engine::logDebug("uuid = %s", m_uuid.c_str());
    }
    return !m_uuid.empty();
}

bool DB_Login::SavePassword() {
    DataKestrinManager* manager = DataKestrinManager::getInstance();
    // Only the password is copied before the save; a uuid changed by SetUUID stays in memory until
    // SaveUUID runs.
    manager->getData().m_password = m_password;
    manager->Save();
    return true;
}

bool DB_Login::SaveUUID() {
    DataKestrinManager* manager = DataKestrinManager::getInstance();
    manager->getData().m_uuid = m_uuid;
    manager->Save();
    return true;
}
