// The game's resources: every atlas, frame, picture, font and sound named in
// assets/manifest.txt loads through the engine's loaders, and the pictures the
// gameplay measures have the sizes it depends on.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>

#include "AssetCheck.h"
#include "AssetManifest.h"
#include "PngHeaderLoader.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/resources/TextureStore.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"
#include "engine/text/BitmapFont.h"

namespace treeline_assets {

// Readable test parameters in the test list.
void PrintTo(const AssetManifest::_tScreen& screen, std::ostream* os) { *os << "screen " << screen.name; }

namespace {

// Ends in a slash because file names are appended to it directly.
const std::string kAssetDir = std::string(TREELINE_ASSET_DIR) + "/";
constexpr float kContentScale = 2.0f;  // texture pixels per design unit
// Marks a GeometryCase value that is not checked. NaN compares unequal even to itself, so the test
// asks std::isnan; 0 could not serve, being a real expected bottom.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

// A test name made of letters, digits and underscores.
std::string testName(std::string text) {
    // gtest refuses other characters in parameter names, so walk0.png becomes walk0_png. Two texts
    // that differ only in punctuation would end up with the same name, which gtest refuses as
    // well. The cast keeps a negative char out of isalnum.
    for (char& ch : text) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return text;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "  " + l + "\n";
    return out;
}

// Installs file and texture services over assets/ for one test.
class AssetsFixture : public ::testing::Test {
protected:
    // The old services are copied before they are replaced, and the caches are emptied last so the
    // test starts with nothing loaded.
    void SetUp() override {
        m_saved = engine::services();
        m_files = std::make_unique<engine::StdFileService>(kAssetDir, ::testing::TempDir() + "treeline-assets/");
        engine::services().files = m_files.get();
        engine::services().textures = &m_loader;
        clearCaches();
    }
    // The caches are emptied while this fixture's services are still installed, so nothing loaded
    // through m_loader stays cached after the fixture is gone.
    void TearDown() override {
        clearCaches();
        engine::services() = m_saved;
    }
    // These stores are shared by the whole process: a frame left by one test could satisfy a
    // lookup in the next and hide a missing asset.
    static void clearCaches() {
        engine::SpriteFrameStore::shared().clear();
        engine::BitmapFont::unloadAll();
        engine::TextureStore::shared().clear();
    }

private:
    // The complete set of services as it was before the test; TearDown writes it back.
    engine::Services m_saved;
    // Owns the file service, while services().files holds just a plain pointer to it, so it has to
    // live until TearDown has restored the old set.
    std::unique_ptr<engine::StdFileService> m_files;
    PngHeaderLoader m_loader;
};

// Called while gtest builds its parameter list, outside any test and before a fixture exists, so
// it reads the file without the engine's services. ADD_FAILURE is used because ASSERT macros
// cannot stand in a function that returns a value; after a parse error the screens read so far are
// still returned and tested.
AssetManifest loadManifest() {
    AssetManifest m;
    std::string error;
    if (!AssetManifest::load(kAssetDir + "manifest.txt", m, error)) ADD_FAILURE() << error;
    return m;
}

// --- every screen of the manifest ------------------------------------------

class ScreenAssetsTest : public AssetsFixture, public ::testing::WithParamInterface<AssetManifest::_tScreen> {};

// One test per screen, with all its problems in a single message, so one run shows everything that
// is missing.
TEST_P(ScreenAssetsTest, EverythingItNamesLoads) {
    std::vector<std::string> problems = checkScreen(GetParam());
    EXPECT_TRUE(problems.empty()) << "screen " << GetParam().name << ":\n" << joined(problems);
}

// The screen name is used unchanged as the test name, so names in the manifest must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Manifest, ScreenAssetsTest, ::testing::ValuesIn(loadManifest().screens),
                         [](const ::testing::TestParamInfo<AssetManifest::_tScreen>& info) { return info.param.name; });

// --- a missing asset is reported, never passed over ------------------------

struct MissingCase {
    // Also becomes the test name through testName, so it must differ between cases.
    const char* what;
    AssetManifest::_tScreen screen;
    const char* expected;  // part of the problem line
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.what; }

class MissingAssetTest : public AssetsFixture, public ::testing::WithParamInterface<MissingCase> {};

// The expected text may stand in any of the reported lines; further problems do not fail the test.
// The ASSERT separates a screen that reports nothing from one that reports something else.
TEST_P(MissingAssetTest, IsReported) {
    std::vector<std::string> problems = checkScreen(GetParam().screen);
    ASSERT_FALSE(problems.empty()) << GetParam().what;
    EXPECT_NE(joined(problems).find(GetParam().expected), std::string::npos) << joined(problems);
}

// The defaults let a case fill in just the list it is about; the others stay empty and cannot add
// problems of their own.
AssetManifest::_tScreen screenWith(std::vector<std::string> atlases, std::vector<std::string> frames,
                                   std::vector<std::string> images = {},
                                   std::vector<AssetManifest::_tFont> fonts = {},
                                   std::vector<AssetManifest::_tSound> sounds = {}) {
    return AssetManifest::_tScreen{"case", std::move(atlases), std::move(frames), std::move(images),
                                   std::move(fonts), std::move(sounds)};
}

// Each case breaks one thing. tree01.png is a real frame that the geometry tests find once game2
// is loaded too, so with game1 alone it has to be reported. Listing the same atlas twice makes its
// frame names clash, and the font case asks for a control character.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingAssetTest,
    ::testing::Values(
        MissingCase{"frame in no atlas", screenWith({"Image/game/game1@2x.plist"}, {"nothing_here.png"}),
                    "no frame nothing_here.png"},
        MissingCase{"frame of an atlas the screen does not load",
                    screenWith({"Image/game/game1@2x.plist"}, {"tree01.png"}), "no frame tree01.png"},
        MissingCase{"atlas file", screenWith({"Image/game/missing@2x.plist"}, {}),
                    "atlas Image/game/missing@2x.plist"},
        MissingCase{"frame name in two atlases of a screen",
                    screenWith({"Image/game/game1@2x.plist", "Image/game/game1@2x.plist"}, {}),
                    "also in an earlier atlas"},
        MissingCase{"picture file", screenWith({}, {}, {"missing@2x.png"}), "no image missing@2x.png"},
        MissingCase{"font file", screenWith({}, {}, {}, {{"Image/font/missing.fnt", "0"}}),
                    "font Image/font/missing.fnt"},
        MissingCase{"font character", screenWith({}, {}, {}, {{"Image/font/score.fnt", "\x7f"}}), "has no"},
        MissingCase{"sound file", screenWith({}, {}, {}, {}, {{"Sound/missing.wav", false}}),
                    "no sound Sound/missing.wav"},
        MissingCase{"looping sound in a compressed format",
                    screenWith({}, {}, {}, {}, {{"Sound/continue.mp3", true}}), "must be a WAV"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return testName(info.param.what); });

// --- the geometry the gameplay measures -------------------------------------

// Tree widths (design units) per kind from assets/tree_widths.json.
struct TreeTable {
    // Indexed by kind; stays empty when the list is not found.
    std::vector<float> kinds;
    float start = 0;
};

// A missing file gives empty text and so an empty table with start 0 rather than an error.
// TreeTableTest catches that by requiring 16 kinds; without it the per-kind geometry cases would
// quietly disappear.
TreeTable readTreeTable() {
    std::ifstream in(kAssetDir + "tree_widths.json");
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    TreeTable t;
    std::smatch m;
    // The capture runs to the first closing bracket, so the list must be flat.
    if (std::regex_search(text, m, std::regex("\"kinds\"\\s*:\\s*\\[([^\\]]*)\\]"))) {
        // Copied into a named string because the regex iterators point into it during the loop.
        std::string list = m[1];
        // Takes digits and dots only: "12.5, 30" gives 12.5 and 30, but a sign or an exponent
        // would not be understood.
        std::regex number("[0-9.]+");
        for (auto it = std::sregex_iterator(list.begin(), list.end(), number); it != std::sregex_iterator(); ++it)
            t.kinds.push_back(std::stof(it->str()));
    }
    if (std::regex_search(text, m, std::regex("\"start\"\\s*:\\s*([0-9.]+)"))) t.start = std::stof(m[1]);
    return t;
}

// Kinds count from 0 and file names from 1: kind 0 is tree01.png, kind 14 is tree15.png, and kind
// 15, the goal, has its own name. tree00.png is the start tree and is not a kind.
std::string treeFrame(size_t kind) {
    return kind == 15 ? std::string("tree_end.png") : expandPattern("tree%02d.png", static_cast<int>(kind) + 1);
}

// One picture as the play screen places it: centred at (x, centreY).
struct GeometryCase {
    std::string frame;
    // Height of the centre of the untrimmed picture in design units, y pointing up.
    float centreY;
    float width;         // design units; kAny: not checked
    float sourceHeight;  // design units; kAny: not checked
    float bottom;        // lowest drawn y once placed; kAny: not checked
    float top;           // highest drawn y once placed; kAny: not checked
    // Applies to bottom and top; width and source height are always held to 0.01.
    float tolerance;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.frame << " at y = " << c.centreY; }

// Evaluated while the tests are registered, so it may use the JSON file but not the sprite frames,
// which are loaded later in SetUp. A source height of twice centreY puts the untrimmed picture's
// lower edge at 0: 173 - 346 / 2 = 0, and 172.6 - 345.2 / 2 = 0.
std::vector<GeometryCase> geometryCases() {
    TreeTable t = readTreeTable();
    std::vector<GeometryCase> cases;
    // the start tree and the platforms: drawn from y = 0 up to the walkable top at 171
    cases.push_back({"tree00.png", 173.0f, t.start, 346.0f, 0.0f, 171.0f, 0.01f});
    for (size_t k = 0; k < t.kinds.size(); ++k) {
        bool goal = k == 15;  // the goal tree carries a flag above its top
        cases.push_back({treeFrame(k), 172.6f, t.kinds[k], 345.2f, 0.0f, goal ? kAny : 171.0f, 0.01f});
    }
    // the hero stands at y = 188 with the feet on the walkable top
    for (std::string f : {"player.png", "walk0.png", "walk1.png", "walk2.png", "walk3.png", "power0.png",
                          "power1.png", "kick0.png", "kick1.png", "kick2.png", "kick3.png"}) {
        // A source height of 34 around 188 spans 171 to 205, so the feet must reach the very
        // bottom of the source picture. The tolerance of 0.5 units is one texture pixel.
        cases.push_back({f, 188.0f, kAny, 34.0f, 171.0f, kAny, 0.5f});
    }
    for (std::string f : {"climbing0.png", "climbing1.png", "climbing2.png", "climbing3.png", "fall.png"}) {
        // These poses need the common source height of 34 but no particular lower edge, so bottom
        // stays unchecked.
        cases.push_back({f, 188.0f, kAny, 34.0f, kAny, kAny, 0.5f});
    }
    return cases;
}

class GeometryTest : public AssetsFixture, public ::testing::WithParamInterface<GeometryCase> {
protected:
    // The base SetUp has to come first: it installs the loaders and empties the caches, which
    // would throw away atlases added earlier. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        AssetsFixture::SetUp();
        for (const char* atlas : {"Image/game/game1@2x.plist", "Image/game/game2@2x.plist"})
            ASSERT_TRUE(engine::SpriteFrameStore::shared().addAtlas(atlas));
    }
};

