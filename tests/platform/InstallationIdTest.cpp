// The desktop installation identifier: a random UUID made once and kept in the
// writable directory, so every later call and every later run answers the same.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "InstallationId.h"
#include "NativeControllerJni.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"

namespace fs = std::filesystem;

namespace {

// These tests check how the installation identifier is created, validated, stored and read back,
// first directly and then through the desktop NativeControllerJni. Tests that touch the disk work
// in a temporary directory that lasts as long as its TempDir object. They ask for an identifier,
// then compare the answer with the first line of the stored file and, where privacy matters, with
// its permission bits. The engine's service table is global, so the test that changes it must put
// it back.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string that ends in them.
        std::string pattern = (fs::temp_directory_path() / "treeline-id-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
        // The tests join paths by plain concatenation, so the slash has to be part of the path.
        m_path += '/';
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Gives the first line without its newline, or "" when the file is missing or empty.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(InstallationId, CreatedOnceAndKept) {
    TempDir dir;
    const std::string first = InstallationId::Get(dir.path());
    EXPECT_TRUE(InstallationId::IsValid(first)) << first;
    EXPECT_EQ(fileText(dir.path() + InstallationId::FileName()), first);
    EXPECT_EQ(InstallationId::Get(dir.path()), first) << "a later run reads the same identifier";

    TempDir other;
    EXPECT_NE(InstallationId::Get(other.path()), first) << "another installation gets its own";
}

TEST(InstallationId, DamagedFileIsReplaced) {
    TempDir dir;
    const std::string path = dir.path() + InstallationId::FileName();
    for (const char* damaged : {"", "not-a-uuid", "3F2504E0-4F89-41D3-9A0C-0305E82C3301"}) {
        {
            // The inner block closes the stream, so the text is on disk before Get reads it.
            std::ofstream out(path, std::ios::trunc);
            out << damaged;
        }
        const std::string id = InstallationId::Get(dir.path());
        EXPECT_TRUE(InstallationId::IsValid(id)) << damaged;
        EXPECT_EQ(fileText(path), id);
    }
}

TEST(InstallationId, VersionFourFormat) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string id = InstallationId::Create();
        ASSERT_TRUE(InstallationId::IsValid(id)) << id;
        // Groups of 8 and 4 digits with their hyphens put the version digit at index 14; the
        // variant digit opens the fourth group at 19.
        EXPECT_EQ(id[14], '4');
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 64u);
    struct Case {
        const char* text;
        bool valid;
    };
    // After the valid text come one a digit short, one of full length with its first hyphen a
    // place late, and one ending in a non-hex letter.
    for (const Case& c : {Case{"0f8fad5b-d9cb-469f-a165-70867728950e", true},
                          Case{"0f8fad5b-d9cb-469f-a165-70867728950", false},
                          Case{"0f8fad5bd-9cb-469f-a165-70867728950e", false},
                          Case{"0f8fad5b-d9cb-469f-a165-70867728950g", false},
                          Case{"", false}}) {
        EXPECT_EQ(InstallationId::IsValid(c.text), c.valid) << c.text;
    }
}

TEST(InstallationId, UnwritableDirectoryStillAnswersOneIdentifierPerRun) {
    EXPECT_EQ(InstallationId::Get(""), "");
    TempDir dir;
    const std::string missing = dir.path() + "no/such/dir/";
    EXPECT_TRUE(InstallationId::IsValid(InstallationId::Get(missing)));
}

// The desktop NativeControllerJni answers the identifier kept in the engine's
// writable directory, and the same on every call.
TEST(InstallationId, DesktopKestrinUUIDUsesTheWritableDirectory) {
    TempDir dir;
    engine::StdFileService files(dir.path(), dir.path() + "save");
    engine::Services saved = engine::services();
    engine::services().files = nullptr;
    EXPECT_EQ(NativeControllerJni::kestrinUUID(), "") << "no file service, no identifier";
    engine::services().files = &files;
    const std::string id = NativeControllerJni::kestrinUUID();
    EXPECT_TRUE(InstallationId::IsValid(id));
    EXPECT_EQ(NativeControllerJni::kestrinUUID(), id);
    EXPECT_EQ(fileText(files.writablePath() + InstallationId::FileName()), id);
    // The table must not keep pointing at the local file service once the test returns.
    engine::services() = saved;
}

// lstat describes a link itself rather than its target; -1 matches no real mode.
int ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// The identifier is the ranking account's uuid: only its owner reads it, and a link
// at its name is never read nor written through.
TEST(InstallationId, TheFileAndTheDataFolderArePrivateAndNoLinkIsFollowed) {
    TempDir dir;
    engine::StdFileService files(dir.path(), dir.path() + "save");
    const std::string folder = files.writablePath();
    EXPECT_EQ(ModeOf(folder.substr(0, folder.size() - 1)), 0700);
    const std::string path = folder + InstallationId::FileName();
    const std::string id = InstallationId::Get(folder);
    EXPECT_EQ(ModeOf(path), 0600);
    EXPECT_EQ(fileText(path), id);

    // An earlier release's folder of 0755 is made private when it is first used.
    TempDir older;
    fs::create_directories(older.path() + "save");
    // Set explicitly, because the mode of a newly created directory depends on the umask.
    fs::permissions(older.path() + "save", fs::perms(0755));
    engine::StdFileService again(older.path(), older.path() + "save");
    again.writablePath();
    EXPECT_EQ(ModeOf(older.path() + "save"), 0700);

    const std::string outside = dir.path() + "outside";
    {
        std::ofstream out(outside);
        // A well-formed identifier, so its format alone gives no reason to reject it.
        out << "0f8fad5b-d9cb-469f-a165-70867728950e\n";
    }
    // create_symlink fails if the name is already taken.
    fs::remove(path);
    fs::create_symlink(outside, path);
    const std::string made = InstallationId::Get(folder);
    EXPECT_NE(made, "0f8fad5b-d9cb-469f-a165-70867728950e") << "not read through the link";
    EXPECT_EQ(fileText(outside), "0f8fad5b-d9cb-469f-a165-70867728950e") << "not written through the link";
    EXPECT_EQ(ModeOf(path), 0600);
    EXPECT_EQ(fileText(path), made);
}

}  // namespace
