/*
 * Plugs the implementations used by autoplay into the game's dispatchers and brings the shared
 * records to the state of a fresh start. Register installs the interfaces first, then loads the
 * records, and last prepares tickets, proofs and the player's name, which depend on what was
 * loaded. Unregister stops tickets and proofs and takes out the promotions and the network client.
 * All of it works on process-wide singletons, so one registration is in force at a time.
 */
#include "AutoplayServices.h"

#include <cstdlib>
#include <string>

#include "AutoplayOptions.h"
#include "BestPlayRecord.h"
#include "DB_Login.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "InterstitialDispatcher.h"
#include "InterstitialInterface_Desktop.h"
#include "MovieRewardDispatcher.h"
#include "MovieRewardInterface_Desktop.h"
#include "PlayProofSender.h"
#include "PlayVerifyClient.h"
#include "SeedTicketKeeper.h"
#include "TrindleNetDispatcher.h"
#include "TrindleNetInterfaceEngine.h"
#include "engine/base/Log.h"

namespace {
// Borrowed from the interstitial interface, not owned, so it must be cleared when that interface
// is removed.
HousePromotion* s_interstitial = nullptr;
}

HousePromotion* AutoplayServices::Interstitial() { return s_interstitial; }

HousePromotion* AutoplayServices::Register(const AutoplayOptions& options) {
    FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine());
    auto* net = new TrindleNetInterfaceEngine();
    // A refused URL only logs a warning; registration carries on.
    if (!options.rankingUrl.empty() && !net->SetBaseUrl(options.rankingUrl))
        engine::logWarning("autoplay: ranking url refused: %s", options.rankingUrl.c_str());
    TrindleNetDispatcher::getInstance()->SetInterface(net);
    auto* video = new MovieRewardInterface_Desktop();
    MovieRewardDispatcher::getInstance()->SetInterface(video);
    auto* interstitial = new InterstitialInterface_Desktop();
    InterstitialDispatcher::getInstance()->SetInterface(interstitial);
    s_interstitial = &interstitial->Promotion();

    // Must follow the file interface, since the records are read from the save files.
    ReloadRecords();
    // Verified scores, as a launch has them: a seed ticket for the mode played (each ranked
    // mode's through the menus), the kept best's proof after its submission.
    PlayVerifyClient::ResetLaunch();
    PlayProofSender::getInstance()->Forget();
    SeedTicketKeeper* keeper = SeedTicketKeeper::getInstance();
    keeper->Enable(!options.offline);
    if (options.direct) {
        // A direct game needs one ticket only. The start level is converted as in AutoplayApp, ""
        // giving 0, so that its later IsFetching call asks about the same mode and start.
        keeper->KeepOnly(options.mode, options.mode == 3 ? std::atoi(options.startLevel.c_str()) : 0);
    }
    BestPlayRecord::ServeProofs();
    // Through the menus a fresh install registers on the registration screen.
    std::string name;
    // A stored name wins over --name. The test must come after ReloadRecords, which blanks the
    // name and loads it again.
    if (options.direct && !options.name.empty() && !DB_Player::getInstance()->GetPlayerName(name)) {
        DB_Player::getInstance()->SetPlayerName(options.name);
        DB_Player::getInstance()->SavePlayerName();
    }
    return &video->Promotion();
}

void AutoplayServices::ReloadRecords() {
    DataSystemManager::getInstance()->Reload();
    DataKestrinManager::getInstance()->Reload();
    DataPlayerManager::getInstance()->Reload();
    DataRankingManager::getInstance()->Reload();
    // Blanked before loading, so that values of an earlier account do not survive when the files
    // hold none.
    DB_Login::getInstance()->SetPassword("");
    DB_Login::getInstance()->SetUUID("");
    DB_Login::getInstance()->LoadPassword();
    DB_Login::getInstance()->LoadUUID();
    DB_Player::getInstance()->SetPlayerName("");
    DB_Player::getInstance()->LoadPlayerName();
    // The ranks and lists downloaded live in memory only: a new process has none.
    DB_Player::getInstance()->ForgetPlayerRankings();
    // Clears four kinds in both caches, the general lists and the player's own. The cast gives the
    // list's two pointers one common type, which the loop needs.
    for (int k = 0; k < 4; ++k) {
        auto kind = static_cast<DataRankingManager::Kind>(k);
        for (DB_Ranking* cache : {DB_Ranking::getInstance(), static_cast<DB_Ranking*>(DB_MyRanking::getInstance())}) {
            cache->FreeRanking(kind);
            cache->SetNeedLoadRanking(false, kind);
        }
    }
}

// Tickets and proofs are stopped first, while the network client is still set. The file interface
// stays registered, so records can still be saved afterwards.
void AutoplayServices::Unregister() {
    SeedTicketKeeper::getInstance()->Enable(false);
    PlayProofSender::getInstance()->Forget();
    PlayProofSender::getInstance()->SetKeeper(PlayProofSender::Source(), PlayProofSender::Drop());
    MovieRewardDispatcher::getInstance()->SetInterface(nullptr);
    InterstitialDispatcher::getInstance()->SetInterface(nullptr);
    s_interstitial = nullptr;
    TrindleNetDispatcher::getInstance()->SetInterface(nullptr);
}
