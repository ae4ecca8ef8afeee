// What a window shows beyond the design area: the window in design units, the
// draw list's clips (the screen kept to its design area, scenery and shades not),
// the strips that repeat a picture across the window, and the scene runner laying
// scenery out again when the frame changes size.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace engine {
namespace {

bool SameClip(const ClipRect& a, const ClipRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(View, TheWindowRectIsTheWholeFrameInDesignUnits) {
    struct Case {
        const char* name;
        float fw, fh, dh;
        Rect want;
    };
    const Case cases[] = {
        {"the layout's own screen", 640, 1136, 568, Rect(0, 0, 320, 568)},
        {"full HD: 345 units each side", 1920, 1080, 568, Rect(-344.889f, 0, 1009.778f, 568)},
        {"a resized tall window: rows above and below", 600, 1400, 568, Rect(0, -89.333f, 320, 746.667f)},
        {"a tall design area filling its window", 600, 1400, 746.667f, Rect(0, 0, 320, 746.667f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View v;
        v.setFrameSize(c.fw, c.fh);
        v.setDesignResolutionSize(320, c.dh, View::ResolutionPolicy::ShowAll);
        const Rect r = v.getWindowRect();
        EXPECT_NEAR(r.getMinX(), c.want.getMinX(), 0.01f);
        EXPECT_NEAR(r.getMinY(), c.want.getMinY(), 0.01f);
        EXPECT_NEAR(r.size.width, c.want.size.width, 0.01f);
        EXPECT_NEAR(r.size.height, c.want.size.height, 0.01f);
    }
}

TEST(DrawListBuilder, TheScreenKeepsToItsDesignAreaAndWhatLiftsTheAreaDoesNot) {
    View view;
    view.setFrameSize(1280, 720);
    view.setDesignResolutionSize(320, 568, View::ResolutionPolicy::ShowAll);
    DrawList dl;
    DrawListBuilder b;
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    const Vec2 quad[4] = {{-100, 0}, {420, 0}, {-100, 568}, {420, 568}};
    b.begin(dl, view);
    b.pushArea(true);
    b.addQuad(1, quad, uvs, Color::WHITE);  // the screen: its design area
    b.pushArea(false);
    b.addQuad(2, quad, uvs, Color::WHITE);  // scenery: the whole frame
    b.pushClip(Rect(0, 0, 160, 100));
    b.addQuad(3, quad, uvs, Color::WHITE);  // a clip of its own still applies
    b.popClip();
    b.popArea();
    b.pushClip(Rect(-200, 0, 300, 100));
    b.addQuad(4, quad, uvs, Color::WHITE);  // a clip reaching beyond the area: cut at the area
    b.popClip();
    b.popArea();
    b.end();
    ASSERT_EQ(dl.commands.size(), 4u);
    EXPECT_EQ(dl.viewport.w, 0);
    // 720 / 568 pixels a unit: the area is 405.6 pixels wide from x 437.2.
    EXPECT_EQ(dl.designArea.x, 437);
    EXPECT_EQ(dl.designArea.w, 406);
    EXPECT_TRUE(SameClip(dl.commands[0].clip, dl.designArea));
    EXPECT_EQ(dl.commands[1].clip.w, 0);
    EXPECT_EQ(dl.commands[2].clip.x, 437);
    EXPECT_EQ(dl.commands[2].clip.w, 203);
    EXPECT_EQ(dl.commands[3].clip.x, 437);
    EXPECT_EQ(dl.commands[3].clip.w, 127);

    // Letter-boxed, nothing leaves the design area.
    b.begin(dl, view, 1.0f, true);
    b.pushArea(true);
    b.pushArea(false);
    b.addQuad(2, quad, uvs, Color::WHITE);
    b.popArea();
    b.popArea();
    b.end();
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_TRUE(SameClip(dl.commands[0].clip, dl.designArea));
}

class SceneryTest : public ::testing::Test {
protected:
    SceneryTest() : runner(HeadlessRunner::_tSettings{}) {}
    void SetUp() override {
        View& v = SceneRunner::shared().view();
        v.setFrameSize(640, 1136);
        v.setDesignResolutionSize(320, 568, View::ResolutionPolicy::ShowAll);
    }
    HeadlessRunner runner;
};

// Counts its layOuts and keeps the last window.
class CountedScenery : public Scenery {
public:
    void layOut(const Rect& window) override {
        Scenery::layOut(window);
        ++count;
    }
    int count = 0;
};

TEST_F(SceneryTest, TheRunnerLaysSceneryOutOnEntryAndAgainOnlyWhenTheFrameChangesSize) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    auto scenery = create<CountedScenery>();
    layer->addChild(scenery);
    scene->addChild(layer);
    SceneRunner::shared().runFirstScene(scene);
    runner.runFrames(3);
    EXPECT_EQ(SceneRunner::shared().sceneryCount(), 1u);
    EXPECT_EQ(scenery->count, 1);
    EXPECT_NEAR(scenery->window().size.width, 320.0f, 0.01f);
    SceneRunner::shared().view().setFrameSize(1920, 1080);
    runner.runFrames(1);
    EXPECT_EQ(scenery->count, 2);  // within the first frame at the new size
    EXPECT_NEAR(scenery->window().getMinX(), -344.889f, 0.01f);
    runner.runFrames(3);
    EXPECT_EQ(scenery->count, 2);
    SceneRunner::shared().reset();
    EXPECT_EQ(SceneRunner::shared().sceneryCount(), 0u);
}

TEST_F(SceneryTest, AStripRepeatsItsPictureAcrossTheWindowFollowingItsSource) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    auto source = Sprite::create();
    source->setTextureRect(Rect(0, 0, 320, 100));
    source->setPosition(160, 50);
    layer->addChild(source, 1);
    auto picture = Sprite::create();
    picture->setTextureRect(Rect(0, 0, 320, 100));
    picture->setPosition(160, 50);
    auto strip = SceneryStrip::create(picture, 319.0f);
    ASSERT_TRUE(strip);
    strip->follow(source.get());
    strip->setFillAbove(Color(10, 20, 30));
    layer->addChild(strip, 0);
    scene->addChild(layer);
    SceneRunner::shared().runFirstScene(scene);
    struct Case {
        const char* name;
        float fw, fh, sourceX;
        int copies;
    };
    // The window from x -344.9 to 664.9 at full HD; a copy that shows only inside [0, 320]
    // is left out.
    const Case cases[] = {
        {"the layout's own screen: the screen's picture covers it", 640, 1136, 160, 0},
        {"full HD, in step with the source", 1920, 1080, 160, 4},
        {"full HD, the source drifted left", 1920, 1080, 40, 4},
        {"32:9", 3840, 1080, 160, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRunner::shared().view().setFrameSize(c.fw, c.fh);
        source->setPositionX(c.sourceX);
        runner.runFrames(1);
        SceneRunner::shared().drawList();  // the frame drawn, as a window draws it
        EXPECT_EQ(strip->copiesDrawn(), c.copies);
    }
    // The fill above, the copies and the source: only the source keeps to the design area.
    const DrawList& dl = SceneRunner::shared().drawList();
    ASSERT_GE(dl.commands.size(), 2u);
    EXPECT_EQ(dl.commands.front().clip.w, 0);
    EXPECT_TRUE(SameClip(dl.commands.back().clip, dl.designArea));
}

// A side picture that does not tile, left of the design area: wider windows show it
// again turned over, then as it is, each copy meeting the next at the same column of
// the picture, and nothing of it right of where it stands.
TEST_F(SceneryTest, AMirroredStripGoesOnTowardOneSideOnlyEachCopyMeetingTheNextAtTheSameColumn) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    auto picture = Sprite::create();
    picture->setTextureRect(Rect(0, 0, 400, 568));
    picture->setAnchorPoint(Vec2(1.0f, 0.5f));
    picture->setPosition(1.0f, 284.0f);
    auto strip = SceneryStrip::create(picture, 399.5f);
    ASSERT_TRUE(strip);
    strip->setMirrored(true);
    strip->setCopies(-1000000, 0);
    layer->addChild(strip);
    scene->addChild(layer);
    SceneRunner::shared().runFirstScene(scene);
    struct Case {
        const char* name;
        float fw, fh;
        int copies;
    };
    // 32:9 shows 849.8 units each side; 64:9 1869.6.
    const Case cases[] = {
        {"the layout's own screen", 640, 1136, 0},
        {"full HD", 1920, 1080, 1},
        {"32:9", 3840, 1080, 3},
        {"64:9", 7680, 1080, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRunner::shared().view().setFrameSize(c.fw, c.fh);
        runner.runFrames(1);
        const DrawList& dl = SceneRunner::shared().drawList();
        EXPECT_EQ(strip->copiesDrawn(), c.copies);
        ASSERT_EQ(dl.vertices.size(), static_cast<size_t>(4 * c.copies));
        // Per copy (drawn from the leftmost on), where the picture's left column (u = 0) and
        // right column stand.
        const float scale = SceneRunner::shared().view().getScaleX();
        const float areaLeft = static_cast<float>(dl.designArea.x);
        for (int j = 0; j < c.copies; ++j) {
            const int k = j - (c.copies - 1);
            float uLeftX = 0, uRightX = 0, minX = 1e9f, maxX = -1e9f;
            for (int i = 0; i < 4; ++i) {
                const DrawVertex& v = dl.vertices[4 * j + i];
                (v.u < 0.5f ? uLeftX : uRightX) = v.x;
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
            }
            // Copy 0 ends one unit inside the area; each further one 399.5 units left.
            EXPECT_NEAR(maxX, areaLeft + (1.0f + 399.5f * k) * scale, 1.0f) << "copy " << k;
            EXPECT_NEAR(maxX - minX, 400.0f * scale, 0.5f) << "copy " << k;
            // Copy 0 as it stands (its left column on the left), copy -1 turned over, and so on.
            if (k % 2 == 0) {
                EXPECT_LT(uLeftX, uRightX) << "copy " << k;
            } else {
                EXPECT_GT(uLeftX, uRightX) << "copy " << k;
            }
        }
    }
    SceneRunner::shared().reset();
}

TEST_F(SceneryTest, AShadeCoversTheWholeWindowAndAPlainColourLayerOnlyTheDesignArea) {
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create(Color(0, 0, 0, 255)));
    scene->addChild(ColorLayer::createShade(Color(0, 0, 0, 200)));
    SceneRunner::shared().runFirstScene(scene);
    SceneRunner::shared().view().setFrameSize(1920, 1080);
    runner.runFrames(1);
    const DrawList& dl = SceneRunner::shared().drawList();
    ASSERT_EQ(dl.commands.size(), 2u);
    EXPECT_TRUE(SameClip(dl.commands[0].clip, dl.designArea));
    EXPECT_EQ(dl.commands[1].clip.w, 0);
    float minX = 1e9f, maxX = -1e9f;
    for (uint32_t i = 0; i < dl.commands[1].indexCount; ++i) {
        const DrawVertex& v = dl.vertices[dl.indices[dl.commands[1].firstIndex + i]];
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(minX, 0.0f, 0.5f);
    EXPECT_NEAR(maxX, 1920.0f, 0.5f);
}

}  // namespace
}  // namespace engine
