/*
 * Tests the store that keeps save data as enciphered files, and the dispatcher that forwards to
 * it. A save pads the data to whole 8-byte blocks, enciphers them behind a 4-byte length, writes a
 * temporary file and renames it over the old one. A load hands back a new buffer, or null with the
 * caller's size untouched when the file is missing or damaged. Failures are provoked through a
 * fault hook on the file service, a file size limit on the process and a killed child process.
 * Hook, log sink and limit reach beyond one store, so each test undoes what it sets.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "TempSaveDir.h"
#include "engine/base/Log.h"

namespace {

// What one load gave. On failure, size still holds the number passed in, which lets a test check
// that the store left it alone.
struct LoadResult {
    bool found = false;
    unsigned long size = 0;
    Bytes data;  // the whole returned buffer (padded length)
};

// Loads through a new store, so the result comes from the file and not from anything the saving
// store might remember. The default of 12345 is an arbitrary marker that differs from every length
// saved here.
LoadResult LoadFile(const std::string& path, unsigned long sizeBefore = 12345) {
    FileInterfaceEngine store;
    LoadResult r;
    r.size = sizeBefore;
    char* buffer = store.Load(path.c_str(), r.size);
    r.found = buffer != nullptr;
    if (buffer != nullptr) {
        // The buffer covers whole blocks, so the stated size is rounded up to a multiple of 8: 9
        // becomes 16, and 0 stays 0.
        r.data.assign(buffer, buffer + (r.size + 7) / 8 * 8);
        // The buffer belongs to the caller and comes from new[], hence delete[].
        delete[] buffer;
    }
    return r;
}

// Never null, also for no data (the store refuses a null pointer).
const uint8_t* Ptr(const Bytes& b) {
    static const uint8_t nothing = 0;
    return b.empty() ? &nothing : b.data();
}

// The temporary files in a folder (every save writes one under a name of its own).
std::vector<std::string> Temporaries(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos) found.push_back(name);
    }
    return found;
}

// Repeatable test data: byte i is seed + 7 * i, cut to 8 bits. As 7 is odd, no value repeats
// within 256 bytes, so a shifted or swapped block shows. Pattern(9, 1) is 1, 8, 15 and so on up to
// 57.
Bytes Pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

TEST(FileStore, FileIsALittleEndianLengthAndWholeEncipheredBlocks) {
    TempSaveDir dir;
    struct Case {
        size_t n, fileSize;
    } cases[] = {{0, 4}, {1, 12}, {8, 12}, {9, 20}, {16, 20}, {300, 308}};
    // The file size is 4 plus the length rounded up to 8: 9 bytes give 4 + 16 = 20 and 300 give 4
    // + 304 = 308. No data leaves the header alone. The path is the same each time, so a shorter
    // or longer file also has to replace the previous one completely.
    for (const Case& c : cases) {
        std::string path = dir.Writable("Sized");
        Bytes data = Pattern(c.n, 3);
        FileInterfaceEngine store;
        ASSERT_TRUE(store.Save(Ptr(data), c.n, path.c_str())) << c.n;
        Bytes file = TempSaveDir::ReadBytes(path);
        ASSERT_EQ(file.size(), c.fileSize) << c.n;
        // The top byte is widened to unsigned before the shift; as an int, a value of 128 or more
        // would be shifted into the sign bit.
        uint32_t header = file[0] | file[1] << 8 | file[2] << 16 | static_cast<uint32_t>(file[3]) << 24;
        EXPECT_EQ(header, c.n);

        LoadResult back = LoadFile(path);
        ASSERT_TRUE(back.found) << c.n;
        EXPECT_EQ(back.size, c.n);
        Bytes padded = data;
        padded.resize(c.fileSize - 4, 0);  // zero padding before enciphering
        EXPECT_EQ(back.data, padded) << c.n;
    }
}

// Files written under the default key by earlier releases (bytes computed with
// OpenSSL's Blowfish) must load, and ours must come out identical.
TEST(FileStore, MatchesFilesOfEarlierReleasesByteForByte) {
    TempSaveDir dir;
    struct Case {
        Bytes data, file;
    } cases[] = {
        {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'},
         {0x08, 0, 0, 0, 0xb0, 0x6f, 0x34, 0x30, 0xc5, 0x90, 0xd2, 0x29}},
        {{0x9c, 0x01}, {0x02, 0, 0, 0, 0xbd, 0x5d, 0xa9, 0x0e, 0xd5, 0x90, 0x85, 0x16}},
        {{}, {0, 0, 0, 0}},
    };
    // Each fixture is checked in both directions. Two bytes of data still fill one block, so that
    // file has 12 bytes, like the one for eight.
    for (const Case& c : cases) {
        std::string path = dir.Writable("Fixture");
        FileInterfaceEngine store;
        ASSERT_TRUE(store.Save(Ptr(c.data), c.data.size(), path.c_str()));
        EXPECT_EQ(TempSaveDir::ReadBytes(path), c.file);

        // The expected bytes are written out again, so loading is judged on the fixture even if
        // the save above produced something else.
        TempSaveDir::WriteBytes(path, c.file);
        LoadResult back = LoadFile(path);
        ASSERT_TRUE(back.found);
        ASSERT_EQ(back.size, c.data.size());
        EXPECT_EQ(Bytes(back.data.begin(), back.data.begin() + static_cast<long>(back.size)), c.data);
    }
}

TEST(FileStore, RejectsDamagedFilesLikeMissingOnes) {
    TempSaveDir dir;
    const std::string path = dir.Writable("Damaged");
    Bytes valid;  // 9 bytes of data: header + 16 enciphered bytes
    {
        Bytes data = Pattern(9, 1);
        FileInterfaceEngine store;
        ASSERT_TRUE(store.Save(data.data(), data.size(), path.c_str()));
        valid = TempSaveDir::ReadBytes(path);
        ASSERT_EQ(valid.size(), 20u);
    }
    // Changes only the stated length, low byte first, and leaves the enciphered blocks intact, so
    // a refusal can come only from the length not fitting them.
    auto withHeader = [&](uint32_t n) {
        Bytes b = valid;
        b[0] = static_cast<uint8_t>(n);
        b[1] = static_cast<uint8_t>(n >> 8);
        b[2] = static_cast<uint8_t>(n >> 16);
        b[3] = static_cast<uint8_t>(n >> 24);
        return b;
    };
    // The sound file has 16 bytes of blocks, so a stated 17 is too long. Cut to 9 bytes it keeps
    // the header and 5 bytes, less than a block. A stated 1 fits the size, but the second data
    // byte is 8 where padding would have to be 0.
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"one byte", {0x01}},
        {"three bytes", {0x00, 0x00, 0x00}},
        {"header and a partial block", Bytes(valid.begin(), valid.begin() + 9)},
        {"one byte short of whole blocks", Bytes(valid.begin(), valid.end() - 1)},
        {"one byte beyond whole blocks",
         [&] {
             Bytes b = valid;
             b.push_back(0);
             return b;
         }()},
        {"stated length beyond the blocks", withHeader(17)},
        {"stated length 0xffffffff (negative)", withHeader(0xffffffffu)},
        {"stated length 0x80000000 (negative)", withHeader(0x80000000u)},
        {"header alone stating 8 bytes", {8, 0, 0, 0}},
        {"stated length 1 before non-zero data (padding that is not zero)", withHeader(1)},
    };
    for (const Case& c : cases) {
        TempSaveDir::WriteBytes(path, c.file);
        LoadResult r = LoadFile(path, 12345);
        EXPECT_FALSE(r.found) << c.what;
        EXPECT_EQ(r.size, 12345u) << c.what;
    }
}

TEST(FileStore, AcceptsTheEdgesOfSoundFiles) {
    TempSaveDir dir;
    const std::string path = dir.Writable("Edges");
    // A stated length within the last block, or well below it, is read as stated
    // when the bytes after it are zero, as the writer pads.
    Bytes data(16, 0);
    // One non-zero byte followed by 15 zeros: cut to a length of 1, the rest looks just like
    // padding.
    data[0] = 9;
    FileInterfaceEngine store;
    ASSERT_TRUE(store.Save(data.data(), data.size(), path.c_str()));
    Bytes file = TempSaveDir::ReadBytes(path);
    // The saved length is 16, so its other three header bytes are 0 and changing the lowest is
    // enough to state 1.
    file[0] = 1;
    TempSaveDir::WriteBytes(path, file);
    unsigned long size = 0;
    // Called directly because LoadFile would copy only 8 bytes for a size of 1, and the check
    // below needs all 16.
    char* buffer = store.Load(path.c_str(), size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(Bytes(buffer, buffer + 16), data);  // the buffer still holds every deciphered block
    delete[] buffer;
}

TEST(FileStore, RefusesNullArgumentsAndMissingFiles) {
    TempSaveDir dir;
    FileInterfaceEngine store;
    unsigned long size = 77;
    EXPECT_EQ(store.Load(nullptr, size), nullptr);
    EXPECT_EQ(store.Load(dir.Writable("Missing").c_str(), size), nullptr);
    EXPECT_EQ(size, 77u);
    const char data[] = "x";
    EXPECT_FALSE(store.Save(nullptr, 1, dir.Writable("A").c_str()));
    EXPECT_FALSE(store.Save(data, 1, nullptr));
    // The null data was refused before a file came into being.
    EXPECT_FALSE(std::filesystem::exists(dir.Writable("A")));
}

TEST(FileStore, FailedWritesReportFalseAndKeepTheEarlierFile) {
    TempSaveDir dir;
    FileInterfaceEngine store;
    const char data[] = "payload";
    // No such directory.
    EXPECT_FALSE(store.Save(data, sizeof data, (dir.WritableDir() + "nowhere/File").c_str()));
    // Each step of the write refused in turn: false, and the earlier file as it was.
    const std::string path = dir.Writable("Kept");
    ASSERT_TRUE(store.Save("old", 3, path.c_str()));
    const Bytes before = TempSaveDir::ReadBytes(path);
    // The hook is asked before each named step and refuses one by returning false. Going through
    // all four covers a failure before the temporary file exists, while it is being filled, and
    // when it is complete but not yet in place.
    for (const char* refused : {"create", "write", "flush", "rename"}) {
        engine::services().files->setFaultHook(
            [&](const char* step, const std::string&) { return std::string(step) != refused; });
        EXPECT_FALSE(store.Save(data, sizeof data, path.c_str())) << refused;
        // The hook refers to the loop variable, so it must be gone before this round ends.
        engine::services().files->setFaultHook(nullptr);
        EXPECT_EQ(TempSaveDir::ReadBytes(path), before) << refused;
        EXPECT_TRUE(Temporaries(dir.WritableDir()).empty()) << refused;
    }
}

// Simulates a full disk at every byte offset of the new file: writing stops there.
class FileSizeLimit {
public:
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write fails with an error the store can report.
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        struct rlimit limit = m_previous;
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again afterwards.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first, then the signal handler, so the default action is never in force
    // under the lowered limit.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        ::signal(SIGXFSZ, m_previousHandler);
    }

private:
    struct rlimit m_previous {};
    sighandler_t m_previousHandler;
};

TEST(FileStore, SaveCutShortAtAnyByteLeavesTheOldFile) {
    TempSaveDir dir;
    const std::string path = dir.Writable("PlayLayer_0");
    FileInterfaceEngine store;
    Bytes oldData = Pattern(21, 40), newData = Pattern(45, 90);
    ASSERT_TRUE(store.Save(oldData.data(), oldData.size(), path.c_str()));
    const Bytes oldFile = TempSaveDir::ReadBytes(path);
    // The 45 new bytes are padded to 48 and follow the 4-byte header, 52 in all. Limits 0 to 51
    // therefore each cut the file short, in the header or in a block.
    const size_t newFileSize = 4 + 48;
    for (size_t limit = 0; limit < newFileSize; ++limit) {
        bool saved;
        {
            // The limit applies to the whole process, so the inner scope lifts it before the
            // checks read files or print.
            FileSizeLimit cut(limit);
            saved = store.Save(newData.data(), newData.size(), path.c_str());
        }
        EXPECT_FALSE(saved) << limit;
        EXPECT_EQ(TempSaveDir::ReadBytes(path), oldFile) << limit;
        EXPECT_TRUE(Temporaries(dir.WritableDir()).empty()) << limit;
        LoadResult r = LoadFile(path);
        ASSERT_TRUE(r.found) << limit;
        EXPECT_EQ(r.size, oldData.size()) << limit;
    }
    {
        // A limit equal to the file size must let the save through, which shows that the loop
        // stopped at the right byte.
        FileSizeLimit cut(newFileSize);
        EXPECT_TRUE(store.Save(newData.data(), newData.size(), path.c_str()));
    }
    LoadResult r = LoadFile(path);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(Bytes(r.data.begin(), r.data.begin() + static_cast<long>(r.size)), newData);
}

// A save that fails is logged, once per file and kind of failure, and nothing else happens.
TEST(FileStore, FailedSavesAreLoggedOncePerFileAndKindOfFailure) {
    TempSaveDir dir;
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it has to be removed before the test ends.
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    FileInterfaceEngine store;
    const char data[] = "payload";
    const std::string nowhere = dir.WritableDir() + "nowhere/File";
    for (int i = 0; i < 3; ++i) {
        engine::services().files->setFaultHook([](const char* step, const std::string&) {
            return std::string(step) != "rename";
        });
        EXPECT_FALSE(store.Save(data, sizeof data, dir.Writable("Taken").c_str()));
        engine::services().files->setFaultHook(nullptr);
        EXPECT_FALSE(store.Save(data, sizeof data, nowhere.c_str()));
    }
    // A full disk: the same file fails another way.
    for (int i = 0; i < 3; ++i) {
        FileSizeLimit full(2);
        EXPECT_FALSE(store.Save(data, sizeof data, dir.Writable("Taken").c_str()));
    }
    EXPECT_TRUE(store.Save(data, sizeof data, dir.Writable("Taken").c_str()));
    // Removed before the assertion below, which leaves the test at once when it fails.
    engine::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(dir.Writable("Taken")), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("rename"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(nowhere), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("write"), std::string::npos) << lines[2];
}

TEST(FileStore, SaveFilesAreReadableByTheirOwnerOnly) {
    TempSaveDir dir;
    FileInterfaceEngine store;
    const char secret[] = "uuid and password";
    const std::string path = dir.Writable("Kestrin");
    // A temporary file left behind with the old mode does not pass it on.
    TempSaveDir::WriteBytes(path + ".tmp", Bytes{1});
    ::chmod((path + ".tmp").c_str(), 0644);
    ASSERT_TRUE(store.Save(secret, sizeof secret, path.c_str()));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A process killed while saving (wherever it stops) leaves one of the two records.
TEST(FileStore, SaveKilledMidWriteLeavesTheOldOrTheNewFile) {
    TempSaveDir dir;
    const std::string path = dir.Writable("Kestrin");
    // The records differ in both content and length, so a mixture of the two matches neither.
    const Bytes first = Pattern(40000, 1), second = Pattern(40001, 2);
    for (int round = 0; round < 6; ++round) {
        FileInterfaceEngine store;
        ASSERT_TRUE(store.Save(first.data(), first.size(), path.c_str()));
        // The pipe tells the parent when the child is well into its saving, without relying on a
        // delay.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child overwrites the file without end, second record first, and leaves only by
            // being killed, so it never runs on into the test framework.
            for (long i = 0;; ++i) {
                const Bytes& b = i % 2 ? first : second;
                store.Save(b.data(), b.size(), path.c_str());
                // Sent after save number round + 1, so the kill comes after a different number of
                // saves in each round.
                if (i == round) (void)!::write(ready[1], "x", 1);
            }
        }
        ::close(ready[1]);
        // The parent has closed its own writing end, so if the child died early this read would
        // return 0 and fail the test instead of waiting for ever.
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        // Waiting for the child to end ensures that nothing is still writing when the file is
        // read.
        int status = 0;
        ::waitpid(child, &status, 0);

        LoadResult r = LoadFile(path);
        ASSERT_TRUE(r.found) << round;
        Bytes got(r.data.begin(), r.data.begin() + static_cast<long>(r.size));
        EXPECT_TRUE(got == first || got == second) << round << ": " << r.size;
        // The next start removes whatever temporary file the killed run left.
        FileInterfaceEngine restarted;
        // No method of the new store has been called yet: constructing it is what clears the
        // folder.
        EXPECT_TRUE(Temporaries(dir.WritableDir()).empty()) << round;
        ASSERT_TRUE(restarted.Save(first.data(), first.size(), path.c_str()));
    }
}

TEST(FileDispatcher, AnswersDefaultsWithoutAnInterfaceAndForwardsWithOne) {
    TempSaveDir dir;
    // A dispatcher of its own, so the shared instance does not get an interface from this test.
    FileDispatcher dispatcher;
    const std::string path = dir.Writable("System");
    const char data[] = "forwarded";
    unsigned long size = 5;
    EXPECT_EQ(dispatcher.Load(path.c_str(), size), nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(dispatcher.Save(data, sizeof data, path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));

    dispatcher.SetInterface(new FileInterfaceEngine);
    dispatcher.SetInterface(new FileInterfaceEngine);  // replaces (and deletes) the first
    ASSERT_TRUE(dispatcher.Save(data, sizeof data, path.c_str()));
    char* back = dispatcher.Load(path.c_str(), size);
    ASSERT_NE(back, nullptr);
    // The size counts the closing zero of the text: 9 letters and 1 make 10, not the 16 bytes of
    // the padded buffer.
    EXPECT_EQ(size, sizeof data);
    EXPECT_EQ(std::memcmp(back, data, sizeof data), 0);
    // The buffer comes through the dispatcher with the same ownership as from the store, so the
    // caller frees it.
    delete[] back;
}

TEST(FileDispatcher, IsOneInstance) {
    EXPECT_EQ(FileDispatcher::getInstance(), FileDispatcher::getInstance());
}

}  // namespace
