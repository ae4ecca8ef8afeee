/*
 * Checks how atlas descriptions become sprite frames and how sprites built from them are drawn.
 * The fixture writes a picture and its property list through a headless runner and starts an empty
 * scene. The tests then load the atlas into the shared frame store, make sprites by frame name,
 * run one frame and compare the vertices in the draw list with positions or texture coordinates
 * worked out by hand. Sizes in the atlas are pixels, while sprites report design units, which are
 * half as many at content scale 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

// Wraps ready-made XML in the two dictionaries an atlas has. Nothing is escaped or checked, which
// lets the damaged cases pass in broken entries.
std::string plist(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames +
           "</dict>"
           "<key>metadata</key><dict>" +
           metadata + "</dict></dict></plist>";
}

// The three frames cover trimming, no trimming and rotation. The offset of trim.png follows from
// its sourceColorRect: the cut piece has its centre at (10 + 15, 20 + 20) = (25, 40) from the top
// left, the full picture at (50, 50), so the offset is -25 across and, with y pointing up, +10.
// The numbers must be changed together, or the landing test compares two different pictures.
const std::string kFormat2Frames =
    "<key>trim.png</key><dict><key>frame</key><string>{{0,0},{30,40}}</string>"
    "<key>offset</key><string>{-25,10}</string><key>rotated</key><false/>"
    "<key>sourceColorRect</key><string>{{10,20},{30,40}}</string>"
    "<key>sourceSize</key><string>{100,100}</string></dict>"
    "<key>whole.png</key><dict><key>frame</key><string>{{0,100},{100,100}}</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
    "<key>sourceSize</key><string>{100,100}</string></dict>"
    "<key>turned.png</key><dict><key>frame</key><string>{{100,0},{30,40}}</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
    "<key>sourceSize</key><string>{30,40}</string></dict>";
// The texture name is relative to the folder of the property list: atlas.png named in
// Image/atlas.plist is found as Image/atlas.png.
const std::string kFormat2Meta =
    "<key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string>";

// The runner's view is 640 x 1136 pixels over 320 x 568 design units; content scale 2.
class SpriteFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The picture has to exist before a test calls addAtlas, which fails when it cannot load
        // the texture. Its side of 256 is the divisor in the texture coordinates expected further
        // down.
        runner.writePng("Image/atlas.png", 256, 256);
        runner.writeResource("Image/atlas.plist", plist(kFormat2Frames, kFormat2Meta));
        scene = Scene::create();
        SceneRunner::shared().runFirstScene(scene);
    }
    void TearDown() override { scene.reset(); }

    // Corners (bl, br, tl, tr) of quad q of the last frame, back in design units.
    std::vector<Vec2> quad(size_t q) const {
        const DrawList& dl = SceneRunner::shared().drawList();
        std::vector<Vec2> out;
        for (size_t i = 0; i < 4; ++i) {
            // Each quad takes four vertices in a row, so quad 1 starts at index 4. With at(), a
            // sprite that was not drawn raises an exception instead of reading past the end.
            const DrawVertex& v = dl.vertices.at(q * 4 + i);
            out.push_back(SceneRunner::shared().view().pixelToDesign(Vec2(v.x, v.y)));
        }
        return out;
    }

    // Declared before scene, so that it is destroyed after it and the scene never outlives the
    // engine it runs in.
    HeadlessRunner runner;
    IntrusivePtr<Scene> scene;
};

TEST_F(SpriteFrameTest, LoadsAnAtlasAndRemovesItAsAWhole) {
    auto& cache = SpriteFrameStore::shared();
    ASSERT_TRUE(cache.addAtlas("Image/atlas.plist")) << cache.lastError();
    SpriteFrame* f = cache.find("trim.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRectInPixels(), Rect(0, 0, 30, 40));
    EXPECT_EQ(f->getOffsetInPixels(), Vec2(-25, 10));
    EXPECT_EQ(f->getOriginalSize(), Size(50, 50));  // design units at content scale 2
    EXPECT_TRUE(cache.find("turned.png")->isRotated());
    EXPECT_EQ(f->getTexture(), TextureStore::shared().find("Image/atlas.png"));
    // This frame shares the atlas's texture but was added by hand. It must survive removeAtlas, so
    // removal has to go by the frames the atlas brought in, not by their texture.
    cache.add(SpriteFrame::create(f->getTexture(), Rect(0, 0, 1, 1)), "loose.png");
    cache.removeAtlas("Image/atlas.plist");
    EXPECT_FALSE(cache.contains("trim.png"));
    EXPECT_TRUE(cache.contains("loose.png"));
}

TEST_F(SpriteFrameTest, OlderFrameFormatsReadTheSameGeometry) {
    struct Case {
        const char* name;
        std::string frame;
        int format;
    };
    // The same trimmed frame as trim.png, spelled with the keys of each format. Format 0 gives its
    // original height as -100, and the expected size of 100 x 100 shows that the sign is dropped.
    const Case cases[] = {
        {"format 0",
         "<key>x</key><integer>0</integer><key>y</key><integer>0</integer><key>width</key><integer>30</"
         "integer>"
         "<key>height</key><integer>40</integer><key>offsetX</key><real>-25</real><key>offsetY</"
         "key><real>10</real>"
         "<key>originalWidth</key><integer>100</integer><key>originalHeight</key><integer>-100</integer>",
         0},
        {"format 1",
         "<key>frame</key><string>{{0,0},{30,40}}</string><key>offset</key><string>{-25,10}</string>"
         "<key>sourceSize</key><string>{100,100}</string>",
         1},
        {"format 3",
         "<key>textureRect</key><string>{{0,0},{30,40}}</string><key>spriteOffset</key><string>{-25,10}</"
         "string>"
         "<key>spriteSourceSize</key><string>{100,100}</string><key>textureRotated</key><false/>",
         3},
    };
    for (const auto& c : cases) {
        std::string name = std::string("Image/f") + std::to_string(c.format) + ".plist";
        runner.writeResource(name,
                             plist("<key>t.png</key><dict>" + c.frame + "</dict>",
                                   "<key>format</key><integer>" + std::to_string(c.format) +
                                       "</integer><key>textureFileName</key><string>atlas.png</string>"));
        ASSERT_TRUE(SpriteFrameStore::shared().addAtlas(name)) << c.name;
        SpriteFrame* f = SpriteFrameStore::shared().find("t.png");
        EXPECT_EQ(f->getRectInPixels(), Rect(0, 0, 30, 40)) << c.name;
        EXPECT_EQ(f->getOffsetInPixels(), Vec2(-25, 10)) << c.name;
        EXPECT_EQ(f->getOriginalSizeInPixels(), Size(100, 100)) << c.name;
    }
}

TEST_F(SpriteFrameTest, DamagedAtlasesFailWithAClearErrorAndAddNothing) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        const char* error;
    };
    // Each case gets one stage further or breaks a different rule, and the error text tells which
    // check stopped it. The unknown format has an empty frame dictionary, yet the format is what
    // gets reported, so it is checked before the frame's contents. The last case has a valid frame
    // and fails only on its texture.
    const Case cases[] = {
        {"missing file", "", "cannot read"},
        {"cut short", plist(kFormat2Frames, kFormat2Meta).substr(0, 300), "not well-formed"},
        {"not a property list", "<html><body>oops</body></html>", "unknown value <html>"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no \"frames\""},
        {"key without value", plist("<key>a.png</key>", kFormat2Meta), "has no value"},
        {"broken rectangle",
         plist("<key>a.png</key><dict><key>frame</key><string>{{0,0},{30}}</string></dict>", kFormat2Meta),
         "no valid \"frame\""},
        {"unknown format", plist("<key>a.png</key><dict/>", "<key>format</key><integer>7</integer>"),
         "unknown frame format 7"},
        {"missing texture",
         plist("<key>a.png</key><dict><key>frame</key><string>{{0,0},{3,3}}</string></dict>",
               "<key>format</key><integer>2</integer><key>textureFileName</key><string>gone.png</string>"),
         "cannot load its texture"},
    };
    for (const auto& c : cases) {
        // The position in the array makes the file name unique, from bad_0 on, so no case can read
        // the file of another. For the missing file, bad_0.plist is simply never written.
        std::string name = std::string("Image/bad_") + std::to_string(&c - cases) + ".plist";
        if (!c.text.empty()) runner.writeResource(name, c.text);
        // Comparing the count before and after also catches frames that were stored before a later
        // step failed.
        size_t before = SpriteFrameStore::shared().count();
        EXPECT_FALSE(SpriteFrameStore::shared().addAtlas(name)) << c.name;
        EXPECT_NE(SpriteFrameStore::shared().lastError().find(c.error), std::string::npos)
            << c.name << ": " << SpriteFrameStore::shared().lastError();
        EXPECT_EQ(SpriteFrameStore::shared().count(), before) << c.name;
    }
}

// A trimmed frame must cover exactly the part of the untrimmed picture it was cut from.
TEST_F(SpriteFrameTest, TrimmedFramesLandWhereTheUntrimmedPictureWould) {
    ASSERT_TRUE(SpriteFrameStore::shared().addAtlas("Image/atlas.plist"));
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
    };
    // Worked through for the lower left corner (5, 20) of the trimmed part: with the bottom left
    // anchor at (160, 200) it lands at (165, 220). In the mirrored case the anchor is (25, 0) in
    // the box, so x is 160 + (5 - 25) * -2 = 200 and y is 200 + 20 * 1.5 = 230.
    const Case cases[] = {
        {"bottom left anchor", {0, 0}, 1, 1, 0},
        {"centred", {0.5f, 0.5f}, 1, 1, 0},
        {"mirrored and scaled", {0.5f, 0}, -2, 1.5f, 0},
        {"turned", {0.5f, 0.5f}, 1, 1, 30},
    };
    for (const auto& c : cases) {
        // Leaves the trimmed sprite as the only one drawn, so that quad 0 is its quad in each
        // round.
        scene->removeAllChildren();
        auto trimmed = Sprite::fromFrameName("trim.png");
        auto whole = Sprite::fromFrameName("whole.png");
        for (Sprite* s : {trimmed.get(), whole.get()}) {
            s->setAnchorPoint(c.anchor);
            s->setPosition(160, 200);
            s->setScaleX(c.scaleX);
            s->setScaleY(c.scaleY);
            s->setRotation(c.rotation);
        }
        // A trimmed sprite reports the size of its source picture, 50 x 50, not of the piece that
        // is left. Otherwise the same anchor would mean a different point in the two sprites.
        EXPECT_EQ(trimmed->getContentSize(), whole->getContentSize()) << c.name;
        // The whole sprite stays out of the scene: it is never drawn and only lends its transform
        // to work out the expected corners.
        scene->addChild(trimmed);
        runner.runFrames(1);
        // In the 100 x 100 px source the trimmed part is x 10..40, y 20..60 from the top:
        // in design units (y up) that is x 5..20, y 20..40 of the 50 x 50 box.
        std::vector<Vec2> want = {whole->convertToWorldSpace({5, 20}), whole->convertToWorldSpace({20, 20}),
                                  whole->convertToWorldSpace({5, 40}), whole->convertToWorldSpace({20, 40})};
        std::vector<Vec2> got = quad(0);
        for (int i = 0; i < 4; ++i) {
            // The corners went from design units to pixels and back in float arithmetic, so they
            // are compared with a tolerance.
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << c.name << " corner " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << c.name << " corner " << i;
        }
    }
}

TEST_F(SpriteFrameTest, RotatedFramesSampleTheTurnedRegion) {
    ASSERT_TRUE(SpriteFrameStore::shared().addAtlas("Image/atlas.plist"));
    auto s = Sprite::fromFrameName("turned.png");
    // The size is that of the upright picture, 30 x 40 pixels halved, although the atlas stores it
    // lying on its side.
    EXPECT_EQ(s->getContentSize(), Size(15, 20));
    scene->addChild(s);
    runner.runFrames(1);
    const DrawList& dl = SceneRunner::shared().drawList();
    // Stops the test here if the sprite was not drawn, since the loop below indexes four vertices
    // without a check.
    ASSERT_EQ(dl.vertices.size(), 4u);
    // The 30 x 40 picture is stored as 40 x 30 at (100, 0), turned clockwise: its
    // bottom left is the region's top left, its top right the region's bottom right.
    const float u0 = 100 / 256.0f, u1 = 140 / 256.0f, v1 = 30 / 256.0f;
    // Here x and y hold u and v, in the order bottom left, bottom right, top left, top right.
    // Going from left to right in the picture changes only v, and going from bottom to top only u,
    // which is the quarter turn.
    const Vec2 want[4] = {{u0, 0}, {u0, v1}, {u1, 0}, {u1, v1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(dl.vertices[i].u, want[i].x) << i;
        EXPECT_FLOAT_EQ(dl.vertices[i].v, want[i].y) << i;
    }
}

TEST_F(SpriteFrameTest, TextureRectResizesTheSprite) {
    ASSERT_TRUE(SpriteFrameStore::shared().addAtlas("Image/atlas.plist"));
    auto stick = Sprite::fromFrameName("whole.png");
    stick->setAnchorPoint(Vec2(0.5f, 0.0f));
    stick->setPosition(21, 171);
    Rect full = stick->getTextureRect();
    EXPECT_EQ(full, Rect(0, 50, 50, 50));
    // The rect is in design units with y counted downwards from the top of the texture. Keeping
    // the origin and cutting the height from 50 to 12.5 therefore keeps the upper quarter of the
    // picture.
    stick->setTextureRect(Rect(full.origin.x, full.origin.y, full.size.width, 12.5f));
    EXPECT_EQ(stick->getContentSize(), Size(50, 12.5f));
    // The anchor is halfway across, so the left edge is 21 - 50 / 2 = -4. The anchor's y is 0, so
    // the bottom edge stays at 171 whatever the height.
    EXPECT_EQ(stick->getBoundingBox(), Rect(-4, 171, 50, 12.5f));  // grows upward from its base
    scene->addChild(stick);
    runner.runFrames(1);
    const DrawList& dl = SceneRunner::shared().drawList();
    EXPECT_FLOAT_EQ(dl.vertices[2].v, 100 / 256.0f);  // top edge: the rect's top
    EXPECT_FLOAT_EQ(dl.vertices[0].v, 125 / 256.0f);  // bottom edge: 25 px further down
}

TEST_F(SpriteFrameTest, ContentScaleDecidesTheDesignSizeOfImages) {
    runner.writePng("pic.png", 64, 32);
    EXPECT_EQ(Sprite::create("pic.png")->getContentSize(), Size(32, 16));
    SceneRunner::shared().setContentScaleFactor(1.0f);
    // Takes the texture out of the store, so that the next create loads the picture anew under
    // factor 1.
    TextureStore::shared().remove("pic.png");
    EXPECT_EQ(Sprite::create("pic.png")->getContentSize(), Size(64, 32));
    EXPECT_FALSE(Sprite::create("absent.png"));
}

TEST_F(SpriteFrameTest, TextureStoreUnloadsThroughTheLoader) {
    runner.writePng("a.png", 4, 4);
    runner.writePng("b.png", 4, 4);
    // The sprite holds a reference to its texture, while b.png below is held by the store alone.
    // That difference decides what removeUnused may drop.
    auto keep = Sprite::create("a.png");
    TextureStore::shared().load("b.png");
    EXPECT_EQ(runner.textures().liveTextures(), 2u);
    TextureStore::shared().removeUnused();
    EXPECT_EQ(runner.textures().liveTextures(), 1u);  // b went, a is still drawn
    // This only gives up the store's reference. The sprite still needs the texture, so it goes
    // back to the loader when the sprite is released.
    TextureStore::shared().remove("a.png");
    EXPECT_EQ(runner.textures().liveTextures(), 1u);
    keep.reset();
    EXPECT_EQ(runner.textures().liveTextures(), 0u);
}

}  // namespace
