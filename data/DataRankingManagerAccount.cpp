// DataRankingManager's side that reads the ranking account (DB_Login).
#include "DB_Login.h"
#include "DataRankingManager.h"

bool DataRankingManager::CreateSubmitKey(Kind kind, int result, std::string& key) {
    std::string uuid, password;
    DB_Login* login = DB_Login::getInstance();
    login->GetUUID(uuid);
    login->GetPassword(password);
    return CreateSubmitKey(kind, result, key, uuid, password);
}
