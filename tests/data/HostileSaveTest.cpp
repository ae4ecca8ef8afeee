// Save files that were damaged or laid as traps, one table per kind of harm and a
// row per record kind: links and folders at the save file's name and at the names
// of temporary files, and every single flipped bit of a small file. A save never
// writes through a link, nothing in the way blocks a save for ever, and a flipped
// bit never reads back as a changed record.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "FileInterfaceEngine.h"
#include "MessagepackUtil.h"
#include "TempSaveDir.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;

// One record kind through its manager: a value of a field that a test sets and reads back.
struct _tRecord {
    const char* file;
    std::function<void(int)> set;
    std::function<int()> get;
    std::function<bool()> save;
    std::function<void()> reload;
    int defaultValue;
};

std::vector<_tRecord> Records() {
    DataPlayerManager* players = DataPlayerManager::getInstance();
    DataSystemManager* system = DataSystemManager::getInstance();
    DataRankingManager* rankings = DataRankingManager::getInstance();
    DataKestrinManager* kestrin = DataKestrinManager::getInstance();
    using DK = DataPlayerManager::DataKind;
    using K = DataRankingManager::Kind;
    return {
        {"PlayLayer_0", [=](int v) { players->getData(DK::DATA_KIND_NORMAL).m_score[0] = v; },
         [=] { return players->getData(DK::DATA_KIND_NORMAL).m_score[0]; },
         [=] { return players->Save(DK::DATA_KIND_NORMAL); }, [=] { players->Reload(); }, 0},
        {"System", [=](int v) { system->getData().m_noticeVersion = v; },
         [=] { return system->getData().m_noticeVersion; }, [=] { return system->Save(); },
         [=] { system->Reload(); }, 0},
        {"RankingData_0", [=](int v) { rankings->getData(K::KIND_NORMAL).m_rank = v; },
         [=] { return static_cast<int>(rankings->getData(K::KIND_NORMAL).m_rank); },
         [=] { return rankings->Save(K::KIND_NORMAL); }, [=] { rankings->Reload(); }, -1},
        {"Kestrin",
         [=](int v) {
             kestrin->getData().m_uuid = "6c9e1b2a-4f3d-4e8a-9b7c-1d2e3f4051" + std::to_string(10 + v);
             kestrin->getData().m_password = "Q7fkP2mZ9xLr4TbW";
             kestrin->getData().m_name = "きこり";
         },
         [=] {
             const std::string& uuid = kestrin->getData().m_uuid;
             return uuid.size() == 36 ? std::stoi(uuid.substr(34)) - 10 : -1;
         },
         [=] { return kestrin->Save(); }, [=] { kestrin->Reload(); }, -1},
    };
}

bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsPlainFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The copies kept aside for a file ("<name>.bad-<time>"), by full path.
std::vector<std::string> KeptAside(const TempSaveDir& dir, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.WritableDir())) {
        if (entry.path().filename().string().rfind(name + ".bad-", 0) == 0) found.push_back(entry.path());
    }
    return found;
}

TEST(HostileSaveFiles, LinksAndFoldersAtTheSaveAndTemporaryNamesAreNeverWrittenThrough) {
    enum class Trap { LinkAtSave, DanglingLinkAtSave, LinkAtOldTemporary, FolderAtOldTemporary, FolderAtSave,
                      LinkLaidAfterTheLoad };
    struct Case {
        const char* what;
        Trap trap;
    } cases[] = {
        {"a link at the save name to a file outside the folder", Trap::LinkAtSave},
        {"a link at the save name to nothing", Trap::DanglingLinkAtSave},
        {"a link at the temporary name of earlier releases", Trap::LinkAtOldTemporary},
        {"a folder at the temporary name of earlier releases", Trap::FolderAtOldTemporary},
        {"a folder at the save name", Trap::FolderAtSave},
        {"a link laid at the save name between the load and the save", Trap::LinkLaidAfterTheLoad},
    };
    for (const _tRecord& record : Records()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(record.file) + ": " + c.what);
            TempSaveDir dir;
            const std::string save = dir.Writable(record.file);
            // Outside the save folder: a file holding a record of the same kind (value 7).
            const std::string outside = dir.WritableDir() + "../outside";
            record.reload();
            record.set(7);
            ASSERT_TRUE(record.save());
            fs::rename(save, outside);
            for (const char* copy : {"Kestrin.last-good"}) fs::remove(dir.Writable(copy));
            const Bytes precious = TempSaveDir::ReadBytes(outside);

            if (c.trap == Trap::LinkAtSave) fs::create_symlink(outside, save);
            if (c.trap == Trap::DanglingLinkAtSave) fs::create_symlink(dir.WritableDir() + "../nothing", save);
            if (c.trap == Trap::LinkAtOldTemporary) fs::create_symlink(outside, save + ".tmp");
            if (c.trap == Trap::FolderAtOldTemporary) fs::create_directories(save + ".tmp");
            if (c.trap == Trap::FolderAtSave) fs::create_directories(save);

            record.reload();
            EXPECT_EQ(record.get(), record.defaultValue) << "nothing is read through a link";
            if (c.trap == Trap::LinkLaidAfterTheLoad) fs::create_symlink(outside, save);
            record.set(3);
            EXPECT_TRUE(record.save()) << "nothing in the way blocks the save";
            EXPECT_EQ(TempSaveDir::ReadBytes(outside), precious) << "the file outside is untouched";
            EXPECT_TRUE(IsPlainFile(save));
            const bool trapAtSave = c.trap == Trap::LinkAtSave || c.trap == Trap::DanglingLinkAtSave ||
                                    c.trap == Trap::FolderAtSave || c.trap == Trap::LinkLaidAfterTheLoad;
            if (trapAtSave) {
                const std::vector<std::string> kept = KeptAside(dir, record.file);
                ASSERT_EQ(kept.size(), 1u) << "what was at the save name is kept aside";
                EXPECT_TRUE(c.trap == Trap::FolderAtSave ? fs::is_directory(kept[0]) : IsLink(kept[0]));
            }
            record.set(0);
            record.reload();
            EXPECT_EQ(record.get(), 3);

            // The next start removes a link at a temporary name (never what it points at); a
            // folder there is left alone and blocks nothing.
            FileInterfaceEngine restarted;
            EXPECT_FALSE(IsLink(save + ".tmp"));
            EXPECT_EQ(TempSaveDir::ReadBytes(outside), precious);
            if (c.trap == Trap::FolderAtOldTemporary) {
                EXPECT_TRUE(fs::is_directory(save + ".tmp"));
            }
            record.set(4);
            EXPECT_TRUE(record.save());
            record.reload();
            EXPECT_EQ(record.get(), 4);
        }
    }
}

