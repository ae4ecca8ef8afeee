#pragma once
// A scene that shows the change from the outgoing scene to the incoming one over a
// duration; what it looks like is its kind. Give it to SceneRunner::replaceScene;
// while it runs it is the running scene, both scenes keep their steps and actions,
// no touches are delivered and keys go to the incoming scene. When it ends the
// outgoing scene exits, the incoming scene becomes the running scene and hears
// onEntryFinished.
//
// Kinds
//   Fade            the outgoing scene fades into a colour over the first half, then the colour
//                   into the incoming scene (hidden until halfway)
//   SlideFromLeft   the incoming scene slides in from the left over the outgoing one
//   SlideFromRight  the incoming scene slides in from the right over the outgoing one
//   Tiles           the outgoing scene breaks into square tiles that vanish in a diagonal wave
//                   from the bottom left corner, showing the incoming scene beneath
//
//   SceneTransition::fade(seconds, scene[, color])      colour defaults to black
//   SceneTransition::slideFromLeft(seconds, scene)
//   SceneTransition::slideFromRight(seconds, scene)
//   SceneTransition::tiles(seconds, scene)
//   SceneTransition::create(kind, seconds, scene[, color])   null when scene is null
//   getKind() / getFadeColor()
//   getInScene() / getOutScene()     incoming / outgoing (null before it starts)
//   getDuration()                    seconds
//   getProgress()                    0..1
//   isFinished()
//   tilesAcross()                    columns of the tile grid (rows follow the window's aspect)
//   tilesGone(row, columns, rows, p) tiles of grid row (0 = bottom) gone at progress p, from the left

#include "engine/base/Color.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneTransition : public Scene {
public:
    enum class Kind { Fade, SlideFromLeft, SlideFromRight, Tiles };

    static IntrusivePtr<SceneTransition> fade(float duration, IntrusivePtr<Scene> scene,
                                              const Color& color = Color::BLACK);
    static IntrusivePtr<SceneTransition> slideFromLeft(float duration, IntrusivePtr<Scene> scene);
    static IntrusivePtr<SceneTransition> slideFromRight(float duration, IntrusivePtr<Scene> scene);
    static IntrusivePtr<SceneTransition> tiles(float duration, IntrusivePtr<Scene> scene);
    static IntrusivePtr<SceneTransition> create(Kind kind, float duration, IntrusivePtr<Scene> scene,
                                                const Color& color = Color::BLACK);
    using Scene::init;
    bool init(Kind kind, float duration, IntrusivePtr<Scene> scene, const Color& color);

    Kind getKind() const { return m_kind; }
    const Color& getFadeColor() const { return m_fadeColor; }
    Scene* getInScene() const { return m_in.get(); }
    Scene* getOutScene() const { return m_out.get(); }
    float getDuration() const { return m_duration; }
    float getProgress() const;
    bool isFinished() const { return m_elapsed >= m_duration; }
    static int tilesAcross() { return 12; }
    static int tilesGone(int row, int columns, int rows, float progress);

    void visit(DrawListBuilder& out, const AffineTransform& parentWorld) override;
    SceneTransition* asTransition() override { return this; }

    // Scene-runner use: begins with the scene being replaced, advances time, ends it.
    void start(IntrusivePtr<Scene> outgoing);
    void advance(float dt);
    IntrusivePtr<Scene> finish();

private:
    void progressed(float progress);
    void drawTiles(DrawListBuilder& out, const AffineTransform& world, float progress);

    Kind m_kind = Kind::Fade;
    Color m_fadeColor = Color::BLACK;
    IntrusivePtr<Scene> m_in;
    IntrusivePtr<Scene> m_out;
    float m_duration = 0.0f;
    double m_elapsed = 0.0;
};

}  // namespace engine
