// One frame of a busy screen: about 300 nodes, most of them running actions,
// stepped and turned into a draw list by the SceneRunner; allocs_per_frame counts
// the heap allocations of one frame.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

IntrusivePtr<Scene> buildScene(HeadlessRunner& runner) {
    // The pictures are written first because the atlas load and the panels' sprites below ask for
    // them by name.
    runner.writePng("Image/bench.png", 512, 512);
    runner.writePng("Image/other.png", 256, 256);
    auto& frames = SpriteFrameStore::shared();
    IntrusivePtr<Texture> atlas = TextureStore::shared().load("Image/bench.png");
    for (int i = 0; i < 8; ++i) {
        // Frame i starts at x = 64 * i, so frame 7 starts at 448; odd frames pass true and even
        // ones false, which puts both forms in the animation.
        frames.add(
            SpriteFrame::create(atlas, Rect(64.0f * i, 0, 60, 80), i % 2 == 1, Vec2(2, -3), Size(64, 84)),
            "walk" + std::to_string(i) + ".png");
    }
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create(Color(30, 40, 50, 255)));
    // The pattern matches the names walk0.png to walk7.png, so the frames must be in the store
    // before this line.
    auto anim = FrameAnimation::fromPattern("walk%d.png", 0.05f, -1, false, true);
    for (int i = 0; i < 120; ++i) {  // walkers: frame animation plus a back-and-forth walk
        auto s = Sprite::fromFrameName("walk0.png");
        // Sixteen walkers to a row: i = 119 gives column 7 and row 7, which is position (140,
        // 420).
        s->setPosition(static_cast<float>(i % 16) * 20.0f, static_cast<float>(i / 16) * 60.0f);
        s->runAction(Loop::create(PlayFrames::create(anim)));
        // The two moves cancel out (+40, then -40), so a walker does not drift however often the
        // loop repeats.
        s->runAction(Loop::create(
            Sequence::create({Eased::inOut(Move::byOffset(0.7f, Vec2(40, 0)), 2.0f),
                              Move::byOffset(0.7f, Vec2(-40, 0))})));
        scene->addChild(s, i % 3);
    }
    for (int i = 0; i < 60; ++i) {  // panels with a child each, fading and turning
        auto panel = Node::create();
        // Lets the fade run on the panel reach its child picture, which itself only turns.
        panel->setCascadeOpacityEnabled(true);
        panel->setPosition(static_cast<float>(i % 10) * 32.0f, 300.0f + static_cast<float>(i / 10) * 40.0f);
        auto pic = Sprite::create("Image/other.png");
        pic->setScale(0.2f);
        panel->addChild(pic);
        panel->runAction(
            Loop::create(Sequence::create({Fade::toOpacity(0.5f, 80), Fade::toOpaque(0.5f)})));
        pic->runAction(Loop::create(Rotate::byAngle(1.0f, 360.0f)));
        scene->addChild(panel, 4);
    }
    for (int i = 0; i < 50; ++i) {  // flashes: colour layers with tint and scale pulses
        auto flash = ColorLayer::create(Color(255, 0, 0, 120), 12, 12);
        flash->setPosition(static_cast<float>(i) * 6.0f, 520.0f);
        // The two rows differ in length: the tints take 0.12 s, the scales and the wait 0.8 s.
        flash->runAction(Loop::create(Parallel::create(
            {Sequence::create({Tint::toColor(0.06f, 255, 255, 255), Tint::toColor(0.06f, 255, 0, 0)}),
             Sequence::create(
                 {Scale::toFactor(0.3f, 1.5f), Scale::toFactor(0.3f, 1.0f), Wait::create(0.2f)})})));
        scene->addChild(flash, 5);
    }
    for (int i = 0; i < 8; ++i) {  // labels with a per-frame step
        auto label = SystemText::create("Score " + std::to_string(i), "Arial-BoldMT", 16);
        label->setPosition(40.0f + 30.0f * i, 550.0f);
        scene->addChild(label, 6);
        // The label holds this callback, so it captures a plain pointer; a counted one would make
        // the label keep itself alive. The scene owns the label meanwhile.
        label->schedule([label = label.get()](float dt) { label->setRotation(label->getRotation() + dt); },
                        "spin");
    }
    return scene;
}

void BM_FrameUpdateAndDrawList(benchmark::State& state) {
    HeadlessRunner runner;
    IntrusivePtr<Scene> scene = buildScene(runner);
    SceneRunner::shared().runFirstScene(scene);
    // Two frames run before the timing, which keeps the work of the first frames out of the
    // averages.
    runner.runFrames(2);
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Reading the counter right around runFrame leaves out allocations made elsewhere in the
        // loop.
        const uint64_t before = AllocationCounter::count();
        SceneRunner::shared().runFrame(1.0f / 60.0f);
        allocations += AllocationCounter::count() - before;
        benchmark::DoNotOptimize(SceneRunner::shared().drawList().vertices.data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    int nodes = 0;
    // A std::function because the lambda calls itself by name. The count includes the scene:
    // buildScene makes 1 scene, 1 backdrop, 120 walkers, 120 panel nodes, 50 flashes and 8 labels,
    // 300 in all.
    std::function<void(Node*)> count = [&](Node* n) {
        ++nodes;
        for (const auto& c : n->getChildren()) count(c.get());
    };
    count(scene.get());
    state.counters["nodes"] = nodes;
    // Four vertices make a quad, and the list is the one left by the last timed frame, not an
    // average.
    state.counters["quads"] = static_cast<double>(SceneRunner::shared().drawList().vertices.size() / 4);
    state.counters["commands"] = static_cast<double>(SceneRunner::shared().drawList().commands.size());
    scene.reset();
}
BENCHMARK(BM_FrameUpdateAndDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
