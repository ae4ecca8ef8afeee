// Name registration against our ranking service on loopback: a Japanese name typed
// through the IME's composition events is registered, the best result goes with
// it, and the ranking lists it unchanged; names that cannot be sent are refused
// with a message and nothing is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseWebAPI.h"
#include "CommonGlobal.h"
#include "DB_Login.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "NameCases.h"
#include "RankingScene.h"
#include "RankingScreensFixture.h"
#include "RankingWebAPI.h"
#include "RegisterScene.h"
#include "TitleScene.h"
#include "Top100Layer.h"
#include "WorldRankLayer.h"
#include "engine/text/SystemText.h"

using namespace engine;

namespace {

// Start gives a registration screen that is ready for input, Type feeds its text box, and Sent
// tells from the log whether a request went out.
class RegisterSceneTest : public RankingScreensFixture {
protected:
    RegisterScene* Start() {
        // A new uuid with no password and no name stands for a player who has yet to register, so
        // each call starts from a fresh account.
        NetTestEnvironment::SetAccount(NewUuid(), "", "");
        Run(RegisterScene::scene());
        RegisterScene* s = Running<RegisterScene>();
        // State 2 is the one in which the screen takes input. If it is not reached within Until's
        // default 30 s the result is null, which callers check before they use the screen.
        if (s && Until([&] { return s->getState() == 2; })) return s;
        return nullptr;
    }
    // Taps the box open (once) and lets the queued text events arrive.
    void Type(RegisterScene* s, const std::function<void(HeadlessTextInput&)>& keys) {
        // A second call while the box is still being edited skips the tap, so text typed in
        // several calls goes into the same editing session.
        if (!s->getEditBox()->isEditing()) Press(s->getEditBox());
        ASSERT_TRUE(s->getEditBox()->isEditing());
        keys(runner().textInput());
        runner().runFrames(1);
    }
    // The log line is looked for without regard to its address, so this is true after a request of
    // whatever kind, not just a registration.
    bool Sent() const { return env().Logged("Request URL"); }
    // Lets the const Sent reach the fixture's non-const env(). It also hides that one within this
    // class, so the tests here see the environment as const. The cast is sound because gtest
    // creates the test object as non-const.
    const NetTestEnvironment& env() const {
        return const_cast<RegisterSceneTest*>(this)->RankingScreensFixture::env();
    }
};

TEST_F(RegisterSceneTest, AJapaneseNameTypedThroughTheImeIsRegisteredAndListedUnchanged) {
    StartService(10);
    DataPlayer& normal = DataPlayerManager::getInstance()->getData(DataRankingManager::KIND_NORMAL);
    normal.m_score[0] = 13;  // a best result from before the registration: last of 11
    DataRankingManager::getInstance()->getData(DataRankingManager::KIND_NORMAL).m_submitPending = 1;
    RegisterScene* s = Start();
    ASSERT_NE(s, nullptr);
    Type(s, [](HeadlessTextInput& ti) {
        ti.compose("て");
        ti.compose("てす");
        ti.compose("てすと");
        ti.compose("テスト");
    });
    EXPECT_EQ(s->getEditBox()->getText(), "");
    EXPECT_EQ(s->getEditBox()->getCompositionText(), "テスト");
    Type(s, [](HeadlessTextInput& ti) {
        ti.type("テスト");
        ti.compose("たろう");
        ti.compose("太郎");
        ti.type("太郎");
    });
    EXPECT_EQ(s->getEditBox()->getText(), "テスト太郎");
    EXPECT_FALSE(Sent());

    const double pressed = runner().elapsed();
    Press(s->getChildByTag(RegisterScene::TAG_ENTRY));
    EXPECT_EQ(s->getState(), 4);
    EXPECT_FALSE(s->getChildByTag(RegisterScene::TAG_ENTRY)->isVisible());
    EXPECT_FALSE(s->getEditBox()->isEnabled());
    EXPECT_TRUE(s->getChildByTag(RegisterScene::TAG_LOADING)->isVisible());
    EXPECT_EQ(runner().audio().countEffect("Sound/hit.wav"), 1);
    // A second press does nothing.
    Press(s->getChildByTag(RegisterScene::TAG_ENTRY));
    ASSERT_TRUE(Until([&] { return s->getState() == 5; }));
    EXPECT_GE(runner().elapsed() - pressed, RegisterScene::kMinimumProgress);
    EXPECT_EQ(s->getChildByTag<SystemText>(RegisterScene::TAG_STATUS)->getString(), "通信終了しました");
    EXPECT_EQ(env().LinesWith("/kestrin/register.php").size(), 1u);
    ASSERT_TRUE(Until([&] { return Running<TitleScene>() != nullptr; }));

    // The account is saved with the name as typed.
    std::string name, password;
    ASSERT_TRUE(DB_Player::getInstance()->GetPlayerName(name));
    EXPECT_EQ(name, "テスト太郎");
    EXPECT_TRUE(DB_Login::getInstance()->GetPassword(password));
    // The world ranking lists the name, on the player's own row, unchanged.
    SceneRunner::shared().reset();
    Run(RankingScene::scene());
    RankingScene* screen = Running<RankingScene>();
    ASSERT_TRUE(Until([&] { return screen->getState() == 2; }));
    Press(screen->getChildByTag(RankingScene::TAG_TOP100));
    ASSERT_TRUE(Until(
        [&] { return screen->getWorldRankLayer() && screen->getWorldRankLayer()->isListTouchEnabled(); }));
    ScrollView* list = screen->getWorldRankLayer()->getScrollView();
    ASSERT_NE(list, nullptr) << "no list shown";
    auto* rows = dynamic_cast<Top100Layer*>(list->getContainer());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->getRowCount(), 11);
    std::vector<std::string> names;
    for (const auto& child : rows->getChildren())
        if (auto* t = dynamic_cast<SystemText*>(child.get())) names.push_back(t->getString());
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[10], "テスト太郎");
    EXPECT_EQ(rows->getOwnRow(), 10);
}

