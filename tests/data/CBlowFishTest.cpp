/*
 * Checks the cipher against known ciphertexts, then its padding, its use in place and its
 * re-keying. Hex text becomes bytes through FromHex, and big-endian vectors also pass through
 * ReverseHalves. Every test that enciphers calls Initialize first, while GetOutputLength is used
 * without a key. The save-key tests take their key from FileInterfaceEngine, so a change to either
 * the key or the cipher that would make existing save files unreadable fails here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CBlowFish.h"
#include "FileInterfaceEngine.h"

namespace {

std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    // Two digits make one byte, so "4EF9" gives 4E and F9. An odd digit at the end is dropped, and
    // stoul throws when a pair does not start with a hex digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The cipher reads each half least significant byte first; published vectors are
// big-endian, so both the plaintext and the expected ciphertext are byte-reversed
// inside each 4-byte half.
std::vector<unsigned char> ReverseHalves(std::vector<unsigned char> block) {
    // 4E F9 97 45 becomes 45 97 F9 4E. Doing it twice restores the block, so the same function
    // serves for input and expected output.
    for (size_t at = 0; at + 4 <= block.size(); at += 4) {
        std::swap(block[at], block[at + 3]);
        std::swap(block[at + 1], block[at + 2]);
    }
    return block;
}

TEST(CBlowFish, MatchesPublishedVectorsThroughTheHalfByteReversal) {
    struct Case {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        // A 24-byte key: the schedule cycles over key bytes longer than one word pair.
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> key = FromHex(c.key);
        CBlowFish fish;
        fish.Initialize(key.data(), static_cast<int>(key.size()));
        std::vector<unsigned char> block = ReverseHalves(FromHex(c.plain));
        std::vector<unsigned char> expected = ReverseHalves(FromHex(c.cipher));
        // Input and output are the same buffer, and the return value is the padded length, here
        // one block.
        EXPECT_EQ(fish.Encode(block.data(), block.data(), 8), 8u);
        EXPECT_EQ(block, expected) << c.key;
        // Decoding starts from the ciphertext just checked and must bring back the plaintext in
        // the same buffer.
        fish.Decode(block.data(), block.data(), 8);
        EXPECT_EQ(block, ReverseHalves(FromHex(c.plain))) << c.key;
    }
}

// The halves are passed as numbers, so no byte reversal is needed: the result is the vector
// 61F9C380 2281B096 from the table above, read as two words.
TEST(CBlowFish, BlockOperationsWorkOnTheHalvesAsNumbers) {
    std::vector<unsigned char> key = FromHex("0123456789ABCDEF");
    CBlowFish fish;
    fish.Initialize(key.data(), 8);
    unsigned int l = 0x11111111u, r = 0x11111111u;
    fish.Blowfish_encipher(&l, &r);
    EXPECT_EQ(l, 0x61F9C380u);
    EXPECT_EQ(r, 0x2281B096u);
    fish.Blowfish_decipher(&l, &r);
    EXPECT_EQ(l, 0x11111111u);
    EXPECT_EQ(r, 0x11111111u);
}

// Reference blocks computed with OpenSSL's Blowfish (BF_set_key over the 66 key
// bytes, BF_ecb_encrypt), halves byte-reversed: this pins the files of earlier
// releases to the default save key.
TEST(CBlowFish, SaveKeyScheduleTakesSixtySixBytes) {
    const std::string key = FileInterfaceEngine::Key();
    // Stops the test early if the key itself has changed, so that a mismatch below points to the
    // cipher.
    ASSERT_EQ(key, "qwplmkz3r7tbv2nhx8cgu5dyej9swa4o1fklr6pzm0tbqh7xn2cwv5gjd8ysu3ea9");
    struct Case {
        const char *plain, *cipher;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "2c7007286e4dd472826769e15eaac15d"},
        {"6162636465666768", "b06f3430c590d229"},
        {"9c01000000000000", "bd5da90ed5908516"},
    };
    for (const Case& c : cases) {
        CBlowFish fish;
        // The key has 65 characters, and the terminating zero is the 66th byte. Passing key.size()
        // would give another schedule and different ciphertexts.
        fish.Initialize(reinterpret_cast<const unsigned char*>(key.c_str()), 66);
        std::vector<unsigned char> data = FromHex(c.plain);
        fish.Encode(data.data(), data.data(), static_cast<unsigned int>(data.size()));
        EXPECT_EQ(data, FromHex(c.cipher)) << c.plain;
    }
}

// A whole number of blocks stays as it is, so 8 gives 8 and 0 gives 0, while 9 already needs a
// second block.
TEST(CBlowFish, OutputLengthRoundsUpToWholeBlocks) {
    struct Case {
        unsigned int n, padded;
    } cases[] = {{0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}, {4095, 4096}};
    CBlowFish fish;
    for (const Case& c : cases) EXPECT_EQ(fish.GetOutputLength(c.n), c.padded) << c.n;
}

TEST(CBlowFish, EncodeZeroPadsTheLastBlockAndDecodeRestoresIt) {
    const std::string key = FileInterfaceEngine::Key();
    for (unsigned int n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 33u}) {
        std::vector<unsigned char> plain(n);
        // Counts up from 0xA0, so no plaintext byte is zero and padding cannot be mistaken for
        // data.
        for (unsigned int i = 0; i < n; ++i) plain[i] = static_cast<unsigned char>(0xA0 + i);
        CBlowFish fish;
        fish.Initialize(reinterpret_cast<const unsigned char*>(key.c_str()), 66);
        unsigned int padded = fish.GetOutputLength(n);
        // Separate buffers; the output's padding starts as garbage.
        std::vector<unsigned char> out(padded, 0xEE);
        EXPECT_EQ(fish.Encode(plain.data(), out.data(), n), padded);
        std::vector<unsigned char> back(padded, 0xEE);
        fish.Decode(out.data(), back.data(), padded);
        // For 9 bytes the decoded buffer has 16, the last 7 of them zero; cutting it back to the
        // real length is left to the caller.
        std::vector<unsigned char> expected = plain;
        expected.resize(padded, 0);
        EXPECT_EQ(back, expected) << n;
        // In place gives the same ciphertext.
        std::vector<unsigned char> inPlace = plain;
        // The buffer must have room for the padded length. Its tail holds 0xEE, so the last block
        // matches only if Encode overwrites the tail with zeros before enciphering.
        inPlace.resize(padded, 0xEE);
        fish.Encode(inPlace.data(), inPlace.data(), n);
        EXPECT_EQ(inPlace, out) << n;
    }
}

// Keying mixes the key into the cipher's tables, so a second Initialize that built on the first
// would give a different result. The expected words are those of a cipher keyed once.
TEST(CBlowFish, InitializeStartsAgainFromTheInitialTables) {
    std::vector<unsigned char> key = FromHex("0123456789ABCDEF");
    std::vector<unsigned char> other = FromHex("FEDCBA9876543210");
    CBlowFish fish;
    fish.Initialize(other.data(), 8);
    fish.Initialize(key.data(), 8);
    unsigned int l = 0x11111111u, r = 0x11111111u;
    fish.Blowfish_encipher(&l, &r);
    EXPECT_EQ(l, 0x61F9C380u);
    EXPECT_EQ(r, 0x2281B096u);
}

}  // namespace
