// The engine's nodes drawn by the desktop backend on the offscreen driver, checked
// pixel by pixel. The frame is 200 x 200 pixels showing a 100 x 100 design area at
// a content scale of 2: one design unit is two pixels, one texture pixel is one
// frame pixel. A design point (x, y) lands on pixel (2x, 200 - 2y).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "OffscreenDrivers.h"
#include "engine/Engine.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using engine::sdl::Runner;
using engine::sdl::SdlRenderer;

// 0xRRGGBB without alpha, the form a frame pixel has after its low byte is shifted out.
constexpr uint32_t RED = 0xff0000, BLUE = 0x0000ff, GREEN = 0x00ff00, WHITE = 0xffffff;

// A PNG made of solid rectangles, written by code.
struct Block {
    // Position and size in image pixels, with y counted down from the top. The colour is
    // 0xRRGGBBAA, unlike the constants above.
    int x, y, w, h;
    uint32_t rgba;
};
// Starts from a fully transparent picture and fills the blocks in order, so a later block
// overwrites an earlier one. Returns false if the surface cannot be made or the file cannot be
// saved.
bool writePng(const fs::path& path, int w, int h, const std::vector<Block>& blocks) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, 0);
    for (const Block& b : blocks) {
        SDL_Rect r{b.x, b.y, b.w, b.h};
        // SDL_FillRect stores the value without blending, so the block's alpha reaches the file as
        // given.
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, uint8_t(b.rgba >> 24), uint8_t(b.rgba >> 16), uint8_t(b.rgba >> 8),
                                        uint8_t(b.rgba)));
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The temporary stream closes at the end of the statement, so the text is on disk when the
// function returns.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The image, atlas and font files are written once for the suite. Each test then opens its own
// runner on them and drives single frames through draw(), without an application or run().
class SceneRenderingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("treeline-scene-" + std::to_string(::getpid()));
        // Creates Image as well as Image/font, the paths the tests use relative to the asset root.
        fs::create_directories(s_dir / "Image" / "font");
        // 20 x 10: left half red, right half blue.
        ASSERT_TRUE(writePng(s_dir / "Image/bar.png", 20, 10, {{0, 0, 10, 10, 0xff0000ff}, {10, 0, 10, 10, 0x0000ffff}}));
        // Atlas: a trimmed green square at (0, 0), and at (16, 0) an 8 x 4 picture stored
        // turned clockwise (4 wide, 8 high): its left half (red) is the top, its right half (blue) the bottom.
        ASSERT_TRUE(writePng(s_dir / "Image/atlas.png", 32, 32,
                             {{0, 0, 8, 8, 0x00ff00ff}, {16, 0, 4, 4, 0xff0000ff}, {16, 4, 4, 4, 0x0000ffff}}));
        // dot.png keeps 8 x 8 pixels of a 20 x 20 original, cut at (10, 10). Their centre is (14,
        // 14) against the original's (10, 10), hence the offset {4,-4}: 4 right and, with y
        // pointing up, 4 down. For turned.png the frame size is the upright 8 x 4, though the
        // atlas holds it 4 wide and 8 high.
        writeText(s_dir / "Image/atlas.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>dot.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{8,8}}</string>
      <key>offset</key><string>{4,-4}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{10,10},{8,8}}</string>
      <key>sourceSize</key><string>{20,20}</string>
    </dict>
    <key>turned.png</key>
    <dict>
      <key>frame</key><string>{{16,0},{8,4}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{8,4}}</string>
      <key>sourceSize</key><string>{8,4}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>atlas.png</string>
    <key>size</key><string>{32,32}</string>
  </dict>