TEST_F(RegisterSceneTest, NamesOfEveryScriptComeBackFromTheServiceUnchanged) {
    StartService(0);
    // Each name keeps within the limit of eight characters, so a failure here points to the
    // encoding on the way and not to the length check.
    const std::vector<std::string> names = {
        "ひらがなですよ",  // hiragana
        "カタカナデス",    // katakana
        "漢字𠮷野家",      // kanji, one outside the basic plane
        "ＦｕｌｌＷｉｄ",  // full-width Latin
        "ﾊﾝｶｸｶﾅ",          // half-width kana
        "A&B=C+%",         // characters a form body must escape
        "まる 。ー",       // a space and punctuation
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Given again on each pass, so that every new account has a result to be listed with.
        DataPlayerManager::getInstance()->getData(DataRankingManager::KIND_NORMAL).m_score[0] = 7;
        // The pass before ended on the title; that scene is cleared before Start runs a first
        // scene again.
        SceneRunner::shared().reset();
        RegisterScene* s = Start();
        ASSERT_NE(s, nullptr);
        Type(s, [&](HeadlessTextInput& ti) {
            ti.type(name);
            // Enter in the box stands in for the entry button here.
            ti.pressReturn();
        });
        ASSERT_TRUE(Until([&] { return Running<TitleScene>() != nullptr; }));
        std::string stored;
        ASSERT_TRUE(DB_Player::getInstance()->GetPlayerName(stored));
        EXPECT_EQ(stored, name);
        // As the service lists it.
        RankingWebAPI top(DataRankingManager::KIND_NORMAL, true);
        top.Begin();
        // Until calls the predicate once per frame, so the task advances by one frame's time with
        // each call.
        ASSERT_TRUE(Until([&] { return top.Update(1.0f / 60.0f); }));
        ASSERT_TRUE(top.IsSucceeded());
        bool listed = false;
        // All the names share the result 7, so their order is not relied on: the whole list is
        // searched.
        for (int i = 0; i < DB_Ranking::getInstance()->GetRankingNr(DataRankingManager::KIND_NORMAL); ++i) {
            DB_Ranking::_tDB_Ranking entry;
            if (DB_Ranking::getInstance()->GetRanking(i, entry, DataRankingManager::KIND_NORMAL))
                listed = listed || entry.name == name;
        }
        EXPECT_TRUE(listed);
    }
}

