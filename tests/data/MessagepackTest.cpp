/*
 * Pins the save format byte by byte, first for MessagepackWriter alone and then for whole records
 * through MessagepackUtil and the file store. Writer tests compare its output with hand-written
 * bytes at the limits of each form. Record tests save through the store, decipher the file and
 * compare it, then feed raw bytes to Unpack to fix what the reader accepts. The reader is
 * deliberately wider than the writer: it takes longer integer forms, float64 and str8, but never
 * converts between kinds. A malformed buffer changes nothing, while a wrongly typed element leaves
 * the fields before it filled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "DataKestrin.h"
#include "DataPlayer.h"
#include "DataRanking.h"
#include "DataSystem.h"
#include "FileInterfaceEngine.h"
#include "MessagepackUtil.h"
#include "MessagepackWriter.h"
#include "TempSaveDir.h"

namespace {

// Lies between 65536 and 2^32 - 1, hence the five-byte 0xce form. Tests that compare whole records
// set it explicitly, so that the expected bytes do not depend on the record's own default time.
constexpr int64_t kTime = 1700000000;  // 0xce 0x65 0x53 0xf1 0x00

// The writer yields char, which may be signed; converting each element to uint8_t lets 0xcc
// compare as 204 and not as -52.
Bytes Packed(const std::vector<char>& chars) {
    return Bytes(chars.begin(), chars.end());
}

// Lets an expected file be written as a row of headers, texts and repeated bytes; an inner brace
// list becomes a Bytes of its own.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Also stands for n array elements when each takes one byte: twenty zero scores are twenty 0x00,
// twenty empty texts twenty 0xa0. The parentheses matter, since braces would ask for a list of two
// elements.
Bytes Repeat(size_t n, uint8_t byte) {
    return Bytes(n, byte);
}

// The characters alone; the caller puts the length header in front.
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Saves the record through the real store and returns the file's bytes before
// enciphering (the deciphered payload without its padding).
template <class T>
Bytes SavedPayload(TempSaveDir& dir, const T& record) {
    // The same name each time, so a later save replaces the earlier one and a single directory
    // serves several records.
    const std::string path = dir.Writable("Record");
    EXPECT_TRUE(MessagepackUtil<T>().Save(record, path.c_str()));
    // Reads through a separate store object, so the bytes can only have come from the file.
    FileInterfaceEngine store;
    unsigned long size = 0;
    char* buffer = store.Load(path.c_str(), size);
    EXPECT_NE(buffer, nullptr);
    // The EXPECT above does not end the function, and a fatal ASSERT cannot be used in one that
    // returns a value, so the null case must leave here before the buffer is read.
    if (buffer == nullptr) return {};
    Bytes payload(buffer, buffer + size);
    // Load hands over an array that the caller must release; the bytes were copied just above.
    delete[] buffer;
    return payload;
}

// Goes straight to the decoder, without file or cipher, so malformed bytes can be tested exactly
// as written. The record keeps whatever was set before the call, which lets tests see which fields
// were touched.
template <class T>
bool Unpack(const Bytes& bytes, T& record) {
    return MessagepackUtil<T>().Unpack(bytes.data(), bytes.size(), record);
}

// A player record padded to twenty scores and twenty empty keys, the lengths a fresh record has in
// the upgrade tests. A plain DataPlayer has empty lists.
DataPlayer FreshPlayer() {
    DataPlayer p;
    p.m_rankingTime = kTime;
    p.m_score.assign(20, 0);
    p.m_submitKey.assign(20, "");
    return p;
}

// The cases stand on both sides of each limit, where a wrong comparison would show. Non-negative
// values take the unsigned forms, so 128 is 0xcc 0x80 and not an int16. Negative values take the
// signed ones: -32 still fits one byte, -33 needs 0xd0, and -129 becomes 0xd1 0xff 0x7f.
TEST(MessagepackWriter, WritesTheShortestIntegerForms) {
    struct Case32 {
        int32_t value;
        Bytes bytes;
    } cases32[] = {
        {0, {0x00}},
        {127, {0x7f}},
        {128, {0xcc, 0x80}},
        {255, {0xcc, 0xff}},
        {256, {0xcd, 0x01, 0x00}},
        {65535, {0xcd, 0xff, 0xff}},
        {65536, {0xce, 0x00, 0x01, 0x00, 0x00}},
        {std::numeric_limits<int32_t>::max(), {0xce, 0x7f, 0xff, 0xff, 0xff}},
        {-1, {0xff}},
        {-32, {0xe0}},
        {-33, {0xd0, 0xdf}},
        {-128, {0xd0, 0x80}},
        {-129, {0xd1, 0xff, 0x7f}},
        {-32768, {0xd1, 0x80, 0x00}},
        {-32769, {0xd2, 0xff, 0xff, 0x7f, 0xff}},
        {std::numeric_limits<int32_t>::min(), {0xd2, 0x80, 0x00, 0x00, 0x00}},
    };
    for (const Case32& c : cases32) {
        MessagepackWriter w;
        w(c.value);
        EXPECT_EQ(Packed(w.Bytes()), c.bytes) << c.value;
    }
    // The form follows the value and not the C++ type: an int64_t 5 is one byte, 4294967295 still
    // fits 0xce, and one more needs the nine-byte 0xcf.
    struct Case64 {
        int64_t value;
        Bytes bytes;
    } cases64[] = {
        {-1, {0xff}},
        {5, {0x05}},
        {4294967295LL, {0xce, 0xff, 0xff, 0xff, 0xff}},
        {4294967296LL, {0xcf, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {std::numeric_limits<int64_t>::max(), {0xcf, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        {-2147483648LL, {0xd2, 0x80, 0x00, 0x00, 0x00}},
        {-2147483649LL, {0xd3, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff}},
        {std::numeric_limits<int64_t>::min(), {0xd3, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case64& c : cases64) {
        MessagepackWriter w;
        w(c.value);
        EXPECT_EQ(Packed(w.Bytes()), c.bytes) << c.value;
    }
}

// 1.0f must not shrink to the integer 0x01, because the reader refuses an integer in a float
// field. The four bytes are the IEEE 754 single in big-endian order, so 1.0f is 0x3f800000.
TEST(MessagepackWriter, WritesFloatsAsFloat32EvenWhenIntegral) {
    struct Case {
        float value;
        Bytes bytes;
    } cases[] = {
        {1.0f, {0xca, 0x3f, 0x80, 0x00, 0x00}},
        {0.0f, {0xca, 0x00, 0x00, 0x00, 0x00}},
        {0.1f, {0xca, 0x3d, 0xcc, 0xcc, 0xcd}},
        {-2.0f, {0xca, 0xc0, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        MessagepackWriter w;
        w(c.value);
        EXPECT_EQ(Packed(w.Bytes()), c.bytes) << c.value;
    }
}

// Lengths 31 and 32 are the step for texts, 15 and 16 for arrays. A text of 32 bytes goes directly
// to the raw16 header 0xda 0x00 0x20, skipping the one-byte length form.
TEST(MessagepackWriter, WritesStringsAndArraysInTheRawForms) {
    struct Case {
        size_t length;
        Bytes header;
    } strings[] = {
        {0, {0xa0}},
        {31, {0xbf}},
        {32, {0xda, 0x00, 0x20}},  // never str8 (0xd9)
        {36, {0xda, 0x00, 0x24}},
        {255, {0xda, 0x00, 0xff}},
        {65535, {0xda, 0xff, 0xff}},
        {65536, {0xdb, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : strings) {
        MessagepackWriter w;
        w(std::string(c.length, 'k'));
        EXPECT_EQ(Packed(w.Bytes()), Concat({c.header, Repeat(c.length, 'k')})) << c.length;
    }
    Case arrays[] = {
        {0, {0x90}},
        {15, {0x9f}},
        {16, {0xdc, 0x00, 0x10}},
        {65536, {0xdd, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : arrays) {
        MessagepackWriter w;
        // Each element is the value 1, a single byte, so the body is as many 0x01 bytes as the
        // array has elements.
        w(std::vector<int32_t>(c.length, 1));
        EXPECT_EQ(Packed(w.Bytes()), Concat({c.header, Repeat(c.length, 0x01)})) << c.length;
    }
}

TEST(MessagepackUtil, DefaultRecordsHaveTheirKnownFileBytes) {
    TempSaveDir dir;
    const Bytes time = {0xce, 0x65, 0x53, 0xf1, 0x00};
    const Bytes one = {0xca, 0x3f, 0x80, 0x00, 0x00};

    // 0x9c opens twelve elements. The first nine have the same order as the legacy record, format
    // to volume, which is why that shorter array can be read into this type. The rest are two
    // integers and the key list. 0x14 is the list length 20, and 0xff the rank -1.
    EXPECT_EQ(SavedPayload(dir, FreshPlayer()), Concat({{0x9c, 0x01, 0xdc, 0x00, 0x14},
                                                        Repeat(20, 0x00),
                                                        {0xa0, 0xa0, 0xa0, 0x00, 0xff},
                                                        time,
                                                        one,
                                                        {0x00, 0x00, 0xdc, 0x00, 0x14},
                                                        Repeat(20, 0xa0)}));
    // Without padding both lists are 0x90, which shows that saving writes them at their actual
    // length and does not fill them up to twenty.
    DataPlayer unpadded;
    unpadded.m_rankingTime = kTime;
    EXPECT_EQ(SavedPayload(dir, unpadded),
              Concat({{0x9c, 0x01, 0x90, 0xa0, 0xa0, 0xa0, 0x00, 0xff}, time, one, {0x00, 0x00, 0x90}}));

    // Seven elements; the second, 0x01, is m_firstRun, so a new system record counts as a first
    // run.
    EXPECT_EQ(SavedPayload(dir, DataSystem()), Concat({{0x97, 0x00, 0x01}, one, one, {0x00, 0x00, 0x00}}));

    DataRanking ranking;
    ranking.m_rankingTime = kTime;
    EXPECT_EQ(SavedPayload(dir, ranking), Concat({{0x94, 0x01, 0xff}, time, {0xff}}));

    EXPECT_EQ(SavedPayload(dir, DataKestrin()), (Bytes{0x94, 0x00, 0xa0, 0xa0, 0xa0}));
}

TEST(MessagepackUtil, RecordsWithLongTextsNegativeAnd64BitValues) {
    TempSaveDir dir;
    const std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";  // 36 bytes
    ASSERT_EQ(uuid.size(), 36u);

    DataKestrin kestrin;
    // Each value here is picked for its form: -7 is the single byte 0xf9, the 31-character
    // password is the longest text with a one-byte header (0xbf), and the 36-character uuid
    // already needs three header bytes.
    kestrin.m_reserved = -7;
    kestrin.m_name = "Ann";
    kestrin.m_password = std::string(31, 'p');
    kestrin.m_uuid = uuid;
    Bytes kestrinBytes = Concat(
        {{0x94, 0xf9, 0xa3}, Text("Ann"), {0xbf}, Text(kestrin.m_password), {0xda, 0x00, 0x24}, Text(uuid)});
    EXPECT_EQ(SavedPayload(dir, kestrin), kestrinBytes);

    DataRanking ranking;
    // -33 is the first negative that no longer fits one byte. The three 64-bit fields then take
    // nine bytes each, giving 1 + 2 + 27 = 30 bytes in all.
    ranking.m_submitPending = -33;
    ranking.m_rank = std::numeric_limits<int64_t>::min();
    ranking.m_rankingTime = 4294967296LL;
    ranking.m_rankScore = std::numeric_limits<int64_t>::max();
    Bytes rankingBytes = {0x94, 0xd0, 0xdf, 0xd3, 0x80, 0,    0,    0,    0,    0,
                          0,    0,    0xcf, 0,    0,    0,    1,    0,    0,    0,
                          0,    0xcf, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(SavedPayload(dir, ranking), rankingBytes);

    DataPlayer player = FreshPlayer();
    player.m_format = 0;
    // Covers three widths in one list: 0xff, then 0xcd 0x01 0x2c for 300, then 0xce 0x00 0x01 0x11
    // 0x70 for 70000. The key list below has two entries, since each list carries its own count.
    player.m_score = {-1, 300, 70000};
    player.m_submitKey = {"k", uuid};
    player.m_uuid = uuid;
    player.m_rank = -129;
    player.m_volume = 0.5f;
    player.m_challengePoint = -32769;
    Bytes playerBytes =
        Concat({{0x9c, 0x00, 0x93, 0xff, 0xcd, 0x01, 0x2c, 0xce, 0x00, 0x01, 0x11, 0x70, 0xa0, 0xa0, 0xda,
                 0x00, 0x24},
                Text(uuid),
                {0x00, 0xd1, 0xff, 0x7f, 0xce, 0x65, 0x53, 0xf1, 0x00, 0xca, 0x3f, 0x00, 0x00,
                 0x00, 0xd2, 0xff, 0xff, 0x7f, 0xff, 0x00, 0x92, 0xa1, 'k',  0xda, 0x00, 0x24},
                Text(uuid)});
    EXPECT_EQ(SavedPayload(dir, player), playerBytes);

    // And the same bytes read back into equal records.
    DataKestrin k2;
    // Decodes the hand-written bytes, not the writer's output, so a mistake shared by writer and
    // reader cannot cancel itself out.
    ASSERT_TRUE(Unpack(kestrinBytes, k2));
    EXPECT_EQ(k2.m_reserved, -7);
    EXPECT_EQ(k2.m_password, kestrin.m_password);
    EXPECT_EQ(k2.m_uuid, uuid);
    DataRanking r2;
    ASSERT_TRUE(Unpack(rankingBytes, r2));
    EXPECT_EQ(r2.m_submitPending, -33);
    EXPECT_EQ(r2.m_rank, ranking.m_rank);
    EXPECT_EQ(r2.m_rankingTime, ranking.m_rankingTime);
    EXPECT_EQ(r2.m_rankScore, ranking.m_rankScore);
    DataPlayer p2;
    ASSERT_TRUE(Unpack(playerBytes, p2));
    EXPECT_EQ(p2.m_format, 0);
    EXPECT_EQ(p2.m_score, player.m_score);
    EXPECT_EQ(p2.m_submitKey, player.m_submitKey);
    EXPECT_EQ(p2.m_uuid, uuid);
    EXPECT_EQ(p2.m_rank, -129);
    EXPECT_EQ(p2.m_volume, 0.5f);
    EXPECT_EQ(p2.m_challengePoint, -32769);
}

TEST(MessagepackUtil, ShortArraysFillLeadingFieldsAndExtraElementsAreIgnored) {
    DataPlayer player;
    player.m_name = "before";
    player.m_rank = 99;
    // Three elements: format 0, the scores {5, 3} and a name. The fields after the name have no
    // element and keep their values, so a caller that wants defaults there must pass a fresh
    // record.
    ASSERT_TRUE(Unpack(Concat({{0x93, 0x00, 0x92, 0x05, 0x03, 0xa3}, Text("bob")}), player));
    EXPECT_EQ(player.m_format, 0);
    EXPECT_EQ(player.m_score, (std::vector<int32_t>{5, 3}));
    EXPECT_EQ(player.m_name, "bob");
    EXPECT_EQ(player.m_rank, 99);  // not in the file: untouched

    DataKestrin kestrin;
    // Six elements for four fields: the trailing 7 and "z" are dropped and the read still
    // succeeds.
    ASSERT_TRUE(Unpack(Concat({{0x96, 0x01, 0xa1, 'n', 0xa1, 'p', 0xa1, 'u', 0x07, 0xa1, 'z'}}), kestrin));
    EXPECT_EQ(kestrin.m_uuid, "u");

    DataSystem empty;
    // Differs from the default of 1, so a reader that reset the record would be noticed.
    empty.m_firstRun = 0;
    ASSERT_TRUE(Unpack(Bytes{0x90}, empty));
    EXPECT_EQ(empty.m_firstRun, 0);
}

// Fields are filled in order and not rolled back. For 0x94 0x07 0x00 0x01 0x01 the notice version
// becomes 7 and the first-run flag 0; then the integer 1 meets a float field, the call fails and
// both volumes stay at 0.25. A caller must therefore not use a record after a failed read as if it
// were unchanged.
TEST(MessagepackUtil, TheFirstWronglyTypedElementStopsTheRead) {
    const Bytes one = {0xca, 0x3f, 0x80, 0x00, 0x00};
    struct Case {
        const char* what;
        Bytes bytes;
        int32_t noticeVersion, firstRun;  // the two fields before the volumes
        float volume;                     // element 3, preset to 0.25
    } cases[] = {
        {"float stored as integer", {0x94, 0x07, 0x00, 0x01, 0x01}, 7, 0, 0.25f},
        {"float stored as negative integer", {0x93, 0x07, 0x00, 0xff}, 7, 0, 0.25f},
        {"int32 field above 2^31 - 1", {0x93, 0xce, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01}, 0, 1, 0.25f},
        {"int32 field below -2^31",
         {0x92, 0x05, 0xd3, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff},
         5,
         1,
         0.25f},
        {"int32 field holding a float", {0x92, 0x05, 0xca, 0x3f, 0x80, 0x00, 0x00}, 5, 1, 0.25f},
        {"int32 field holding text", {0x92, 0x05, 0xa1, '1'}, 5, 1, 0.25f},
        {"int32 field holding nil", {0x92, 0x05, 0xc0}, 5, 1, 0.25f},
        {"int32 field holding true", {0x92, 0x05, 0xc3}, 5, 1, 0.25f},
        {"later float field holding an integer", Concat({{0x94, 0x07, 0x00}, one, {0x00}}), 7, 0, 1.0f},
    };
    for (const Case& c : cases) {
        DataSystem system;
        // 0.25 is neither the default 1.0 nor a value in the cases, so an untouched volume can be
        // told from a reset or a filled one.
        system.m_volume = 0.25f;
        system.m_volume2 = 0.25f;
        EXPECT_FALSE(Unpack(c.bytes, system)) << c.what;
        EXPECT_EQ(system.m_noticeVersion, c.noticeVersion) << c.what;
        EXPECT_EQ(system.m_firstRun, c.firstRun) << c.what;
        EXPECT_EQ(system.m_volume, c.volume) << c.what;
        EXPECT_EQ(system.m_volume2, 0.25f) << c.what;
        EXPECT_EQ(system.m_lv99Checkpoint, 0) << c.what;
    }

    // The range of the value decides, not its encoding: 7 is accepted even in the nine-byte
    // unsigned form, while 2^63 is refused because it does not fit int64_t. Refused cases expect
    // -1, the default rank.
    struct Case64 {
        const char* what;
        Bytes element;
        bool accepted;
        int64_t value;
    } cases64[] = {
        {"2^63 - 1",
         {0xcf, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
         true,
         std::numeric_limits<int64_t>::max()},
        {"2^63", {0xcf, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, false, -1},
        {"-2^63",
         {0xd3, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         true,
         std::numeric_limits<int64_t>::min()},
        {"uint8 form", {0xcc, 0x05}, true, 5},
        {"uint64 form of a small value", {0xcf, 0, 0, 0, 0, 0, 0, 0, 0x07}, true, 7},
        {"int64 form of a small negative", {0xd3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe}, true, -2},
        {"float64", {0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}, false, -1},
    };
    for (const Case64& c : cases64) {
        DataRanking ranking;
        // The leading 0x00 replaces the default pending flag of 1, which proves that the first
        // element was stored even when the second is refused.
        EXPECT_EQ(Unpack(Concat({{0x92, 0x00}, c.element}), ranking), c.accepted) << c.what;
        EXPECT_EQ(ranking.m_submitPending, 0) << c.what;
        EXPECT_EQ(ranking.m_rank, c.value) << c.what;
    }
}

TEST(MessagepackUtil, FloatsAndTextsAcceptOnlyTheirOwnKinds) {
    DataSystem system;
    // The third element is a float64, 0x3fe0 and zeros for 0.5; the fourth is a float32,
    // 0x3e800000 for 0.25.
    ASSERT_TRUE(
        Unpack(Bytes{0x94, 0x00, 0x00, 0xcb, 0x3f, 0xe0, 0, 0, 0, 0, 0, 0, 0xca, 0x3e, 0x80, 0, 0}, system));
    EXPECT_EQ(system.m_volume, 0.5f);  // float64 is a float too
    EXPECT_EQ(system.m_volume2, 0.25f);

    struct Case {
        const char* what;
        Bytes element;
        bool accepted;
        const char* name;
    } cases[] = {
        {"fixraw", {0xa2, 'h', 'i'}, true, "hi"},
        {"raw16", {0xda, 0x00, 0x02, 'h', 'i'}, true, "hi"},
        {"raw32", {0xdb, 0x00, 0x00, 0x00, 0x02, 'h', 'i'}, true, "hi"},
        {"str8 of later writers", {0xd9, 0x02, 'h', 'i'}, true, "hi"},
        {"bin8", {0xc4, 0x02, 'h', 'i'}, false, "old"},
        {"integer", {0x05}, false, "old"},
        {"array of one text", {0x91, 0xa1, 'h'}, false, "old"},
    };
    // A refused element must leave "old" in place. The reader takes the str8 form, though the
    // writer does not produce it, but refuses bin8 even with the same characters inside.
    for (const Case& c : cases) {
        DataKestrin kestrin;
        kestrin.m_name = "old";
        EXPECT_EQ(Unpack(Concat({{0x92, 0x03}, c.element}), kestrin), c.accepted) << c.what;
        EXPECT_EQ(kestrin.m_reserved, 3) << c.what;
        EXPECT_EQ(kestrin.m_name, c.name) << c.what;
    }
}

TEST(MessagepackUtil, ListsAreResizedThenFilledUntilAWrongElement) {
    DataPlayer player;
    player.m_score = {9, 9, 9, 9};
    player.m_name = "kept";
    // The list is first resized from four to the three elements announced, leaving {9, 9, 9}; 1
    // and 2 are stored, and the text stops the read with the last old 9 still there.
    EXPECT_FALSE(Unpack(Bytes{0x92, 0x00, 0x93, 0x01, 0x02, 0xa1, 'x'}, player));
    EXPECT_EQ(player.m_format, 0);
    EXPECT_EQ(player.m_score, (std::vector<int32_t>{1, 2, 9}));
    EXPECT_EQ(player.m_name, "kept");

    DataPlayer keys;
    EXPECT_FALSE(Unpack(Bytes{0x92, 0x01, 0x07}, keys));  // a list field holding an integer
    EXPECT_TRUE(keys.m_score.empty());

    DataPlayer longer;
    // 0x19 announces 25 elements. The reader keeps them all, so code that expects twenty scores
    // must not assume that length after loading. Values up to 24 take one byte each.
    Bytes many = {0x92, 0x01, 0xdc, 0x00, 0x19};
    for (int i = 0; i < 25; ++i) many.push_back(static_cast<uint8_t>(i));
    ASSERT_TRUE(Unpack(many, longer));
    EXPECT_EQ(longer.m_score.size(), 25u);
    EXPECT_EQ(longer.m_score[24], 24);
}

// Unlike a wrong type, a malformed buffer is refused before any field is stored: 0x93 0x01 holds a
// readable first element, yet m_reserved stays 42 and does not become 1. The huge counts check
// that a claimed length is held against the bytes present, so a few bytes cannot pass for billions
// of elements.
TEST(MessagepackUtil, RejectsWhatIsNotOneArrayWithoutChangingTheRecord) {
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"an integer", {0x01}},
        {"a map", {0x81, 0x01, 0x02}},
        {"a text", {0xa1, 'x'}},
        {"a reserved byte", {0xc1}},
        {"a truncated array", {0x93, 0x01}},
        {"a truncated text", {0x91, 0xda, 0x00, 0x24, 'a'}},
        {"an array32 claiming 2^32 - 1 elements", {0xdd, 0xff, 0xff, 0xff, 0xff, 0x01}},
        {"an array16 claiming 65535 elements", {0xdc, 0xff, 0xff, 0x01}},
        {"a raw32 claiming 4 GiB", {0x91, 0xdb, 0xff, 0xff, 0xff, 0xff}},
    };
    for (const Case& c : cases) {
        DataKestrin kestrin;
        kestrin.m_reserved = 42;
        EXPECT_FALSE(Unpack(c.bytes, kestrin)) << c.what;
        EXPECT_EQ(kestrin.m_reserved, 42) << c.what;
    }
}

TEST(MessagepackUtil, LoadFailsForMissingAndUndecipherableFiles) {
    TempSaveDir dir;
    DataSystem system;
    EXPECT_FALSE(MessagepackUtil<DataSystem>().Load(dir.Writable("System").c_str(), system));
    // A null path is reported as a failed load, like a missing file.
    EXPECT_FALSE(MessagepackUtil<DataSystem>().Load(nullptr, system));
    // Valid length and blocks, but deciphering gives no MessagePack array.
    TempSaveDir::WriteBytes(dir.Writable("System"), Concat({{0x08, 0, 0, 0}, Repeat(8, 0x5a)}));
    // Set after the earlier failures and different from the default 0, to show that the failed
    // load leaves the record alone.
    system.m_noticeVersion = 3;
    EXPECT_FALSE(MessagepackUtil<DataSystem>().Load(dir.Writable("System").c_str(), system));
    EXPECT_EQ(system.m_noticeVersion, 3);
}

}  // namespace
