/*
 * Checks the engine's random generator, its log, the standard file service and the table of
 * installed services. Generators are run in pairs from one seed, so that one predicts what the
 * other must return. The file tests each build a service on a folder of their own under the
 * temporary directory, named with the process id so that runs at the same time do not meet,
 * emptied before use and removed at the end. The log sink and the services table are shared by the
 * whole process, so the log test takes its sink off again and the services test puts the earlier
 * table back.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"

namespace {

TEST(Random, UniformIsOneDrawTimesTwoToTheMinus32) {
    engine::Random a(1234), b(1234);
    for (int i = 0; i < 100; ++i) {
        // One next() must match one uniform(): if uniform() used up two draws, the generators
        // would no longer be in step. A draw of 2147483648 gives 0.5.
        uint32_t draw = b.next();
        EXPECT_DOUBLE_EQ(a.uniform(), draw / 4294967296.0);
    }
    engine::Random c(7), d(7);
    // The second argument is a width, not an upper bound: range(10, 5) runs from 10 towards 15,
    // and a uniform value of 0.5 gives 12.5.
    EXPECT_DOUBLE_EQ(c.range(10.0, 5.0), 10.0 + 5.0 * d.uniform());
}

TEST(Random, MatchesTheReferenceMersenneTwister) {
    // The 10000th output of MT19937 seeded with 5489 is 4123659995.
    engine::Random r;
    uint32_t v = 0;
    // Only the last draw is kept. 10000 draws go through the generator's 624-word state about
    // sixteen times, so an error in renewing the state would show here as well as one in the
    // output step.
    for (int i = 0; i < 10000; ++i) v = r.next();
    EXPECT_EQ(v, 4123659995u);
}

TEST(Log, FormatsOneLinePerMessageIntoTheSink) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    engine::log("WEB API : %s : %d", "LOGIN", 7);
    // Far longer than a usual fixed buffer, to show that a long message is not cut.
    engine::log("%s", std::string(5000, 'x').c_str());
    // The sink refers to the local vector, so it comes off before that goes out of scope, and
    // before the first ASSERT, which may leave the test early.
    engine::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "WEB API : LOGIN : 7");
    EXPECT_EQ(lines[1].size(), 5000u);
}

TEST(StdFileService, CreatesTheWritableDirectoryAndReadsWholeFiles) {
    auto dir = std::filesystem::temp_directory_path() / ("tl_fu_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Neither the folder nor its "save" subfolder exists yet, so both levels have to be made.
    engine::StdFileService fu("/res", (dir / "save").string());
    EXPECT_EQ(fu.fullPath("Image/a.png"), "/res/Image/a.png");
    EXPECT_EQ(fu.fullPath("/abs/b"), "/abs/b");
    std::string w = fu.writablePath();
    EXPECT_TRUE(std::filesystem::is_directory(w));
    // Callers append a bare file name to this path, as the next lines do, so the slash at the end
    // matters.
    EXPECT_EQ(w.back(), '/');
    {
        // The length 3 is given because a string built from the literal alone would stop at the
        // zero byte. The stream is a temporary, so the file is flushed and closed at the end of
        // the statement.
        std::ofstream(w + "f.bin", std::ios::binary) << std::string("a\0b", 3);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fu.readFile(w + "f.bin", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 0, 'b'}));
    EXPECT_FALSE(fu.readFile(w + "missing", bytes));
    EXPECT_FALSE(fu.exists(w + "missing"));
    std::filesystem::remove_all(dir);
}

TEST(StdFileService, ReadsOnlyRegularFilesWithinTheirCap) {
    auto dir = std::filesystem::temp_directory_path() / ("tl_fu_cap_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::StdFileService fu("/res", dir.string());
    const std::string w = fu.writablePath();
    std::filesystem::create_directories(w + "folder");
    std::ofstream(w + "four", std::ios::binary) << "1234";
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(fu.readFile(w + "folder", bytes)) << "a folder is no file";
    // exists() answers for files that can be read, while present() is true for a folder too.
    EXPECT_FALSE(fu.exists(w + "folder"));
    EXPECT_TRUE(fu.present(w + "folder"));
    // The cap is inclusive: four bytes pass a cap of 4 and fail a cap of 3.
    EXPECT_TRUE(fu.readFile(w + "four", bytes, 4));
    EXPECT_FALSE(fu.readFile(w + "four", bytes, 3)) << "above the cap";
    // A sparse file of 1 GiB is refused by its size, before anything is read.
    {
        std::ofstream(w + "huge", std::ios::binary);
    }
    std::filesystem::resize_file(w + "huge", 1ull << 30);
    EXPECT_FALSE(fu.readFile(w + "huge", bytes, 1u << 20));
    // The vector held at most the four bytes read earlier, so a capacity still under 1 MiB shows
    // that no buffer was made for the refused file.
    EXPECT_LT(bytes.capacity(), 1u << 20);
    std::filesystem::remove_all(dir);
}

TEST(StdFileService, SetsAsideWhatIsInTheWayKeepingTheNewestCopies) {
    namespace fs = std::filesystem;
    auto dir = fs::temp_directory_path() / ("tl_fu_aside_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::StdFileService fu("/res", dir.string());
    const std::string w = fu.writablePath();
    EXPECT_EQ(fu.setAside(w + "Nothing", 3), "") << "nothing there, nothing moved";
    std::vector<std::string> kept;
    // With a limit of 3, the fourth round pushes out copy 0 and the fifth copy 1, which leaves
    // copies 2, 3 and 4.
    for (int i = 0; i < 5; ++i) {
        std::ofstream(w + "Record", std::ios::binary) << "copy " << i;
        kept.push_back(fu.setAside(w + "Record", 3));
        ASSERT_FALSE(kept.back().empty());
        // rfind with position 0 looks only at the start of the string, so this is a test for the
        // prefix.
        EXPECT_EQ(kept.back().rfind(w + "Record.bad-", 0), 0u) << kept.back();
        EXPECT_FALSE(fu.present(w + "Record"));
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(w)) names.push_back(e.path().string());
    // Counts everything in the folder, so a stray file left by the moves would fail here too.
    EXPECT_EQ(names.size(), 3u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fs::exists(kept[static_cast<size_t>(i)]), i >= 2) << i;
    std::ifstream newest(kept[4]);
    std::string text;
    std::getline(newest, text);
    EXPECT_EQ(text, "copy 4");
    // A folder is moved aside whole.
    fs::create_directories(w + "Folder/inner");
    EXPECT_FALSE(fu.setAside(w + "Folder", 3).empty());
    EXPECT_FALSE(fu.present(w + "Folder"));
    fs::remove_all(dir);
}

// The temporary files of a process that has died are removed at the next start;
// those of a process still running (another instance saving now) are not, nor is a
// folder at such a name, nor anything else.
TEST(StdFileService, RemovesOnlyTheTemporariesOfRunsThatHaveDied) {
    namespace fs = std::filesystem;
    auto dir = fs::temp_directory_path() / ("tl_fu_tmp_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::StdFileService fu("/res", dir.string());
    const std::string w = fu.writablePath();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit leaves at once, so the child neither runs the test program's exit handlers nor flushes
    // its copied buffers.
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child stays a zombie and its process id still counts as in
    // use.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // gone
    const std::string dead = w + "PlayLayer_0.tmp-" + std::to_string(child) + "-1-0badf00d";
    // The parent process is surely running and is not this one, so it stands for another instance.
    const std::string alive = w + "PlayLayer_0.tmp-" + std::to_string(::getppid()) + "-1-0badf00d";
    // A plain ".tmp" name holds no process id, and it is removed as well.
    const std::string older = w + "System.tmp";
    const std::string link = w + "Kestrin.tmp";
    const std::string folder = w + "RankingData_0.tmp-" + std::to_string(child) + "-2-0badf00d";
    // Beside the test folder, not in it, so it needs a removal of its own at the end.
    const std::string outside = dir.string() + "-outside";
    std::ofstream(outside) << "kept";
    for (const std::string& p : {dead, alive, older, w + "PlayLayer_0"}) std::ofstream(p) << "x";
    fs::create_symlink(outside, link);
    fs::create_directories(folder);
    // The three are dead, older and link. The folder carries the dead process id too but is
    // neither removed nor counted.
    EXPECT_EQ(fu.removeTemporaries(w), 3);
    // symlink_status looks at the entry itself, whereas a plain exists() would follow a link to
    // its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dead)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(older)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::exists(w + "PlayLayer_0"));
    EXPECT_TRUE(fs::exists(outside)) << "a link goes, never what it points at";
    fs::remove(outside);
    fs::remove_all(dir);
}

TEST(StdFileService, APlainReadNeverFollowsALink) {
    namespace fs = std::filesystem;
    auto dir = fs::temp_directory_path() / ("tl_fu_plain_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::StdFileService fu("/res", dir.string());
    const std::string w = fu.writablePath();
    std::ofstream(w + "File") << "abc";
    fs::create_symlink(w + "File", w + "Link");
    std::vector<uint8_t> out;
    EXPECT_TRUE(fu.readPlainFile(w + "File", out));
    EXPECT_EQ(out.size(), 3u);
    EXPECT_FALSE(fu.readPlainFile(w + "Link", out));
    EXPECT_TRUE(fu.readFile(w + "Link", out)) << "resources may still be links";
    EXPECT_FALSE(fu.readPlainFile(w + "File", out, 2)) << "above the cap";
    fs::remove_all(dir);
}

// A backend installs the services it owns as one set and, when it ends, clears
// only those still its own: one a test installed since stays.
TEST(Services, ABackendInstallsItsOwnAndClearsOnlyThoseStillItsOwn) {
    struct Clip : engine::Clipboard {
        bool setText(const std::string&) override { return true; }
        std::string text() override { return ""; }
    };
    struct Opener : engine::Browser {
        bool open(const std::string&) override { return true; }
    };
    // Stands for a backend that owns a clipboard and a browser and leaves its other seven services
    // null.
    struct Owned_t {
        std::unique_ptr<engine::FileService> files;
        std::unique_ptr<engine::HttpClient> http;
        std::unique_ptr<engine::AudioService> audio;
        std::unique_ptr<engine::TextureLoader> textures;
        std::unique_ptr<engine::MessageBox> messageBox;
        std::unique_ptr<engine::TextInput> textInput;
        std::unique_ptr<engine::WebViewService> webViews;
        std::unique_ptr<Clip> clipboard = std::make_unique<Clip>();
        std::unique_ptr<Opener> browser = std::make_unique<Opener>();
    } owned;
    // A copy of the whole table, because installing replaces the null entries as well.
    const engine::Services before = engine::services();
    engine::installServices(engine::ServicesOf(owned));
    EXPECT_EQ(engine::services().browser, owned.browser.get());
    EXPECT_EQ(engine::services().clipboard, owned.clipboard.get());
    EXPECT_EQ(engine::services().files, nullptr) << "a service the backend does not have is not left over";

    Clip theTests;
    engine::services().clipboard = &theTests;
    // The browser entry still points at the backend's own object and is cleared; the clipboard
    // entry now points at theTests and stays.
    engine::removeServices(engine::ServicesOf(owned));
    EXPECT_EQ(engine::services().browser, nullptr);
    EXPECT_EQ(engine::services().clipboard, &theTests);
    // The table still points at the local theTests, so it is restored before that object ends.
    engine::services() = before;
}

}  // namespace