</dict>
</plist>
)");
        // A bitmap font whose "A" is a solid white 6 x 8 block.
        ASSERT_TRUE(writePng(s_dir / "Image/font/block.png", 16, 16, {{0, 0, 6, 8, 0xffffffff}}));
        // Character 65 is "A". Its advance of 6 and the line height of 8 equal the size of the
        // block, so a label "A" has no margin around the glyph.
        writeText(s_dir / "Image/font/block.fnt",
                  "info face=\"Block\" size=8 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
                  "padding=0,0,0,0 spacing=0,0\n"
                  "common lineHeight=8 base=8 scaleW=16 scaleH=16 pages=1 packed=0\n"
                  "page id=0 file=\"block.png\"\n"
                  "chars count=1\n"
                  "char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0\n");
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(s_dir, ec);
    }

    // A new runner for each test, opened but not run.
    void SetUp() override {
        fixtures::useOffscreenDrivers();
        sdl::RunnerOptions o;
        o.windowWidth = 200;
        o.windowHeight = 200;
        o.frames = 1;
        o.assetRoot = s_dir.string();
        o.dataDir = (s_dir / "data").string();
        m_runner = std::make_unique<Runner>(o);
        ASSERT_TRUE(m_runner->open()) << SDL_GetError();
        int w = 0, h = 0;
        // Every expected position below assumes a 200 x 200 frame, so another pixel size stops the
        // test here and not in a puzzling colour mismatch.
        ASSERT_TRUE(m_runner->window().pixelSize(w, h));
        ASSERT_EQ(w, 200);
        ASSERT_EQ(h, 200);
    }
    // Destroys the runner while its asset directory still exists; the directory goes only after
    // the last test.
    void TearDown() override { m_runner.reset(); }

    // Runs a scene built by fill for one frame and returns what was drawn.
    SdlRenderer::Pixels_t draw(const std::function<void(Node& root)>& fill) {
        SceneRunner& d = SceneRunner::shared();
        // Tests call draw() several times on the same shared scene runner. The reset comes first,
        // and the frame size, design size and content scale are set again after it, so each
        // drawing starts from the same state.
        d.reset();
        d.view().setFrameSize(200, 200);
        d.view().setDesignResolutionSize(100, 100, View::ResolutionPolicy::ShowAll);
        d.setContentScaleFactor(2.0f);
        IntrusivePtr<Scene> scene = Scene::create();
        // The scene is filled before it is started, so the single frame below already shows all
        // its nodes.
        fill(*scene);
        d.runFirstScene(scene);
        m_runner->frame(1.0f / 60.0f);
        SdlRenderer::Pixels_t px;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the pixels.
        EXPECT_TRUE(m_runner->renderer()->readPixels(px));
        return px;
    }

    static fs::path s_dir;
    std::unique_ptr<Runner> m_runner;
};
fs::path SceneRenderingTest::s_dir;

// Colour channels within tol of each other.
::testing::AssertionResult rgbNear(const SdlRenderer::Pixels_t& px, int x, int y, uint32_t rgb, int tol = 3) {
    // A frame pixel is 0xRRGGBBAA; the shift drops alpha, which is not compared.
    uint32_t got = px.at(x, y) >> 8;
    for (int shift : {16, 8, 0}) {
        int a = int((got >> shift) & 0xff), b = int((rgb >> shift) & 0xff);
        // A difference equal to tol still passes. The first channel that is too far off ends the
        // comparison, and the message shows both whole colours.
        if (std::abs(a - b) > tol) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d) is %06x, want %06x", x, y, got, rgb);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// The bounding box of pixels for which pred holds; empty (w == 0) when none.
struct Box {
    // The start values are inside out, so the first matching pixel replaces all four. x1 and y1
    // lie one past the last pixel, which makes x1 - x0 the width. If nothing matches, count stays
    // 0 and the edges are meaningless.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
};
// Visits the whole frame and passes pred the colour as 0xRRGGBB, without alpha.
Box boxOf(const SdlRenderer::Pixels_t& px, const std::function<bool(uint32_t rgb)>& pred) {
    Box b;
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            if (!pred(px.at(x, y) >> 8)) continue;
            ++b.count;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            // One past the pixel, so a single pixel at x = 5 gives 5..6, a width of 1.
            b.x1 = std::max(b.x1, x + 1);
            b.y1 = std::max(b.y1, y + 1);
        }
    }
    return b;
}

