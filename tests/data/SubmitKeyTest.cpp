/*
 * Checks MD5 digests and the keys made by SubmitKey::Make against fixed expected strings. The
 * digest tests cover short known texts and then the lengths at which the padding changes shape.
 * The key tests pass the same offset throughout, and also check that a refused request leaves the
 * caller's string alone.
 */
#include <gtest/gtest.h>

#include "MD5.h"
#include "SubmitKey.h"

namespace {

TEST(MD5, MatchesTheRfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        std::string d;
        MD5::md5(c.text, d);
        EXPECT_EQ(d, c.digest) << '"' << c.text << '"';
    }
}

TEST(MD5, PaddingBoundariesAt55To64Bytes) {
    // Lengths around the one-block / two-block padding boundary.
    const char* expected[] = {
        "ef1772b6dff9a122358552954ad0df65",  // 55 'a'
        "3b0c8ac703f828b04c6c197006d17218",  // 56
        "652b906d60af96844ebd21b674f35e93",  // 57
        "014842d480b571495a4a0363793f7367",  // 64
    };
    // Padding adds a marker byte and an 8-byte length: 55 + 1 + 8 = 64 just fills one block, while
    // 56 bytes spill into a second. A 64-byte text fills its own block, so its padding takes a
    // whole further one.
    int lengths[] = {55, 56, 57, 64};
    for (int i = 0; i < 4; ++i) {
        std::string d;
        MD5::md5(std::string(lengths[i], 'a'), d);
        EXPECT_EQ(d, expected[i]) << lengths[i];
    }
}

}  // namespace

namespace {

TEST(SubmitKey, MatchesVectorsComputedIndependently) {
    // Expected keys computed with Python's hashlib for offset 7310.
    struct Case {
        int format, result;
        const char *uuid, *password, *key;
    } cases[] = {
        {0, 50, "0123456789", "pw", "349ca2cfe72de94e22ab02a065f5400f"},
        {0, 0, "abcd", "secret", "d5a55c1c71dd42f58814cbe383ade67"},   // short uuid: one char
        {2, 7, "xyz", "p", "9f3895f6d1c5787402bc5b59751ad2"},          // no uuid chars, x1000
        {0, 2147483647, "uuid-1", "p", "d-3fe0572f4a67930c21e8f7dc84514a"},  // 32-bit wrap
    };
    for (const Case& c : cases) {
        std::string key;
        // A refusal ends the test here, since there would be no key worth comparing.
        ASSERT_TRUE(SubmitKey::Make(c.format, c.result, c.uuid, c.password, key, 7310));
        EXPECT_EQ(key, c.key) << c.uuid << ' ' << c.result;
    }
}

TEST(SubmitKey, RefusesUnknownFormatsAndEmptyUuid) {
    // The recognisable starting value shows whether a refused call wrote to the output. Each call
    // has one bad argument: format 3, then an empty uuid.
    std::string key = "untouched";
    EXPECT_FALSE(SubmitKey::Make(3, 1, "0123456789", "pw", key, 7310));
    EXPECT_FALSE(SubmitKey::Make(0, 1, "", "pw", key, 7310));
    EXPECT_EQ(key, "untouched");
}

}  // namespace
