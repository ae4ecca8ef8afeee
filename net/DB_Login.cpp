#include "DB_Login.h"

DB_Login* DB_Login::getInstance() {
    static DB_Login s_instance;
    return &s_instance;
}

DB_Login::DB_Login() {
    LoadPassword();
    LoadUUID();
}

bool DB_Login::GetPassword(std::string& password) const {
    if (m_password.empty()) return false;
    password = m_password;
    return true;
}

bool DB_Login::GetUUID(std::string& uuid) const {
    if (m_uuid.empty()) return false;
    uuid = m_uuid;
    return true;
}

void DB_Login::SetPassword(const std::string& password) {
    m_password = password;
}

void DB_Login::SetUUID(const std::string& uuid) {
    m_uuid = uuid;
}