// Every bit of a small file of each kind flipped in turn: the record reads back as it
// was, or the file is kept aside and the record starts from its defaults; the
// account comes back from its last-good copy every time.
TEST(HostileSaveFiles, EveryFlippedBitIsCaughtOrHarmless) {
    for (const _tRecord& record : Records()) {
        SCOPED_TRACE(record.file);
        TempSaveDir dir;
        engine::setLogSink([](const std::string&) {});
        const bool account = std::string(record.file) == "Kestrin";
        record.reload();
        record.set(5);
        ASSERT_TRUE(record.save());
        const std::string save = dir.Writable(record.file);
        const Bytes file = TempSaveDir::ReadBytes(save);
        ASSERT_GE(file.size(), 12u);
        int silent = 0, caught = 0;
        for (size_t i = 0; i < file.size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                Bytes flipped = file;
                flipped[i] ^= static_cast<uint8_t>(1u << bit);
                for (const std::string& kept : KeptAside(dir, record.file)) fs::remove_all(kept);
                TempSaveDir::WriteBytes(save, flipped);
                record.reload();
                const int value = record.get();
                if (account) {
                    EXPECT_EQ(value, 5) << "byte " << i << " bit " << bit;
                } else if (value == record.defaultValue && KeptAside(dir, record.file).size() == 1) {
                    ++caught;
                } else if (value != 5) {
                    ++silent;
                    ADD_FAILURE() << "byte " << i << " bit " << bit << " read back as " << value;
                }
            }
        }
        engine::setLogSink(nullptr);
        EXPECT_EQ(silent, 0);
        if (!account) {
            EXPECT_GT(caught, 0);
        }
    }
}

// The account file missing or damaged beside its last-good copy: the account comes
// back from the copy, the log says so, and the account file is written again.
TEST(HostileSaveFiles, TheAccountComesBackFromItsLastGoodCopy) {
    struct Case {
        const char* what;
        const char* said;
        std::function<void(const std::string&)> harm;
    } cases[] = {
        {"missing", "missing", [](const std::string& path) { fs::remove(path); }},
        {"damaged", "damaged", [](const std::string& path) { TempSaveDir::WriteBytes(path, Bytes{8, 0, 0, 0, 1}); }},
        {"a folder", "damaged", [](const std::string& path) { fs::create_directories(path + "/inner"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempSaveDir dir;
        DataKestrinManager* kestrin = DataKestrinManager::getInstance();
        kestrin->Reload();
        kestrin->getData().m_name = "きこり";
        kestrin->getData().m_password = "Q7fkP2mZ9xLr4TbW";
        kestrin->getData().m_uuid = "6c9e1b2a-4f3d-4e8a-9b7c-1d2e3f405162";
        ASSERT_TRUE(kestrin->Save());
        const std::string path = dir.Writable("Kestrin");
        const Bytes saved = TempSaveDir::ReadBytes(path);
        EXPECT_EQ(TempSaveDir::ReadBytes(dir.Writable(DataKestrinManager::LastGoodName())), saved);
        if (fs::exists(path) && !fs::is_directory(path)) fs::remove(path);
        c.harm(path);

        std::vector<std::string> lines;
        engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
        kestrin->Reload();
        engine::setLogSink(nullptr);
        EXPECT_EQ(kestrin->getData().m_password, "Q7fkP2mZ9xLr4TbW");
        EXPECT_EQ(kestrin->getData().m_uuid, "6c9e1b2a-4f3d-4e8a-9b7c-1d2e3f405162");
        const std::string expected = std::string("account file ") + path + " " + c.said + "; restored from ";
        const bool logged = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(expected, 0) == 0;
        });
        EXPECT_TRUE(logged) << (lines.empty() ? "" : lines.back());
        EXPECT_TRUE(IsPlainFile(path));
        EXPECT_EQ(TempSaveDir::ReadBytes(path), saved) << "written again";
    }
}

}  // namespace
