// Counts what a single flipped bit in a save file does, for every bit of one
// typical file of each record kind: the read refuses the file (caught), the record
// reads back as it was (harmless), or it reads back changed with no sign of it
// (silent). The account file is also counted with its last-good copy beside it,
// through the manager's own reload (restored = read back as it was).
//
//   bench_data_flips            one line per record kind: "<file> bits=N caught=C harmless=H silent=S"
//
// The same source builds against an earlier tree that has no field rules nor
// last-good copy (the lines then count what the file store and MessagePack catch
// alone), so that the figure of a change can be set beside the one before it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <string>
#include <vector>

#include "DataKestrin.h"
#include "DataPlayer.h"
#include "DataRanking.h"
#include "DataSystem.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "MessagepackUtil.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"
#if __has_include("SaveRecordRules.h")
#include "DataKestrinManager.h"
#include "SaveRecordRules.h"
#define TREELINE_FIELD_RULES 1
#endif

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

template <class T>
Bytes Packed(T record) {
    MessagepackWriter writer;
    uint32_t count = 0;
    auto counter = [&count](const auto&) { ++count; };
    VisitFields(record, counter);
    writer.BeginArray(count);
    VisitFields(record, writer);
    return Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

template <class T>
bool Sound(const T& r, int kind) {
#ifdef TREELINE_FIELD_RULES
    if constexpr (std::is_same_v<T, DataPlayer>) return SaveRecordRules::IsSound(r, kind);
    else return SaveRecordRules::IsSound(r);
#else
    (void)r;
    (void)kind;
    return true;
#endif
}

struct Counts {
    int bits = 0, caught = 0, harmless = 0, silent = 0;
};

template <class T>
Counts Flip(const std::string& dir, const char* name, const T& original, int kind) {
    const std::string path = dir + name;
    MessagepackUtil<T>().Save(original, path.c_str());
    const Bytes file = ReadAll(path);
    const Bytes want = Packed(original);
    Counts c;
    for (size_t i = 0; i < file.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes flipped = file;
            flipped[i] ^= static_cast<uint8_t>(1u << bit);
            WriteAll(path, flipped);
            T read;
            const bool loaded = MessagepackUtil<T>().Load(path.c_str(), read) && Sound(read, kind);
            ++c.bits;
            if (!loaded) ++c.caught;
            else if (Packed(read) == want) ++c.harmless;
            else ++c.silent;
        }
    }
    std::filesystem::remove(path);
    return c;
}

void Print(const char* name, const Counts& c) {
    std::printf("%s bits=%d caught=%d harmless=%d silent=%d\n", name, c.bits, c.caught, c.harmless, c.silent);
}

}  // namespace

int main() {
    char pattern[] = "/tmp/treeline-flips-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) return 1;
    const std::string dir = std::string(made) + "/";
    engine::StdFileService files(dir, dir);
    engine::services().files = &files;
    FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine);

    DataKestrin account;
    account.m_name = "Kestrin";
    account.m_password = "Q7fkP2mZ9xLr4TbW";
    account.m_uuid = "6c9e1b2a-4f3d-4e8a-9b7c-1d2e3f405162";
    DataSystem system;
    system.m_noticeVersion = 6;
    system.m_firstRun = 0;
    system.m_volume = system.m_volume2 = 0.7f;
    system.m_lv99Checkpoint = 30;
    DataRanking ranking;
    ranking.m_submitPending = 0;
    ranking.m_rank = 40;
    ranking.m_rankingTime = 1767225600;
    ranking.m_rankScore = 17;
    DataPlayer player;
    player.m_score = {23, 17, 12, 9, 4};
    player.m_score.resize(20, 0);
    player.m_submitKey = {"9e" + std::string("0123456789abcdef0123456789abcd"),
                          "9e" + std::string("fedcba9876543210fedcba98765432")};
    player.m_submitKey.resize(20);
    player.m_rankingTime = 1767225600;

    Print("Kestrin", Flip(dir, "Kestrin", account, 0));
    Print("System", Flip(dir, "System", system, 0));
    Print("RankingData_0", Flip(dir, "RankingData_0", ranking, 0));
    Print("PlayLayer_0", Flip(dir, "PlayLayer_0", player, 0));

#ifdef TREELINE_FIELD_RULES
    // The account with its last-good copy, through the manager's reload.
    {
        DataKestrinManager* manager = DataKestrinManager::getInstance();
        manager->getData() = account;
        manager->Save();
        const std::string path = dir + "Kestrin";
        const Bytes file = ReadAll(path);
        Counts c;
        for (size_t i = 0; i < file.size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                Bytes flipped = file;
                flipped[i] ^= static_cast<uint8_t>(1u << bit);
                WriteAll(path, flipped);
                manager->Reload();
                ++c.bits;
                if (Packed(manager->getData()) == Packed(account)) ++c.harmless;
                else ++c.silent;
                WriteAll(path, file);  // as the restore wrote it; the next flip starts from the sound file
                for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                    if (entry.path().filename().string().find(".bad-") != std::string::npos)
                        std::filesystem::remove(entry.path());
                }
            }
        }
        Print("Kestrin+last-good(restored=harmless)", c);
    }
#endif
    std::filesystem::remove_all(dir);
    return 0;
}