TEST_F(SceneRenderingTest, ColourLayersShowTheirColourAndOpacity) {
    struct Case {
        const char* name;
        Color colour;
        int opacity;       // -1: keep the colour's alpha
        Color under;     // a full layer below, alpha 0 for none
        uint32_t expected; // inside the layer (10..40 design units)
    };
    // Red at alpha 128 over black gives 255 * 128 / 255 = 128, or 0x80. Blue at opacity 64 over
    // white leaves 255 - 64 = 191, or 0xbf, in red and green, while blue stays 0xff. Opacity 0
    // must leave the lower colour untouched.
    const std::vector<Case> cases = {
        {"opaque", Color(200, 40, 10, 255), -1, Color(0, 0, 0, 0), 0xc8280a},
        {"alpha of the colour is the opacity", Color(255, 0, 0, 128), -1, Color(0, 0, 0, 0), 0x800000},
        {"setOpacity over another layer", Color(0, 0, 255, 255), 64, Color(255, 255, 255, 255), 0xbfbfff},
        {"opacity 0 shows what is below", Color(0, 0, 255, 255), 0, Color(0, 200, 0, 255), 0x00c800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto px = draw([&](Node& root) {
            // Z order 0 against 1 for the tested layer keeps this one underneath. With alpha 0 no
            // lower layer is added and the cleared black frame shows.
            if (c.under.a) root.addChild(ColorLayer::create(c.under), 0);
            IntrusivePtr<ColorLayer> layer = ColorLayer::create(c.colour, 30, 30);
            layer->setPosition(10, 10);
            // Skipped for -1, so that the alpha given to create() is what decides the opacity.
            if (c.opacity >= 0) layer->setOpacity(static_cast<uint8_t>(c.opacity));
            root.addChild(layer, 1);
        });
        // Design (10, 10)-(40, 40) is pixels x 20..80, y 120..180.
        EXPECT_TRUE(rgbNear(px, 50, 150, c.expected));
        // This and the next probe sit one pixel inside opposite corners, so a layer that is
        // shifted or too small by a few pixels is caught.
        EXPECT_TRUE(rgbNear(px, 21, 178, c.expected));
        EXPECT_TRUE(rgbNear(px, 79, 121, c.expected));
        uint32_t outside = c.under.a ? (uint32_t(c.under.r) << 16 | uint32_t(c.under.g) << 8 | c.under.b) : 0;
        // Five pixels beyond the right, top and bottom edges in turn, where only the lower layer
        // or black may show.
        EXPECT_TRUE(rgbNear(px, 85, 150, outside));
        EXPECT_TRUE(rgbNear(px, 50, 115, outside));
        EXPECT_TRUE(rgbNear(px, 50, 185, outside));
    }
}

TEST_F(SceneRenderingTest, RotatedAndMirroredSpritesLandOnTheirPixels) {
    // bar.png is 20 x 10 pixels = 10 x 5 units, centred on design (50, 50) = pixel (100, 100).
    struct Probe {
        // A frame pixel, y counted down from the top, and the colour it must have.
        int x, y;
        uint32_t rgb;
    };
    struct Case {
        const char* name;
        std::function<void(Node& root)> fill;
        std::vector<Probe> probes;
    };
    const uint32_t BG = 0x000000;
    // Upright, the bar covers pixels x 90..110 and y 95..105. Probes 8 pixels from the centre
    // therefore hit it along its length and miss it across. For the 45 degree case, 6 pixels on
    // both axes is about 8.5 along the bar, still inside its half length of 10.
    const std::vector<Case> cases = {
        {"upright",
         [](Node& root) {
             auto s = Sprite::create("Image/bar.png");
             s->setPosition(50, 50);
             root.addChild(s);
         },
         {{92, 100, RED}, {108, 100, BLUE}, {100, 92, BG}, {100, 108, BG}}},
        {"rotated 90 degrees clockwise: the right end points down",
         [](Node& root) {
             auto s = Sprite::create("Image/bar.png");
             s->setPosition(50, 50);
             s->setRotation(90);
             root.addChild(s);
         },
         {{100, 92, RED}, {100, 108, BLUE}, {92, 100, BG}, {108, 100, BG}}},
        {"rotated by its parent, 45 degrees counter-clockwise",
         [](Node& root) {
             auto parent = Node::create();
             parent->setPosition(50, 50);
             parent->setRotation(-45);
             auto s = Sprite::create("Image/bar.png");
             parent->addChild(s);
             root.addChild(parent);
         },
         // The bar's axis now runs from bottom left (red) to top right (blue) on screen.
         {{94, 106, RED}, {106, 94, BLUE}, {94, 94, BG}, {106, 106, BG}}},
        {"mirrored by a parent's negative scale",
         [](Node& root) {
             auto parent = Node::create();
             parent->setPosition(50, 50);
             parent->setScaleX(-1);
             auto s = Sprite::create("Image/bar.png");
             parent->addChild(s);
             root.addChild(parent);
         },
         {{92, 100, BLUE}, {108, 100, RED}}},
        {"flipped inside its box",
         [](Node& root) {
             auto s = Sprite::create("Image/bar.png");
             s->setPosition(50, 50);
             s->setFlippedX(true);
             root.addChild(s);
         },
         {{92, 100, BLUE}, {108, 100, RED}}},
        {"non-uniform scale of a parent under a rotation",
         [](Node& root) {
             auto parent = Node::create();
             parent->setPosition(50, 50);
             parent->setScale(2.0f);
             // Comes after setScale, which sets both axes, so the parent ends up with 2 across and
             // 0.5 up. The other order would lose the 0.5.
             parent->setScaleY(0.5f);
             auto s = Sprite::create("Image/bar.png");
             s->setRotation(90);
             parent->addChild(s);
             root.addChild(parent);
         },
         // Turned upright first, then stretched: 10 px wide x 20 px high becomes 20 x 10.
         {{100, 97, RED}, {100, 103, BLUE}, {108, 97, RED}, {100, 90, BG}, {112, 100, BG}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto px = draw(c.fill);
        // A wider tolerance than the default 3, as rotated and scaled edges may blend slightly.
        for (const Probe& p : c.probes) EXPECT_TRUE(rgbNear(px, p.x, p.y, p.rgb, 8));
    }
}

TEST_F(SceneRenderingTest, AtlasFramesTrimmedAndRotatedAreDrawnInPlace) {
    // Draws one named frame at the centre. The sprite is handed out through the reference so that
    // its size can be checked after the drawing.
    auto drawFrame = [&](const char* name, IntrusivePtr<Sprite>& sprite) {
        return draw([&](Node& root) {
            // A failing ASSERT inside this lambda leaves only the lambda, and draw() carries on.
            // That is why the callers check the sprite again before using it.
            ASSERT_TRUE(SpriteFrameStore::shared().addAtlas("Image/atlas.plist"))
                << SpriteFrameStore::shared().lastError();
            sprite = Sprite::fromFrameName(name);
            ASSERT_TRUE(sprite);
            sprite->setPosition(50, 50);
            root.addChild(sprite);
        });
    };
    // Compares the edges and then the area: a count equal to width times height means the box has
    // no holes.
    auto expectBox = [](const Box& b, int x0, int y0, int x1, int y1) {
        EXPECT_EQ(b.x0, x0);
        EXPECT_EQ(b.y0, y0);
        EXPECT_EQ(b.x1, x1);
        EXPECT_EQ(b.y1, y1);
        EXPECT_EQ(b.count, (x1 - x0) * (y1 - y0)) << "a solid rectangle";
    };
    {
        SCOPED_TRACE("trimmed");
        IntrusivePtr<Sprite> sprite;
        auto px = drawFrame("dot.png", sprite);
        ASSERT_TRUE(sprite);
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, 10);   // the untrimmed 20 x 20 px
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, 10);
        // The original box is centred on (100, 100); the 8 x 8 trimmed part sits 4 px
        // right of and 4 px below that centre.
        expectBox(boxOf(px, [](uint32_t rgb) { return rgb == GREEN; }), 100, 100, 108, 108);
        // No third colour may appear, neither a blended fringe nor pixels from the atlas frame
        // next to this one.
        EXPECT_EQ(boxOf(px, [](uint32_t rgb) { return rgb != 0 && rgb != GREEN; }).count, 0);
    }
    {
        SCOPED_TRACE("stored turned");
        IntrusivePtr<Sprite> sprite;
        auto px = drawFrame("turned.png", sprite);
        ASSERT_TRUE(sprite);
        // 8 x 4 pixels at a content scale of 2 are 4 x 2 units, the upright size and not the
        // stored one.
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, 4);
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, 2);
        // Upright 8 x 4 px centred on (100, 100): red on the left, blue on the right. The
        // software rasteriser may put the seam between them one pixel off.
        expectBox(boxOf(px, [](uint32_t rgb) { return rgb == RED || rgb == BLUE; }), 96, 98, 104, 102);
        Box red = boxOf(px, [](uint32_t rgb) { return rgb == RED; });
        Box blue = boxOf(px, [](uint32_t rgb) { return rgb == BLUE; });
        EXPECT_EQ(red.x0, 96);
        EXPECT_EQ(blue.x1, 104);
        // The two halves must meet with no gap or overlap, even where the seam itself is a pixel
        // off.
        EXPECT_EQ(red.x1, blue.x0);
        EXPECT_NEAR(red.x1, 100, 1);
        EXPECT_EQ(red.y0, 98);
        EXPECT_EQ(red.y1, 102);
    }
    // The frame store is shared between tests, so the atlas is dropped here and does not stay
    // behind for the next one.
    SpriteFrameStore::shared().clear();
}

