#pragma once
// A scene that shows the change from the outgoing scene to the incoming one over
// a duration. Give it to Director::replaceScene; while it runs it is the running
// scene, both scenes keep their steps and actions, no touches are delivered and
// keys go to the incoming scene. When it ends the outgoing scene exits, the
// incoming scene becomes the running scene and hears onEnterTransitionDidFinish.
//
//   getInScene() / getOutScene()     incoming / outgoing (null before it starts)
//   getDuration()                    seconds
//   getProgress()                    0..1
//   isFinished()

#include "engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return m_in.get(); }
    Scene* getOutScene() const { return m_out.get(); }
    float getDuration() const { return m_duration; }
    float getProgress() const;
    bool isFinished() const { return m_elapsed >= m_duration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(DrawListBuilder& out, const AffineTransform& parentWorld) override;

    // Director use: begins with the scene being replaced, advances time, ends it.
    void start(RefPtr<Scene> outgoing);
    void advance(float dt);
    RefPtr<Scene> finish();

protected:
    bool initTransition(float duration, RefPtr<Scene> incoming);
    // Draws both scenes for the current progress (0..1).
    virtual void drawTransition(DrawListBuilder& out, const AffineTransform& world, float progress) = 0;
    // Called as progress moves (after advance), e.g. to show or hide a scene.
    virtual void progressed(float progress);

    RefPtr<Scene> m_in;
    RefPtr<Scene> m_out;
    float m_duration = 0.0f;
    double m_elapsed = 0.0;
    bool m_finished = false;
};

}  // namespace engine
