// Registration and sign-in over HTTP against the real service.

#include <string>
#include <vector>

#include "NameCases.h"
#include "RankingServerTest.h"

namespace {

// The text with the case of its first letter changed (a password holds at least one letter).
std::string ToggleCase(std::string text) {
    for (char& c : text) {
        // c refers into text, so the assignment changes text before the comma expression returns
        // it. Upper and lower case lie 32 apart in ASCII: "7hQ" becomes "7HQ", and the later
        // letters stay as they are.
        if (c >= 'a' && c <= 'z') return c = static_cast<char>(c - 32), text;
        if (c >= 'A' && c <= 'Z') return c = static_cast<char>(c + 32), text;
    }
    // Without a letter the text still has to differ from the password, so it grows by one
    // character.
    return text + "x";
}

using RankingAccountTest = RankingServerTest;

TEST_F(RankingAccountTest, RegistrationIssuesAPasswordThatSignsIn) {
    RankingCalls calls = Calls();
    std::string password;
    ASSERT_TRUE(calls.Register("a1b2c3d4-0000", "Hana", password));
    EXPECT_EQ(password.size(), 20u);
    // npos means that no character lies outside the 62 letters and digits, so the password needs
    // no escaping in a form or in XML.
    EXPECT_EQ(password.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);

    HttpProbe::_tReply login = calls.Post(RankingCalls::kLogin, {{"uuid", "a1b2c3d4-0000"}, {"password", password}});
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(RankingCalls::Child(login.body, "name"), "Hana");

    // Neither the issued password nor the one sent back is ever logged.
    EXPECT_EQ(m_server.Log().find(password), std::string::npos);
}

TEST_F(RankingAccountTest, RegisteringAKnownUuidAgainIsRefusedAndTakesNothingFromItsOwner) {
    RankingCalls calls = Calls();
    std::string first;
    ASSERT_TRUE(calls.Register("uuid-again", "Old", first));
    // Gives the account a result before the second registration, so that the checks below can tell
    // whether that registration touched it.
    ASSERT_EQ(calls.Submit("uuid-again", first, 0, 17).status, 200);
    // Whoever learns the uuid gets no password for it, with any name.
    for (const char* name : {"New", "Old"}) {
        // Sent with Post rather than Register, because Register hands back only success and the
        // password, while the status and the body matter here.
        HttpProbe::_tReply again = calls.Post(RankingCalls::kRegister, {{"uuid", "uuid-again"}, {"name", name}});
        EXPECT_EQ(again.status, 409) << name;
        EXPECT_EQ(again.body, "this uuid already has an account; register a new uuid\n");
        // Register reads the issued password from "power". The plain text checked above is no XML,
        // so Child finds nothing in it.
        EXPECT_EQ(RankingCalls::Child(again.body, "power"), "");
    }
    // The owner's password, name and result are as they were.
    HttpProbe::_tReply login = calls.Post(RankingCalls::kLogin, {{"uuid", "uuid-again"}, {"password", first}});
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(RankingCalls::Child(login.body, "name"), "Old");
    // Asks for mode 0, the mode the 17 was submitted in, and signs in with the first password.
    HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, "uuid-again", first, 0);
    EXPECT_EQ(own.status, 200);
    EXPECT_EQ(RankingCalls::Child(own.body, "score"), "17");
    // A fresh uuid registers as usual.
    std::string fresh;
    // The name "Old" is already taken by the first account, so this also shows that the refusal
    // goes by uuid and not by name.
    EXPECT_TRUE(calls.Register("uuid-fresh", "Old", fresh));
}

// A player signed in a moment ago has their password kept opened for a while:
// that must never let a wrong password, or the same password on another uuid, in.
TEST_F(RankingAccountTest, AnAccountJustSignedInStillRefusesWrongPasswords) {
    RankingCalls calls = Calls();
    std::string mine, other;
    ASSERT_TRUE(calls.Register("kept-one", "One", mine));
    ASSERT_TRUE(calls.Register("kept-two", "Two", other));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(calls.Post(RankingCalls::kLogin, {{"uuid", "kept-one"}, {"password", mine}}).status, 200);
        EXPECT_EQ(calls.Post(RankingCalls::kLogin, {{"uuid", "kept-one"}, {"password", mine + "x"}}).status, 401);
        EXPECT_EQ(calls.Post(RankingCalls::kLogin, {{"uuid", "kept-one"}, {"password", ToggleCase(mine)}}).status,
                  401);
        EXPECT_EQ(calls.Post(RankingCalls::kLogin, {{"uuid", "kept-two"}, {"password", mine}}).status, 401);
        EXPECT_EQ(calls.Submit("kept-one", other, 0, 3).status, 401);
    }
    EXPECT_EQ(calls.Submit("kept-one", mine, 0, 3).status, 200);
}

