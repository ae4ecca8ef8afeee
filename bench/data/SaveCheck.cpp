// Looks at a save folder without changing it, for the kill campaign
// (bench/data/kill-campaign), or lays an earlier release's save set in it.
//
//   bench_data_savecheck check DIR    one line per finding:
//                                       "damaged NAME"   a record file there that does not read or breaks its rules
//                                       "best K V"       the best result of player record K (0-3), 0 when absent
//                                       "points V"       the challenge points (record 13)
//                                       "account 1|0"    the account file holds a uuid and a password
//                                       "temporaries N"  temporary files of saves in the folder
//                                       "aside N"        files kept aside as damaged ("<name>.bad-<time>")
//   bench_data_savecheck legacy DIR   write player records 0-3 as the earlier release did (format 0, with
//                                     an account of a random uuid, the volume and the ranking state);
//                                     prints their bests
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DataKestrin.h"
#include "DataPlayer.h"
#include "DataRanking.h"
#include "DataSystem.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "MessagepackUtil.h"
#include "SaveRecordRules.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"

namespace {

template <class T, class Rule>
bool Read(const std::string& path, T& record, Rule sound) {
    return MessagepackUtil<T>().Load(path.c_str(), record) && sound(record);
}

int Check(const std::string& dir) {
    namespace fs = std::filesystem;
    int temporaries = 0, aside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos) ++temporaries;
        if (name.find(".bad-") != std::string::npos) ++aside;
    }
    auto there = [&](const std::string& name) { return fs::exists(fs::symlink_status(dir + name)); };
    for (int k = 0; k < 14; ++k) {
        const std::string name = "PlayLayer_" + std::to_string(k);
        DataPlayer p;
        const bool ok = there(name) && Read(dir + name, p, [k](const DataPlayer& r) {
                            return SaveRecordRules::IsSound(r, k);
                        });
        if (there(name) && !ok) std::printf("damaged %s\n", name.c_str());
        if (k < 4) std::printf("best %d %d\n", k, ok && !p.m_score.empty() ? p.m_score[0] : 0);
        if (k == 13) std::printf("points %d\n", ok ? p.m_challengePoint : 0);
    }
    for (int k = 0; k < 4; ++k) {
        const std::string name = "RankingData_" + std::to_string(k);
        DataRanking r;
        if (there(name) && !Read(dir + name, r, [](const DataRanking& x) { return SaveRecordRules::IsSound(x); }))
            std::printf("damaged %s\n", name.c_str());
    }
    DataSystem system;
    if (there("System") &&
        !Read(dir + "System", system, [](const DataSystem& x) { return SaveRecordRules::IsSound(x); }))
        std::printf("damaged System\n");
    bool account = false;
    for (const char* name : {"Kestrin", "Kestrin.last-good"}) {
        DataKestrin a;
        if (!there(name)) continue;
        if (!Read(dir + name, a, [](const DataKestrin& x) { return SaveRecordRules::IsSound(x); })) {
            std::printf("damaged %s\n", name);
            continue;
        }
        if (std::strcmp(name, "Kestrin") == 0) account = !a.m_uuid.empty() && !a.m_password.empty();
    }
    std::printf("account %d\ntemporaries %d\naside %d\n", account ? 1 : 0, temporaries, aside);
    return 0;
}

int Legacy(const std::string& dir) {
    std::filesystem::create_directories(dir);
    // An account of its own for every folder: the ranking service registers a uuid once.
    std::random_device device;
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "%08x-%04x-4%03x-a%03x-%08x%04x", device(), device() & 0xffff,
                  device() & 0xfff, device() & 0xfff, device(), device() & 0xffff);
    for (int k = 0; k < 4; ++k) {
        DataPlayer p;
        p.m_format = 0;
        p.m_score = {30 - k, 12, 3};
        p.m_name = "きこり";
        p.m_password = "legacy-pw";
        p.m_uuid = uuid;
        p.m_submitPending = 1;
        p.m_rank = 300 + k;
        p.m_rankingTime = 1500000000;
        p.m_volume = 0.3f;
        if (!MessagepackUtil<DataPlayer>().Save(p, (dir + "PlayLayer_" + std::to_string(k)).c_str())) return 1;
        std::printf("best %d %d\n", k, 30 - k);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "check") != 0 && std::strcmp(argv[1], "legacy") != 0)) {
        std::fprintf(stderr, "usage: %s check|legacy DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[2];
    if (dir.back() != '/') dir += '/';
    // The store is registered before the folder is known to it: it removes nothing there.
    FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine);
    engine::StdFileService files(dir, dir);
    engine::services().files = &files;
    const int rc = std::strcmp(argv[1], "check") == 0 ? Check(dir) : Legacy(dir);
    engine::services().files = nullptr;
    return rc;
}
