#pragma once
// The ranking account: the uuid and the password the ranking service issued.
// One instance per process, created on first use; main thread only.
//
//   getInstance()            the account, loaded on creation (password, then uuid)
//   LoadPassword()           password := the Kestrin record's; true when not empty
//   LoadUUID()               uuid := the Kestrin record's, else the installation identifier; true if set
//   GetPassword(out)         false (out untouched) when empty; else copy it out
//   GetUUID(out)             false (out untouched) when empty; else copy it out
//   SetPassword(value)       set in memory only
//   SetUUID(value)           set in memory only
//   SavePassword()           copy the password into the Kestrin record and save "Kestrin"; true
//   SaveUUID()               copy the uuid into the Kestrin record and save "Kestrin"; true
//   DB_Login::NewUUID()      a fresh random uuid (lower-case 8-4-4-4-12 form), for an account of its own

#include <string>

class DB_Login {
public:
    // Never null; lives until process exit.
    static DB_Login* getInstance();

    bool LoadPassword();
    // An identifier taken from the installation (when the record has none) is logged
    // as "uuid = %s" and not saved here; it is saved when a registration succeeds.
    bool LoadUUID();

    bool GetPassword(std::string& password) const;
    bool GetUUID(std::string& uuid) const;
    void SetPassword(const std::string& password);
    void SetUUID(const std::string& uuid);

    bool SavePassword();
    bool SaveUUID();

    // For when the service already holds an account for this installation's
    // uuid that this installation cannot sign in to (its password was lost).
    static std::string NewUUID();

private:
    DB_Login();
    DB_Login(const DB_Login&) = delete;
    DB_Login& operator=(const DB_Login&) = delete;

    // The identifier of this installation, from the platform side ("" when unknown).
    static std::string InstallationUUID();

    std::string m_password;
    std::string m_uuid;
};
