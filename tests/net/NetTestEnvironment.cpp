#include "NetTestEnvironment.h"

#include <cstdlib>
#include <filesystem>

#include "DB_Login.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"

NetTestEnvironment::NetTestEnvironment() {
    std::string pattern = (std::filesystem::temp_directory_path() / "treeline-net-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    m_dir = std::string(made != nullptr ? made : pattern.c_str()) + "/";
    m_files = std::make_unique<engine::StdFileService>(TREELINE_ASSET_DIR "/", m_dir);
    m_previousFiles = engine::services().files;
    engine::services().files = m_files.get();
    FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine());
    engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });

    DataKestrinManager::getInstance()->Reload();
    DataPlayerManager::getInstance()->Reload();
    DataRankingManager::getInstance()->Reload();
    for (int k = 0; k < 4; ++k) {
        auto kind = static_cast<DataRankingManager::Kind>(k);
        for (DB_Ranking* cache :
             {DB_Ranking::getInstance(), static_cast<DB_Ranking*>(DB_MyRanking::getInstance())}) {
            cache->FreeRanking(kind);
            cache->SetNeedLoadRanking(false, kind);
        }
    }
    DB_Player::getInstance()->ForgetPlayerRankings();
    SetAccount("", "", "");
}

NetTestEnvironment::~NetTestEnvironment() {
    engine::setLogSink(nullptr);
    FileDispatcher::getInstance()->SetInterface(nullptr);
    engine::services().files = m_previousFiles;
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

void NetTestEnvironment::SetAccount(const std::string& uuid, const std::string& password,
                                    const std::string& name) {
    DB_Login::getInstance()->SetUUID(uuid);
    DB_Login::getInstance()->SetPassword(password);
    DB_Player::getInstance()->SetPlayerName(name);
}

bool NetTestEnvironment::Logged(const std::string& text) const {
    return !LinesWith(text).empty();
}

std::vector<std::string> NetTestEnvironment::LinesWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}