TEST_F(RankingAccountTest, SignInRefusals) {
    RankingCalls calls = Calls();
    // Two accounts are needed so that one case can send a password that is valid, but for somebody
    // else.
    std::string mine, other;
    ASSERT_TRUE(calls.Register("player-one", "One", mine));
    ASSERT_TRUE(calls.Register("player-two", "Two", other));
    struct Case {
        const char* what;
        RankingCalls::Fields fields;
        int status;
    };
    // 401 is for credentials that are absent or do not match, 400 for values that are malformed.
    // An issued password has 20 characters, so adding "x" or a space gives 21 either way: the
    // first is merely wrong, the second holds a character that is not allowed. The 65-character
    // values are refused for their length before any match counts.
    const std::vector<Case> cases = {
        {"unknown uuid", {{"uuid", "player-nobody"}, {"password", mine}}, 401},
        {"wrong password", {{"uuid", "player-one"}, {"password", mine + "x"}}, 401},
        {"another player's password", {{"uuid", "player-one"}, {"password", other}}, 401},
        {"password differing in case", {{"uuid", "player-one"}, {"password", ToggleCase(mine)}}, 401},
        {"no password", {{"uuid", "player-one"}}, 401},
        {"empty password", {{"uuid", "player-one"}, {"password", ""}}, 401},
        {"no uuid", {{"password", mine}}, 401},
        {"over-long uuid", {{"uuid", std::string(65, 'u')}, {"password", mine}}, 400},
        {"over-long password", {{"uuid", "player-one"}, {"password", std::string(65, 'p')}}, 400},
        {"space in password", {{"uuid", "player-one"}, {"password", mine + " "}}, 400},
    };
    for (const Case& c : cases) {
        // EXPECT lets the remaining cases run after a mismatch, and the label tells which one
        // failed.
        EXPECT_EQ(calls.Post(RankingCalls::kLogin, c.fields).status, c.status) << c.what;
    }
}

TEST_F(RankingAccountTest, NamesArriveAsTypedUpToEightCharacters) {
    RankingCalls calls = Calls();
    // The limit counts characters, not bytes: the eight kana take 3 bytes each, 24 in all, and the
    // tree with its word is 6 characters in 9 bytes. "a&uuid=x" and "<b>&amp;" are exactly 8
    // characters long.
    const std::vector<std::string> names = {
        "Q",
        "12345678",
        "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a\xe3\x81\x8b\xe3\x81\x8d\xe3\x81\x8f",  // 8 kana
        "a&uuid=x",     // would inject a field if the body were not decoded as a form
        "<b>&amp;",     // markup stays text in the answer
        "\"it's\"",
        "50% + 1",
        "\xf0\x9f\x8c\xb2 tree",  // a 4-byte character counts as one
        " A ",          // spaces around a visible character stay
    };
    int n = 0;
    for (const std::string& name : names) {
        // A uuid can be registered once only, so each name gets its own, from name-test-0 upwards.
        std::string uuid = "name-test-" + std::to_string(n++);
        std::string password;
        ASSERT_TRUE(calls.Register(uuid, name, password)) << name;
        HttpProbe::_tReply login = calls.Post(RankingCalls::kLogin, {{"uuid", uuid}, {"password", password}});
        // Child undoes the XML escaping and keeps outer spaces, so the comparison is with the name
        // exactly as it was sent.
        EXPECT_EQ(RankingCalls::Child(login.body, "name"), name);
        // Puts a result into mode 1, the mode asked for below, so that the player has an entry to
        // be listed with.
        ASSERT_EQ(calls.Submit(uuid, password, 1, 3).status, 200);
        std::vector<RankingCalls::_tItem> items;
        ASSERT_TRUE(RankingCalls::Items(calls.Board(RankingCalls::kAround, uuid, password, 1).body, items));
        bool found = false;
        // All these players share one board with the same score of 3. An entry without a "me"
        // child keeps me at -1, so only an entry marked with it can match, and it must bear this
        // name.
        for (const auto& item : items) found = found || (item.me >= 0 && item.name == name);
        EXPECT_TRUE(found) << name;
    }
}

