// Verified scores on the client's side, without a service: the seed ticket's stored
// form, how the seed and proof answers are read, the record's base64url form.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PlayTicket.h"
#include "PlayVerifyClient.h"

namespace {

// Has the shape of a valid seal, 64 lower-case hex digits, so that in the answers below only the
// field under test can cause a refusal.
const std::string kSeal(64, 'a');

// The id and the seed are the largest values of their signed 64-bit and unsigned 32-bit types, so
// a stored form that narrowed either would not compare equal. Mode 3 with start 90 is a valid
// slot, and the seal ends in a lower-case f, which the upper-case change below relies on.
PlayTicket SomeTicket() {
    PlayTicket t;
    t.id = 9223372036854775807ll;
    t.seed = 4294967295u;
    t.issued = 1767225600123ll;
    t.expires = 1767232800123ll;
    t.seal = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    t.mode = 3;
    t.start = 90;
    t.usableUntil = 1767232000ll;
    return t;
}

TEST(PlayTicketStoredForm, ComesBackWholeAndRefusesAnythingCutOrChanged) {
    const PlayTicket ticket = SomeTicket();
    std::vector<uint8_t> bytes;
    PlayTicket::Encode(ticket, bytes);
    PlayTicket read;
    ASSERT_TRUE(PlayTicket::Decode(bytes.data(), bytes.size(), read));
    EXPECT_EQ(read, ticket);

    // Tries each shorter length from 0 up to one byte less than the whole, so a cut inside any
    // field must be noticed.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        PlayTicket untouched = SomeTicket();
        EXPECT_FALSE(PlayTicket::Decode(bytes.data(), cut, untouched)) << cut;
        EXPECT_EQ(untouched, ticket) << "a refused form leaves the ticket as it was";
    }
    // One byte too many is refused as well: the length has to match exactly, not merely suffice.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(PlayTicket::Decode(longer.data(), longer.size(), read));

    // The offsets follow the stored layout: version at byte 0, mode at 1, start at 2, the id in
    // the eight bytes from 3, and the seal's last digit at the very end. A change to that layout
    // has to be carried over here, or the rows would alter other fields than they name.
    struct Change {
        const char* what;
        size_t at;
        uint8_t value;
    } changes[] = {
        {"version", 0, 2},
        {"mode", 1, 4},
        {"Lv99 start off the checkpoints", 2, 15},
        {"id 0 (low byte)", 3, 0},
        {"a seal digit in upper case", bytes.size() - 1, 'F'},
    };
    for (const Change& c : changes) {
        std::vector<uint8_t> changed = bytes;
        changed[c.at] = c.value;
        // Clearing only the low byte of this id would leave a large positive number, which is
        // still valid, so all eight bytes are set to 0.
        if (c.at == 3) std::fill(changed.begin() + 3, changed.begin() + 11, 0);
        EXPECT_FALSE(PlayTicket::Decode(changed.data(), changed.size(), read)) << c.what;
    }
}