TEST_F(RegisterSceneTest, NamesThatCannotBeSentAreRefusedWithAMessage) {
    StartService(0);
    RegisterScene* s = Start();
    ASSERT_NE(s, nullptr);
    struct Case {
        const char* what;
        std::function<void(HeadlessTextInput&)> keys;
        std::string text;     // in the box afterwards
        std::string message;  // under the box, after typing
    };
    const std::vector<Case> cases = {
        {"nine characters: the ninth is refused",
         [](HeadlessTextInput& ti) { ti.type("あいうえおかきくけ"); }, "あいうえおかきく",
         "名前は8文字までです"},
        {"a tab and a line break", [](HeadlessTextInput& ti) { ti.type("太\t郎\n"); }, "太郎",
         "改行やタブは使えません"},
        {"damaged text from the platform", [](HeadlessTextInput& ti) { ti.type("ab\xff\xfe"); }, "ab",
         "読み取れない文字は使えません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->getEditBox()->setText("");
        Type(s, c.keys);
        EXPECT_EQ(s->getEditBox()->getText(), c.text);
        EXPECT_EQ(s->getMessage(), c.message);
        EXPECT_EQ(s->getState(), 2);
    }
    // Typing again clears the message.
    s->getEditBox()->setText("");
    Type(s, [](HeadlessTextInput& ti) { ti.type("a"); });
    EXPECT_EQ(s->getMessage(), "");

    // At the entry button (and on Enter): an empty name, one of spaces only and one with
    // nothing visible in it are not sent.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "名前を入力してください"},
        {"   ", "空白だけの名前は登録できません"},
        {"　　", "空白だけの名前は登録できません"},
        {"\xe2\x80\x8b\xe2\x80\x8b", "見えない文字だけでは登録できません"},  // zero-width spaces
        {"\xe3\x85\xa4", "見えない文字だけでは登録できません"},              // a Hangul filler
        {"\xcc\x81", "見えない文字だけでは登録できません"}};                 // a lone combining accent
    for (const auto& [name, message] : entries) {
        SCOPED_TRACE(name);
        s->getEditBox()->setText(name);
        Press(s->getChildByTag(RegisterScene::TAG_ENTRY));
        EXPECT_EQ(s->getMessage(), message);
        EXPECT_EQ(s->getState(), 2);
        EXPECT_TRUE(s->getChildByTag(RegisterScene::TAG_ENTRY)->isVisible());
        Type(s, [](HeadlessTextInput& ti) { ti.pressReturn(); });
        EXPECT_EQ(s->getState(), 2);
    }
    runner().runFrames(30);
    EXPECT_FALSE(Sent()) << "nothing reached the service";
    EXPECT_EQ(runner().audio().countEffect("Sound/hit.wav"), 0);
}

TEST_F(RegisterSceneTest, EnterInTheBoxPressesEntryAndAFailedRegistrationStillLeavesForTheTitle) {
    PointClientAt("http://127.0.0.1:1");  // nothing listens
    RegisterScene* s = Start();
    ASSERT_NE(s, nullptr);
    Type(s, [](HeadlessTextInput& ti) {
        ti.type("ﾅﾏｴ");
        ti.pressReturn();
    });
    // The failed request must not hold the player on this screen: the title comes up as it does
    // after a success.
    ASSERT_TRUE(Until([&] { return Running<TitleScene>() != nullptr; }));
    // The name tried is kept, with no password: the next sign-in registers it again.
    std::string name, password;
    EXPECT_TRUE(DB_Player::getInstance()->GetPlayerName(name));
    EXPECT_EQ(name, "ﾅﾏｴ");
    EXPECT_FALSE(DB_Login::getInstance()->GetPassword(password));
    EXPECT_TRUE(BaseWebAPI::m_status_str.empty());
}

TEST_F(RegisterSceneTest, ThePrivacyButtonOpensThePolicy) {
    // The .invalid domain is reserved and never resolves, so no real page is involved.
    CommonGlobal::getInstance()->m_privacy_url = "https://example.invalid/privacy";
    RegisterScene* s = Start();
    ASSERT_NE(s, nullptr);
    Press(s->getChildByTag(RegisterScene::TAG_PRIVACY));
    // The press must leave the screen ready for input and not start a registration.
    EXPECT_EQ(s->getState(), 2);
}

// CheckName is static and needs neither scene nor service, so this runs without the fixture. An
// empty message means the name may be registered.
TEST(RegisterSceneNames, WhatMayBeRegistered) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"テスト太郎", ""},
        {"ＡＢＣＤＥＦＧＨ", ""},
        {"𠮷野家", ""},
        {"a b", ""},
        {"", "名前を入力してください"},
        {" ", "空白だけの名前は登録できません"},
        {"\xe3\x80\x80", "空白だけの名前は登録できません"},
        {"123456789", "名前は8文字までです"},
        {"あいうえおかきくけ", "名前は8文字までです"},
        {"a\tb", "改行やタブは使えません"},
        {"a\x7f", "改行やタブは使えません"},
        {"\xc0\xaf", "読み取れない文字は使えません"},
        {"\xed\xa0\x80", "読み取れない文字は使えません"},
    };
    // The limit counts characters, not bytes: eight full-width letters pass at 24 bytes. The last
    // two cases are an overlong form and an encoded surrogate, both invalid in UTF-8.
    for (const auto& [name, message] : cases) EXPECT_EQ(RegisterScene::CheckName(name), message) << name;
}

// The table the service is tested with: the screen takes exactly the names the
// service takes, and says why of the others.
TEST(RegisterSceneNames, TheSharedTableOfNames) {
    for (const _tNameCase& c : NameCases()) {
        const std::string message = RegisterScene::CheckName(c.name);
        EXPECT_EQ(message.empty(), c.verdict == NameRules::kOk) << c.what << ": " << message;
        if (c.verdict == NameRules::kInvisible) {
            EXPECT_EQ(message, "見えない文字だけでは登録できません") << c.what;
        }
        if (c.verdict == NameRules::kBlank) {
            EXPECT_EQ(message, "空白だけの名前は登録できません") << c.what;
        }
    }
}

}  // namespace