// The shared table of names: those the rule takes are registered and come back
// as sent, in the sign-in and in the lists; the others (nothing visible in them,
// too long, damaged) are refused and make no account.
TEST_F(RankingAccountTest, TheSharedTableOfNames) {
    RankingCalls calls = Calls();
    int n = 0;
    for (const _tNameCase& c : NameCases()) {
        const std::string uuid = "table-name-" + std::to_string(n++);
        HttpProbe::_tReply reply = calls.Post(RankingCalls::kRegister, {{"uuid", uuid}, {"name", c.name}});
        if (c.verdict != NameRules::kOk) {
            EXPECT_EQ(reply.status, 400) << c.what;
            EXPECT_EQ(calls.Post(RankingCalls::kLogin, {{"uuid", uuid}, {"password", "x"}}).status, 401) << c.what;
            continue;
        }
        ASSERT_EQ(reply.status, 200) << c.what;
        const std::string password = RankingCalls::Child(reply.body, "power");
        HttpProbe::_tReply login = calls.Post(RankingCalls::kLogin, {{"uuid", uuid}, {"password", password}});
        EXPECT_EQ(RankingCalls::Child(login.body, "name"), c.name) << c.what;
        ASSERT_EQ(calls.Submit(uuid, password, 2, 5).status, 200) << c.what;
        std::vector<RankingCalls::_tItem> items;
        ASSERT_TRUE(RankingCalls::Items(calls.Board(RankingCalls::kAround, uuid, password, 2).body, items));
        bool found = false;
        for (const auto& item : items) found = found || (item.me >= 0 && item.name == c.name);
        EXPECT_TRUE(found) << c.what;
    }
}

TEST_F(RankingAccountTest, RegistrationRefusesBadNamesAndUuids) {
    RankingCalls calls = Calls();
    struct Case {
        const char* what;
        // Strings rather than pointers, because some values are built at run time and a pointer
        // into such a temporary would dangle once the list is made.
        std::string uuid;
        std::string name;
    };
    // Each row breaks one rule and keeps the other field valid, so the refusal can be put down to
    // that rule. The byte cases are not valid UTF-8: 0xff never occurs in it, c0 af spells "/" in
    // two bytes where one is due, ed a0 80 is the surrogate U+D800, and e3 81 lacks its third
    // byte. c2 85 is well formed but encodes the control character U+0085.
    const std::vector<Case> cases = {
        {"nine characters", "bad-name", "123456789"},
        {"nine kana", "bad-name", std::string("\xe3\x81\x82") + "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82"
                                  "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82"},
        {"empty name", "bad-name", ""},
        {"one space", "bad-name", " "},
        {"spaces only", "bad-name", "        "},
        {"ideographic spaces only", "bad-name", "\xe3\x80\x80\xe3\x80\x80"},
        {"no-break and thin spaces", "bad-name", "\xc2\xa0\xe2\x80\x89 "},
        {"control character", "bad-name", "ab\x01"},
        {"line break", "bad-name", "a\nb"},
        {"C1 control", "bad-name", "a\xc2\x85"},
        {"invalid byte", "bad-name", "a\xff"},
        {"over-long encoding", "bad-name", "\xc0\xaf"},
        {"surrogate", "bad-name", "\xed\xa0\x80"},
        {"cut sequence", "bad-name", "ab\xe3\x81"},
        {"empty uuid", "", "Name"},
        {"uuid with a space", "bad uuid", "Name"},
        {"over-long uuid", std::string(65, 'u'), "Name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calls.Post(RankingCalls::kRegister, {{"uuid", c.uuid}, {"name", c.name}}).status, 400) << c.what;
    }
    // Here the field is left out altogether, unlike the row above that sends it empty.
    EXPECT_EQ(calls.Post(RankingCalls::kRegister, {{"uuid", "bad-name"}}).status, 400) << "no name";
    // None of them created the account.
    EXPECT_EQ(calls.Post(RankingCalls::kLogin, {{"uuid", "bad-name"}, {"password", "x"}}).status, 401);
}

}  // namespace
