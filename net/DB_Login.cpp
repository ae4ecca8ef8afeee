/*
 * Holds the account's credentials in memory and builds random identifiers. The constructor fills
 * both values from storage, and the setters change only memory until a save is called.
 */
#include "DB_Login.h"

#include <cstdio>
#include <random>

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

std::string DB_Login::NewUUID() {
    std::random_device source;
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(source() & 0xff);
    // Keeps the low four bits and forces the high ones to 4: 0xab becomes 0x4b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    // Fixes the top two bits to 10, so 0xff becomes 0xbf and the fourth group starts with 8, 9, a
    // or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // the standard variant
    // 32 hex digits, 4 hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0], bytes[1],
                  bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}