TEST_F(SceneRenderingTest, BitmapFontLabelIsTinted) {
    struct Case {
        Color tint;
        uint32_t rgb;
    };
    // The glyph in the file is white, so multiplying it by the tint must give the tint itself;
    // white checks that the glyph is otherwise unchanged.
    for (const Case& c : std::vector<Case>{{Color(255, 0, 0), RED}, {Color(0, 255, 0), GREEN},
                                           {Color(255, 255, 255), WHITE}}) {
        SCOPED_TRACE(c.rgb);
        auto px = draw([&](Node& root) {
            auto label = BitmapText::create("A", "Image/font/block.fnt");
            ASSERT_TRUE(label);
            label->setPosition(50, 50);
            label->setColor(c.tint);
            root.addChild(label);
        });
        // The 6 x 8 px glyph is the whole label, centred on (100, 100).
        Box b = boxOf(px, [](uint32_t rgb) { return rgb != 0; });
        EXPECT_EQ(b.x0, 97);
        EXPECT_EQ(b.y0, 96);
        EXPECT_EQ(b.x1, 103);
        EXPECT_EQ(b.y1, 104);
        // 6 x 8 = 48 pixels, so the glyph is solid and drawn at its exact size.
        EXPECT_EQ(b.count, 48);
        EXPECT_TRUE(rgbNear(px, 100, 100, c.rgb));
    }
}