// A start other than 0 is accepted for mode 3 alone: 10 and 90 pass, while 5 lies between
// checkpoints and 100 is past the last. Modes -1 and 4 sit just outside the range 0 to 3.
TEST(PlayTicketSlots, AreTheRankedModesWithTheLv99Checkpoints) {
    struct Case {
        int mode, start;
        bool valid;
    } cases[] = {{0, 0, true},   {1, 0, true},   {2, 0, true},   {3, 0, true},
                 {3, 10, true},  {3, 90, true},  {3, 5, false},  {3, 100, false},
                 {0, 10, false}, {13, 0, false}, {-1, 0, false}, {4, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayTicket::ValidSlot(c.mode, c.start), c.valid) << c.mode << "/" << c.start;
}

TEST(PlaySeedAnswer, TakesAWholeSealedSeedAndRefusesEveryOtherAnswer) {
    // Takes every field as text, so that values no integer type could hold, or that are not
    // numbers at all, can be put into the answer.
    auto answer = [](const std::string& id, const std::string& value, const std::string& issued,
                     const std::string& expires, const std::string& seal) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<seed><id>" + id + "</id><value>" + value +
               "</value><issued>" + issued + "</issued><expires>" + expires + "</expires><seal>" + seal +
               "</seal></seed>";
    };
    // Local time in seconds, whereas the answer's times are in milliseconds. It is deliberately
    // far from the issued time: only the difference between issued and expires counts, so the two
    // clocks need not agree.
    const int64_t now = 1000000;
    PlayTicket ticket;
    ASSERT_TRUE(PlayVerifyClient::ParseSeed(
        answer("42", "4294967295", "1767225600000", "1767232800000", kSeal), 3, 30, now, ticket));
    EXPECT_EQ(ticket.id, 42);
    EXPECT_EQ(ticket.seed, 4294967295u);
    EXPECT_EQ(ticket.issued, 1767225600000);
    EXPECT_EQ(ticket.expires, 1767232800000);
    EXPECT_EQ(ticket.seal, kSeal);
    EXPECT_EQ(ticket.mode, 3);
    EXPECT_EQ(ticket.start, 30);
    // Two hours to live by the service: usable here for that less ten minutes kept for the game.
    EXPECT_EQ(ticket.usableUntil, now + 7200 - 600);
    // The limit itself is excluded. 7200000 ms are 7200 s, less 600 gives 6600, so the ticket
    // works at now + 6599 and no longer at now + 6600.
    EXPECT_TRUE(ticket.IsUsable(now + 6599));
    EXPECT_FALSE(ticket.IsUsable(now + 6600));

    // A short lifetime keeps half of it for the game.
    ASSERT_TRUE(PlayVerifyClient::ParseSeed(answer("1", "7", "1000", "61000", kSeal), 0, 0, now, ticket));
    // 61000 - 1000 is 60 s. Taking ten minutes off would put the limit before now, so half the
    // lifetime, 30 s, is left instead.
    EXPECT_EQ(ticket.usableUntil, now + 30);

    struct Case {
        const char* what;
        std::string body;
        // The default slot 0/0 is valid, so a refusal must come from the body. Only the last row
        // reverses this, pairing a well-formed body with mode 13.
        int mode = 0, start = 0;
    } refused[] = {
        {"empty", ""},
        {"not XML", "seed 42"},
        {"another root", "<proof><id>1</id></proof>"},
        {"id 0", answer("0", "7", "1000", "61000", kSeal)},
        {"id above 2^63-1", answer("9223372036854775808", "7", "1000", "61000", kSeal)},
        {"negative id", answer("-4", "7", "1000", "61000", kSeal)},
        {"value above 32 bits", answer("1", "4294967296", "1000", "61000", kSeal)},
        {"value with a blank", answer("1", " 7", "1000", "61000", kSeal)},
        {"value missing", answer("1", "", "1000", "61000", kSeal)},
        {"expires before issued", answer("1", "7", "61000", "1000", kSeal)},
        {"seal too short", answer("1", "7", "1000", "61000", std::string(63, 'a'))},
        {"seal in upper case", answer("1", "7", "1000", "61000", std::string(64, 'A'))},
        {"seal not hex", answer("1", "7", "1000", "61000", std::string(64, 'g'))},
        {"a slot that is no ranked mode's", answer("1", "7", "1000", "61000", kSeal), 13, 0},
    };
    for (const Case& c : refused) {
        // Starts from a filled ticket, so a parser that wrote some fields before finding the bad
        // one would be caught by the comparison.
        PlayTicket untouched = SomeTicket();
        EXPECT_FALSE(PlayVerifyClient::ParseSeed(c.body, c.mode, c.start, now, untouched)) << c.what;
        EXPECT_EQ(untouched, SomeTicket()) << c.what;
    }
}

// Status 200 is not enough for kVerified; the body must say verified 1. A 422 takes its reason
// from the XML, or a fixed text when the body is empty. A 401 passes on the plain body without its
// line end, while a 400 replaces the body with a fixed text.
TEST(PlayProofAnswer, NamesTheOutcomeTheClientActsOn) {
    using Outcome = PlayVerifyClient::ProofOutcome;
    struct Case {
        long status;
        std::string body;
        Outcome outcome;
        std::string reason;
    } cases[] = {
        {200, "<proof><verified>1</verified><score>50</score></proof>", Outcome::kVerified, ""},
        {200, "<proof><verified>0</verified></proof>", Outcome::kFailed, ""},
        {200, "not xml", Outcome::kFailed, ""},
        {422, "<proof><verified>0</verified><reason>reused seed</reason></proof>", Outcome::kRefused,
         "reused seed"},
        {422, "<proof><verified>0</verified><reason>replay reached 12</reason></proof>", Outcome::kRefused,
         "replay reached 12"},
        {422, "", Outcome::kRefused, "no reason given"},
        {401, "unknown account\n", Outcome::kRefused, "unknown account"},
        {400, "bad mode\n", Outcome::kRefused, "malformed request"},
        {503, "busy\n", Outcome::kBusy, ""},
        {404, "no such path\n", Outcome::kAbsent, ""},
        {500, "", Outcome::kFailed, ""},
    };
    for (const Case& c : cases) {
        PlayVerifyClient::_tProofAnswer answer;
        PlayVerifyClient::ParseProof(c.status, c.body, answer);
        EXPECT_EQ(answer.outcome, c.outcome) << c.status << " " << c.body;
        EXPECT_EQ(answer.reason, c.reason) << c.status << " " << c.body;
        // The raw status is kept next to the outcome, since 200 and 500 can both end as kFailed.
        EXPECT_EQ(answer.status, c.status);
    }
}

// One byte becomes two characters, two become three and three become four, with no "=" added. The
// last row covers the two characters that differ from plain base64: fb ff bf splits into the
// six-bit values 62, 63, 62, 63, giving "-_-_".
TEST(PlayRecordBase64Url, IsTheUrlAlphabetWithoutPadding) {
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "-_-_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            PlayVerifyClient::Base64Url(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()),
            c.text);
    }
}

}  // namespace
