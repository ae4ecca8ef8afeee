// A database made by an earlier build of the service, served by this one: the
// players it let register with names that show nothing get a placeholder name
// they sign in with, once, and the upgrade says so in the log once.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "RankingServerTest.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

constexpr const char* kUpgradeLine = "players had a name that shows nothing";

class RankingUpgradeTest : public ::testing::Test {
protected:
    // The fixture's accounts (uuid -> password) on this run's store, loaded into
    // a new database with the secret they were sealed under.
    void SetUp() override {
        const std::string fixtures = std::string(TREELINE_SOURCE_DIR) + "/tests/server/fixtures/";
        const std::string base = fixtures + (m_server.OnPostgres() ? "landed-ranking-pg" : "landed-ranking");
        std::error_code ec;
        std::filesystem::copy_file(fixtures + "landed-ranking.secret", m_server.SecretFile(), ec);
        ASSERT_FALSE(ec) << ec.message();
        chmod(m_server.SecretFile().c_str(), 0600);
        ASSERT_TRUE(m_server.Exec(ReadFile(base + ".sql")));
        std::istringstream lines(ReadFile(base + ".passwords"));
        std::string uuid, password;
        while (lines >> uuid >> password) m_passwords[uuid] = password;
        ASSERT_EQ(m_passwords.size(), 5u);
    }
    void TearDown() override { EXPECT_TRUE(m_server.Stop()) << m_server.Log(); }

    std::string SignedInName(const std::string& uuid) {
        RankingCalls calls(m_server.Port(), SubmitKey::Offset());
        HttpProbe::_tReply login = calls.Post(RankingCalls::kLogin, {{"uuid", uuid}, {"password", m_passwords[uuid]}});
        EXPECT_EQ(login.status, 200) << uuid;
        return RankingCalls::Child(login.body, "name");
    }

    RankingServerProcess m_server;
    std::map<std::string, std::string> m_passwords;
};

TEST_F(RankingUpgradeTest, BlankNamesOfAnEarlierBuildBecomePlaceholdersOnce) {
    ASSERT_TRUE(m_server.Start()) << m_server.Log();
    EXPECT_EQ(Count(m_server.Log(), kUpgradeLine), 1u) << m_server.Log();
    EXPECT_NE(m_server.Log().find("treeline-ranking: 4 players had a name that shows nothing"), std::string::npos)
        << m_server.Log();
    // Registered in this order: ids 1 to 5.
    const std::map<std::string, std::string> expected = {
        {"fixture-visible", "Hana"},            {"fixture-zwsp", "プレイヤー0002"},
        {"fixture-filler", "プレイヤー0003"},   {"fixture-accent", "プレイヤー0004"},
        {"fixture-spaces", "プレイヤー0005"},
    };
    for (const auto& [uuid, name] : expected) EXPECT_EQ(SignedInName(uuid), name) << uuid;
    // Verified scores came with the upgrade: nothing verified, no player hidden.
    EXPECT_EQ(m_server.Rows("SELECT count(*) FROM results WHERE verified <> 0"), "0 \n");
    EXPECT_EQ(m_server.Rows("SELECT count(*) FROM players WHERE hidden <> 0"), "0 \n");

    // Served again: nothing more to change, nothing said.
    ASSERT_TRUE(m_server.Stop()) << m_server.Log();
    ASSERT_TRUE(m_server.Start()) << m_server.Log();
    EXPECT_EQ(Count(m_server.Log(), kUpgradeLine), 0u) << m_server.Log();
    for (const auto& [uuid, name] : expected) EXPECT_EQ(SignedInName(uuid), name) << uuid;
}

}  // namespace