TEST_F(SceneRenderingTest, JapaneseSystemFontLabelDraws) {
    // Declared outside the lambda so that the label outlives draw() and its texture and size can
    // be read.
    IntrusivePtr<SystemText> label;
    auto px = draw([&](Node& root) {
        label = SystemText::create("通信中・・", "Arial-BoldMT", 12);
        label->setPosition(50, 50);
        label->setColor(Color(255, 255, 0));
        root.addChild(label);
    });
    ASSERT_TRUE(label->getTexture()) << "the text rendered";
    // In design units. Half the width in pixels is size.width * 2 / 2, so the label reaches from
    // 100 - size.width to 100 + size.width, and the checks below allow one pixel more on each
    // side.
    Size size = label->getContentSize();
    // Five characters at size 12 come to about 60 units; 50 leaves room for differences between
    // fonts.
    EXPECT_GT(size.width, 5 * 10.0f) << "five characters of about one em";
    Box b = boxOf(px, [](uint32_t rgb) { return rgb != 0; });
    EXPECT_GT(b.count, 200) << "glyph pixels";
    // Inside the label's box, which is centred on (100, 100).
    EXPECT_GE(b.x0, int(100 - size.width) - 1);
    EXPECT_LE(b.x1, int(100 + size.width) + 1);
    EXPECT_GE(b.y0, int(100 - size.height) - 1);
    EXPECT_LE(b.y1, int(100 + size.height) + 1);
    // Smoothed glyph edges mix yellow with black, neither of which has blue. The threshold of 8
    // ignores rounding.
    Box blue = boxOf(px, [](uint32_t rgb) { return (rgb & 0xff) > 8; });
    EXPECT_EQ(blue.count, 0) << "a yellow tint leaves no blue";
}

TEST_F(SceneRenderingTest, FrameTimeFigure) {
    // Not a check: how long the software renderer takes for a busy frame.
    auto px = draw([&](Node& root) {
        // The positions repeat after 100 sprites, so ten lie at each point, turned to different
        // angles and overlapping.
        for (int i = 0; i < 1000; ++i) {
            auto s = Sprite::create("Image/bar.png");
            s->setPosition(float(i % 100), float((i * 7) % 100));
            s->setRotation(float(i % 360));
            root.addChild(s);
        }
    });
    // Timing starts after draw() has produced the first frame, so loading the texture is not
    // counted. The figure is an average over 20 frames and is only printed, as it depends on the
    // machine.
    auto start = std::chrono::steady_clock::now();
    const int frames = 20;
    for (int i = 0; i < frames; ++i) m_runner->frame(1.0f / 60.0f);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    std::printf("  [figure] 1000 rotated sprites, 200x200 software frame: %.2f ms per frame\n", ms);
    // The one check looks at the frame from draw(), to confirm that the sprites were really
    // visible.
    EXPECT_GT(boxOf(px, [](uint32_t rgb) { return rgb == RED || rgb == BLUE; }).count, 1000);
}

}  // namespace
