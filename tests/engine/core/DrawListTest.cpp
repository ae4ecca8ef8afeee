/*
 * Checks the list of vertices, indices and commands that a frame produces, at two levels. The
 * fixture tests build a scene of sprites and colour layers, run a headless frame and read the
 * runner's list; the last two drive a builder directly with a view, between begin and end. The
 * expected numbers mostly rest on a 320 x 568 design shown in a 640 x 1136 frame: lengths double,
 * and y turns over, so design y becomes 1136 - 2y. Each quad takes four vertices and six indices,
 * so the second quad starts at vertex 4.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

class DrawListTest : public ::testing::Test {
protected:
    // The pictures are written first because the tests create sprites from them by name. The scene
    // is running before a test adds anything, so children added later show up in the next frame.
    void SetUp() override {
        runner.writePng("a.png", 8, 8);
        runner.writePng("b.png", 8, 8);
        scene = Scene::create();
        SceneRunner::shared().runFirstScene(scene);
    }
    void TearDown() override { scene.reset(); }
    // Advances exactly one frame, so changes made since the last call are in the list it returns.
    // It hands back a reference, so finish reading one frame before asking for the next.
    const DrawList& frame() {
        runner.runFrames(1);
        return SceneRunner::shared().drawList();
    }
    // Declared before the scene, so it is constructed first and destroyed last.
    HeadlessRunner runner;
    IntrusivePtr<Scene> scene;
};

// Textures run a, a, b, a. The first two quads share one command of 12 indices, so the second
// command starts at index 12. The last quad uses the first texture again but gets its own command,
// since joining it to the first would draw it under b.
TEST_F(DrawListTest, QuadsAreBatchedByTextureInDrawOrder) {
    scene->addChild(Sprite::create("a.png"), 0);
    scene->addChild(Sprite::create("a.png"), 1);
    scene->addChild(Sprite::create("b.png"), 2);
    scene->addChild(Sprite::create("a.png"), 3);
    const DrawList& dl = frame();
    ASSERT_EQ(dl.commands.size(), 3u);
    EXPECT_EQ(dl.commands[0].indexCount, 12u);
    EXPECT_EQ(dl.commands[1].firstIndex, 12u);
    EXPECT_NE(dl.commands[0].texture, dl.commands[1].texture);
    EXPECT_EQ(dl.commands[0].texture, dl.commands[2].texture);
    EXPECT_EQ(dl.frameWidth, 640);
    EXPECT_EQ(dl.frameHeight, 1136);
}

// Vertex 0 is the bottom left corner and vertex 3 the top right. The layer spans design (10, 20)
// to (110, 70), which gives (20, 1096) and (220, 996) in pixels. The invisible layer must add no
// command.
TEST_F(DrawListTest, ColourLayersAreUntexturedQuadsInFramebufferPixels) {
    auto shade = ColorLayer::create(Color(0, 0, 0, 170), 100, 50);
    shade->setPosition(10, 20);
    scene->addChild(shade);
    auto hidden = ColorLayer::create(Color(255, 0, 0, 255));
    hidden->setVisible(false);
    scene->addChild(hidden);
    const DrawList& dl = frame();
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_EQ(dl.commands[0].texture, 0u);
    const DrawVertex& bl = dl.vertices[0];
    const DrawVertex& tr = dl.vertices[3];
    EXPECT_FLOAT_EQ(bl.x, 20);
    EXPECT_FLOAT_EQ(bl.y, 1136 - 40);
    EXPECT_FLOAT_EQ(tr.x, 220);
    EXPECT_FLOAT_EQ(tr.y, 1136 - 140);
    EXPECT_EQ(bl.a, 170);
}

TEST_F(DrawListTest, APlainSpriteIsATintedUntexturedRectangleOfItsTextureRect) {
    auto flash = Sprite::create();
    flash->setTextureRect(Rect(0, 0, 320, 568));
    // With the anchor at the bottom left corner the rectangle starts at the origin, so its top
    // right corner lands on pixel (640, 0).
    flash->setAnchorPoint(Vec2(0, 0));
    flash->setColor(Color::RED);
    scene->addChild(flash);
    const DrawList& dl = frame();
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_EQ(dl.commands[0].texture, 0u);
    EXPECT_EQ(dl.vertices[0].g, 0);
    EXPECT_FLOAT_EQ(dl.vertices[3].x, 640);
    EXPECT_FLOAT_EQ(dl.vertices[3].y, 0);
}

TEST_F(DrawListTest, TheOverlayDrawsAboveEveryScene) {
    SceneRunner::shared().overlay()->addChild(ColorLayer::create(Color(9, 9, 9, 255), 10, 10));
    // An order of 1000 only counts within the scene: the overlay's quad still comes second, at
    // vertex 4.
    scene->addChild(ColorLayer::create(Color(1, 1, 1, 255), 10, 10), 1000);
    EXPECT_EQ(frame().vertices[4].r, 9);
    auto next = Scene::create();
    next->addChild(ColorLayer::create(Color(2, 2, 2, 255), 10, 10));
    SceneRunner::shared().replaceScene(next);
    const DrawList& dl = frame();
    ASSERT_EQ(dl.vertices.size(), 8u);
    EXPECT_EQ(dl.vertices[0].r, 2);
    EXPECT_EQ(dl.vertices[4].r, 9);  // the overlay stayed through the change
}

TEST_F(DrawListTest, ChildrenBelowZeroDrawUnderTheirParent) {
    auto parent = ColorLayer::create(Color(1, 1, 1, 255), 10, 10);
    parent->addChild(ColorLayer::create(Color(2, 2, 2, 255), 10, 10), -1);
    parent->addChild(ColorLayer::create(Color(3, 3, 3, 255), 10, 10), 0);
    scene->addChild(parent);
    const DrawList& dl = frame();
    ASSERT_EQ(dl.vertices.size(), 12u);
    EXPECT_EQ(dl.vertices[0].r, 2);
    EXPECT_EQ(dl.vertices[4].r, 1);
    EXPECT_EQ(dl.vertices[8].r, 3);
}

// Parent and child opacity multiply: 128 * 128 / 255 is about 64. At a panel opacity of 0 the
// child's quad is left out altogether, not emitted with zero alpha.
TEST_F(DrawListTest, CascadedOpacityReachesTheVertices) {
    auto panel = Node::create();
    panel->setCascadeOpacityEnabled(true);
    panel->setOpacity(128);
    auto pic = Sprite::create("a.png");
    pic->setOpacity(128);
    pic->setColor(Color(255, 0, 0));
    panel->addChild(pic);
    scene->addChild(panel);
    const DrawList& dl = frame();
    ASSERT_EQ(dl.vertices.size(), 4u);
    EXPECT_EQ(dl.vertices[0].a, 64);
    EXPECT_EQ(dl.vertices[0].g, 0);
    panel->setOpacity(0);
    EXPECT_TRUE(frame().vertices.empty());
}

// What a sprite keeps from frame to frame (its map to the parent, its texture coordinates
// and picture rectangle) follows every change made between frames, read or not: its quad is
// the one a sprite made afresh in the same state draws.
TEST_F(DrawListTest, AChangeBetweenFramesShowsInTheNextListAsInAFreshSprite) {
    struct _tChange {
        const char* name;
        std::function<void(Sprite&)> apply;
    };
    const _tChange changes[] = {
        {"position", [](Sprite& s) { s.setPositionX(40.0f); }},
        {"scale", [](Sprite& s) { s.setScaleY(2.0f); }},
        {"rotation", [](Sprite& s) { s.setRotation(30.0f); }},
        {"anchor", [](Sprite& s) { s.setAnchorPoint(Vec2(0.0f, 0.0f)); }},
        {"flip", [](Sprite& s) { s.setFlippedX(true); }},
        {"texture rect", [](Sprite& s) { s.setTextureRect(Rect(2, 2, 4, 4)); }},
        {"content size", [](Sprite& s) { s.setContentSize(Size(20, 10)); }},
    };
    for (const _tChange& c : changes) {
        SCOPED_TRACE(c.name);
        IntrusivePtr<Sprite> drawn = Sprite::create("a.png");
        drawn->setPosition(100, 100);
        scene->addChild(drawn, 0);
        frame();               // drawn once: what it keeps is made
        runner.runFrames(1);   // a frame whose list nobody reads
        c.apply(*drawn);
        IntrusivePtr<Sprite> fresh = Sprite::create("a.png");
        fresh->setPosition(100, 100);
        // The new sprite is changed before it has ever been drawn, so nothing kept from an earlier
        // frame can affect its quad.
        c.apply(*fresh);
        // Order 1 puts the fresh quad at vertices 4 to 7, after the reused sprite's 0 to 3.
        scene->addChild(fresh, 1);
        const DrawList& dl = frame();
        ASSERT_EQ(dl.vertices.size(), 8u);
        ASSERT_EQ(dl.indices.size(), 12u);
        for (int i = 0; i < 4; ++i) {
            const DrawVertex &a = dl.vertices[static_cast<size_t>(i)], &b = dl.vertices[static_cast<size_t>(4 + i)];
            EXPECT_FLOAT_EQ(a.x, b.x) << "corner " << i;
            EXPECT_FLOAT_EQ(a.y, b.y) << "corner " << i;
            EXPECT_FLOAT_EQ(a.u, b.u) << "corner " << i;
            EXPECT_FLOAT_EQ(a.v, b.v) << "corner " << i;
        }
        // Both sprites must go, or the next round would find more than 8 vertices.
        scene->removeAllChildren();
    }
}

// A frame that draws fewer quads than the last holds exactly its own.
TEST_F(DrawListTest, AShorterFrameHoldsOnlyItsOwnQuads) {
    IntrusivePtr<Sprite> kept = Sprite::create("b.png");
    kept->setPosition(30, 30);
    scene->addChild(Sprite::create("a.png"), 0);
    scene->addChild(Sprite::create("a.png"), 1);
    scene->addChild(kept, 2);
    ASSERT_EQ(frame().vertices.size(), 12u);
    // The hidden sprites stay in the scene. The remaining quad moves from third place to first, so
    // its indices must count from 0 again, not from 8.
    for (const IntrusivePtr<Node>& child : scene->getChildren())
        if (child.get() != kept.get()) child->setVisible(false);
    const DrawList& dl = frame();
    ASSERT_EQ(dl.vertices.size(), 4u);
    ASSERT_EQ(dl.indices.size(), 6u);
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_EQ(dl.commands[0].firstIndex, 0u);
    EXPECT_EQ(dl.commands[0].indexCount, 6u);
    const std::vector<uint32_t> order = {0, 1, 2, 2, 1, 3};
    EXPECT_EQ(dl.indices, order);
    // The sprite is centred on its position, so its left edge is half a width to the left, then
    // doubled into pixels.
    EXPECT_FLOAT_EQ(dl.vertices[0].x, 2.0f * (30.0f - kept->getContentSize().width / 2.0f));
}

// All quads use texture 0, so only clip changes split the commands. The second clip meets the
// first in design (50, 50) to (100, 100), giving x 100, y 1136 - 200 = 936 and size 100. The third
// misses that area, so its quad is dropped; a command with width 0 would mean no clipping.
TEST(DrawListBuilder, NestedClipsIntersectAndAnEmptyClipDrawsNothing) {
    View view;
    view.setFrameSize(640, 1136);
    view.setDesignResolutionSize(320, 568, View::ResolutionPolicy::ShowAll);
    DrawList dl;
    DrawListBuilder b;
    b.begin(dl, view);
    auto quad = [&b] {
        Vec2 c[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        Vec2 uv[4];
        b.addQuad(0, c, uv, Color());
    };
    b.pushClip(Rect(0, 0, 100, 100));
    quad();
    b.pushClip(Rect(50, 50, 100, 100));
    quad();
    b.pushClip(Rect(200, 200, 10, 10));
    quad();
    b.popClip();
    b.popClip();
    b.popClip();
    quad();
    b.end();
    ASSERT_EQ(dl.commands.size(), 3u);
    EXPECT_EQ(dl.commands[0].clip.x, 0);
    EXPECT_EQ(dl.commands[0].clip.y, 936);
    EXPECT_EQ(dl.commands[0].clip.w, 200);
    EXPECT_EQ(dl.commands[0].clip.h, 200);
    EXPECT_EQ(dl.commands[1].clip.x, 100);
    EXPECT_EQ(dl.commands[1].clip.y, 936);
    EXPECT_EQ(dl.commands[1].clip.w, 100);
    EXPECT_EQ(dl.commands[1].clip.h, 100);
    EXPECT_EQ(dl.commands[2].clip.w, 0);  // no clipping once every clip is popped
}

// A 450 x 800 frame scales by 450 / 320 = 1.40625, so the area is 798.75 high with bars of 0.625.
// Row 0 has its centre at 0.5, outside, and row 1 at 1.5, inside, hence y 1 and height 798. In the
// last two cases the top is 66 when centred and 40 with a margin of 40.
TEST(DrawListBuilder, TheViewportIsTheFittedAreaInWholePixels) {
    struct Case {
        const char* name;
        float frameW, frameH, topMargin;
        ClipRect want;
    };
    // 320 x 568 design, shown whole: the pixels whose centres lie in the fitted area.
    const std::vector<Case> cases = {
        {"exact fit", 640, 1136, 0, {0, 0, 640, 1136}},
        {"taller by a pixel and a quarter: one row each side stays bare", 450, 800, 0, {0, 1, 450, 798}},
        {"wider window: bars left and right", 700, 600, 0, {181, 0, 338, 600}},
        {"taller window: bars above and below", 320, 700, 0, {0, 66, 320, 568}},
        {"top margin moves the area down", 320, 700, 40, {0, 40, 320, 568}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View view;
        view.setFrameSize(c.frameW, c.frameH);
        view.setDesignResolutionSize(320, 568, View::ResolutionPolicy::ShowAll, c.topMargin);
        DrawList dl;
        DrawListBuilder b;
        // The area is worked out from the view alone, so no quad is needed between begin and end.
        b.begin(dl, view);
        b.end();
        EXPECT_EQ(dl.designArea.x, c.want.x);
        EXPECT_EQ(dl.designArea.y, c.want.y);
        EXPECT_EQ(dl.designArea.w, c.want.w);
        EXPECT_EQ(dl.designArea.h, c.want.h);
        EXPECT_EQ(dl.viewport.w, 0);  // the backend may draw anywhere: the commands carry the area
    }
}

}  // namespace
