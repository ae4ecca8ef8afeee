// treeline-asset-scene: shows one test scene of the game's pictures on the
// desktop backend, as laid out by a layout file that tools/make-assets --sheets
// writes (tools/scene/layouts/*.txt). Used with the runner's --screenshot to
// check every atlas in the real renderer.
//
//   treeline-asset-scene [runner options] LAYOUT
//
// Layout lines, design units, y up, drawn in file order:
//   atlas PLIST                          load an atlas into the sprite-frame cache
//   sprite FRAME X Y SCALE FLIP          a frame centred at (X, Y); FLIP 1 mirrors it
//   stick LENGTH                         the stick lying from the tree edge (21, 171)
//   shade ALPHA                          a black veil over everything drawn so far
//   label FONT X Y SCALE R G B ANCHORX TEXT   a bitmap-font label

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/Runner.h"

namespace {

using namespace engine;

class LayoutLayer : public Layer {
public:
    static IntrusivePtr<Scene> scene(const std::string& layoutFile) {
        IntrusivePtr<Scene> s = Scene::create();
        IntrusivePtr<LayoutLayer> layer = makeIntrusive<LayoutLayer>();
        if (!layer || !layer->init() || !layer->build(layoutFile)) return s;
        s->addChild(layer);
        return s;
    }

    bool build(const std::string& layoutFile) {
        std::ifstream in(layoutFile);
        if (!in) {
            std::fprintf(stderr, "treeline-asset-scene: cannot read %s\n", layoutFile.c_str());
            return false;
        }
        std::string line;
        int z = 0;
        while (std::getline(in, line)) {
            std::istringstream w(line);
            std::string op;
            if (!(w >> op)) continue;
            if (op == "atlas") {
                std::string plist;
                w >> plist;
                if (!SpriteFrameStore::shared().addAtlas(plist))
                    std::fprintf(stderr, "treeline-asset-scene: %s\n", SpriteFrameStore::shared().lastError().c_str());
            } else if (op == "sprite") {
                std::string name;
                float x = 0, y = 0, scale = 1;
                int flip = 0;
                w >> name >> x >> y >> scale >> flip;
                IntrusivePtr<Sprite> s = Sprite::fromFrameName(name);
                if (!s) continue;
                s->setPosition(x, y);
                s->setScale(scale);
                if (flip) s->setScaleX(-scale);
                addChild(s, ++z);
            } else if (op == "stick") {
                float length = 0;
                w >> length;
                IntrusivePtr<Sprite> s = Sprite::fromFrameName("stick.png");
                if (!s) continue;
                Rect r = s->getSpriteFrame()->getRect();
                s->setAnchorPoint(Vec2(0.5f, 0.0f));
                s->setPosition(21, 171);
                s->setTextureRect(Rect(r.origin, Size(r.size.width, length)));
                s->setRotation(90);
                addChild(s, ++z);
            } else if (op == "shade") {
                int alpha = 0;
                w >> alpha;
                addChild(ColorLayer::create(Color(0, 0, 0, static_cast<uint8_t>(alpha))), ++z);
            } else if (op == "label") {
                std::string font, text;
                float x = 0, y = 0, scale = 1, ax = 0.5f;
                int r = 0, g = 0, b = 0;
                w >> font >> x >> y >> scale >> r >> g >> b >> ax >> text;
                IntrusivePtr<BitmapText> l = BitmapText::create(text, font);
                if (!l) continue;
                l->setAnchorPoint(Vec2(ax, 0.5f));
                l->setPosition(x, y);
                l->setScale(scale);
                l->setColor(Color(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)));
                addChild(l, ++z);
            }
        }
        return true;
    }
};

class SceneApplication : public AppLifecycle {
public:
    explicit SceneApplication(std::string layout) : m_layout(std::move(layout)) {}

    bool onLaunched() override {
        SceneRunner& sceneRunner = SceneRunner::shared();
        sceneRunner.view().setDesignResolutionSize(320.0f, 568.0f, View::ResolutionPolicy::ShowAll);
        sceneRunner.setContentScaleFactor(2.0f);
        sceneRunner.setFrameInterval(1.0 / 60.0);
        sceneRunner.runFirstScene(LayoutLayer::scene(m_layout));
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}

private:
    std::string m_layout;
};

}  // namespace

int main(int argc, char** argv) {
    engine::sdl::RunnerOptions options;
    std::string error;
    if (!engine::sdl::RunnerOptions::parse(argc, argv, options, error) || options.rest.size() != 1) {
        std::fprintf(stderr, "usage: treeline-asset-scene [options] LAYOUT\n%s%s\n",
                     engine::sdl::RunnerOptions::usage(), error.c_str());
        return 2;
    }
    engine::sdl::Runner runner(options);
    SceneApplication app(options.rest.front());
    return runner.run(app);
}