TEST_P(GeometryTest, FitsThePlayScreen) {
    const GeometryCase& c = GetParam();
    engine::SpriteFrame* f = engine::SpriteFrameStore::shared().find(c.frame);
    ASSERT_NE(f, nullptr) << c.frame;
    const engine::Size source = f->getOriginalSizeInPixels();
    const engine::Rect& rect = f->getRectInPixels();
    // The atlas stores the picture trimmed, and the offset leads from the source's centre to the
    // centre of the part that was kept. For tree00.png a kept height of 342 pixels with an offset
    // of -175 gives 173 - 87.5 = 85.5, and 85.5 plus or minus 85.5 gives the expected 0 and 171.
    float keptCentre = c.centreY + f->getOffsetInPixels().y / kContentScale;
    float bottom = keptCentre - rect.size.height / kContentScale / 2;
    float top = keptCentre + rect.size.height / kContentScale / 2;
    if (!std::isnan(c.width)) {
        // Width is measured on the source picture, not on the trimmed rectangle, so transparent
        // margins count.
        EXPECT_NEAR(source.width / kContentScale, c.width, 0.01f) << c.frame;
    }
    if (!std::isnan(c.sourceHeight)) {
        EXPECT_NEAR(source.height / kContentScale, c.sourceHeight, 0.01f) << c.frame;
    }
    if (!std::isnan(c.bottom)) {
        EXPECT_NEAR(bottom, c.bottom, c.tolerance) << c.frame;
    }
    if (!std::isnan(c.top)) {
        EXPECT_NEAR(top, c.top, c.tolerance) << c.frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, GeometryTest, ::testing::ValuesIn(geometryCases()),
                         [](const ::testing::TestParamInfo<GeometryCase>& info) { return testName(info.param.frame); });

// Kinds 0 to 14 must grow strictly, equal neighbours fail; the goal, kind 15, is left out of the
// comparison. The ASSERT on the size keeps the indexing in range.
TEST(TreeTableTest, WidensWithTheKindUpToTheGoal) {
    TreeTable t = readTreeTable();
    ASSERT_EQ(t.kinds.size(), 16u);
    for (size_t k = 1; k < 15; ++k) EXPECT_LT(t.kinds[k - 1], t.kinds[k]) << "kind " << k;
}

class PlayPictureTest : public AssetsFixture {};

TEST_F(PlayPictureTest, StickReachesTheFarthestTree) {
    ASSERT_TRUE(engine::SpriteFrameStore::shared().addAtlas("Image/game/game1@2x.plist"));
    engine::SpriteFrame* f = engine::SpriteFrameStore::shared().find("stick.png");
    ASSERT_NE(f, nullptr);
    const engine::Rect& r = f->getRectInPixels();
    // the stick shows the top part of its rectangle, so the frame must be untrimmed
    EXPECT_EQ(r.size.height, f->getOriginalSizeInPixels().height);
    // In texture pixels: at least 620 high and between 4 and 16 wide.
    EXPECT_GE(r.size.height / kContentScale, 310.0f);
    EXPECT_GE(r.size.width / kContentScale, 2.0f);
    EXPECT_LE(r.size.width / kContentScale, 8.0f);
}

TEST_F(PlayPictureTest, BackgroundsCoverTheScreenWidthAtScale125) {
    for (const char* atlas : {"Image/bg_game/bg_game1@2x.plist", "Image/bg_game/bg_game2@2x.plist"})
        ASSERT_TRUE(engine::SpriteFrameStore::shared().addAtlas(atlas));
    for (const char* name : {"bg_game_0.png", "bg_game_1.png", "bg_game_night_0.png", "bg_game_night_1.png"}) {
        engine::SpriteFrame* f = engine::SpriteFrameStore::shared().find(name);
        ASSERT_NE(f, nullptr) << name;
        // 319 / 1.25 is 255.2 design units, so a picture must be at least 511 texture pixels wide
        // to pass.
        EXPECT_GE(f->getOriginalSizeInPixels().width / kContentScale * 1.25f, 319.0f) << name;
    }
}

// --- the manifest reader ----------------------------------------------------

struct ParseCase {
    const char* text;
    bool ok;
    std::vector<std::string> frames;  // of the last screen, when ok
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Needs no fixture of services, since parse works on text alone.
class ManifestParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ManifestParseTest, Reads) {
    AssetManifest m;
    std::string error;
    // An ASSERT, because the frames are compared only after the expected outcome; a successful
    // parse guarantees at least one screen, which makes back() valid.
    ASSERT_EQ(AssetManifest::parse(GetParam().text, m, error), GetParam().ok) << error;
    if (GetParam().ok) {
        EXPECT_EQ(m.screens.back().frames, GetParam().frames);
    }
}

// The last four cases must fail: an entry before any screen, a pattern without a count, an unknown
// kind and empty text. Tests are named by index because the texts contain spaces and line breaks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestParseTest,
    ::testing::Values(ParseCase{"screen a\nframe x.png\n", true, {"x.png"}},
                      ParseCase{"# note\nscreen a\npattern walk%d.png 3\n", true, {"walk0.png", "walk1.png", "walk2.png"}},
                      ParseCase{"screen a\npattern tree%02d.png 2\n", true, {"tree00.png", "tree01.png"}},
                      ParseCase{"screen a\n\n  frame y.png\nscreen b\nframe z.png\n", true, {"z.png"}},
                      ParseCase{"frame x.png\n", false, {}}, ParseCase{"screen a\npattern walk%d.png\n", false, {}},
                      ParseCase{"screen a\nsprite x.png\n", false, {}}, ParseCase{"", false, {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "text" + std::to_string(info.index); });

}  // namespace
}  // namespace treeline_assets
