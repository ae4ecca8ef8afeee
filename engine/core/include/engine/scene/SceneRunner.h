#pragma once
// Runs scenes and the frame. One per process (SceneRunner::shared()); main thread only.
//
// One frame, runFrame(dt), always in this order:
//   1. input: queued touches, keys and scrolls, then services().textInput->dispatchEvents()
//   2. services().http->dispatchAnswers()
//   3. steps and actions of the overlay and the running scene (Scheduler), then node-less steps
//   4. deferred scene changes: a requested replacement starts, a finished transition ends
//   5. the scenery of the running scenes is laid out again where the frame size changed
//      (layOutScenery); the draw list is then due: built by the first drawList() after the
//      frame (a window, a screenshot, a test), so a frame nobody draws builds none; the scenes
//      and the overlay keep to the design area but for their scenery and window-wide shades
// While paused, 3 is skipped. While stopped, runFrame does nothing.
//
// Scenes
//   runFirstScene(scene)             first scene, entered at once without a transition
//   replaceScene(scene)             request a change, applied in step 4; pass a SceneTransition to
//                                   animate it; false (and ignored) while an earlier request is
//                                   still waiting for step 4 (a second request in the same frame).
//                                   A change requested during a transition ends that transition
//                                   at once before the new one starts.
//   getRunningScene()               the scene (a SceneTransition while one runs), or null
//   isSceneChangePending() / isInTransition()
//   runningLayer<T>()               the running scene's first child of class T; null while a change is
//                                   pending or in its transition (what scripted players and tests wait for)
//   overlay()                       a layer drawn above every scene and hearing touches first;
//                                   stays across scene changes (platform ads and dialogs)
//   isOverlayShown()                something visible stands in the overlay (a dialog, a notice): the
//                                   backends then hide what they lay over the scenes (web views)
// Frame loop
//   runFrame(dt)                    one frame; dt in seconds (negative is treated as 0)
//   runActions(dt)                  of a frame only the actions of step 3 (no input, no step, no scene
//                                   change, no scenery; the frame count stays): for a caller that runs
//                                   the one step it needs itself (a replay runs the play's own step)
//   startFrames() / stopFrames() / isRunningFrames()   whether the backend should call runFrame
//   pause() / resume() / isPaused()                       freeze steps and actions, keep drawing
//   setFrameInterval(s) / getFrameInterval()      frame time the backend paces to
//   getTotalFrames() / getDeltaTime()
// View and scale
//   view()                          frame size, design resolution, fit
//   getDesignSize() / getVisibleSize() / getVisibleOrigin()  design units
//   getWindowRect()                 the whole frame in design units (y up), the design area inside it
// Scenery (engine/scene/Scenery.h)
//   addScenery(s) / removeScenery(s)  called by scenery nodes as they join and leave the running scene
//   layOutScenery()                   lay out every scenery node whose frame size changed (step 5)
//   sceneryCount()
//   setContentScaleFactor(f) / getContentScaleFactor()    texture pixels per design unit (2.0: a 2x
//                                                         texture covers half as many design units)
// Input from the backend (queued, delivered in step 1)
//   queueTouches(phase, points)     framebuffer pixels, several points at once
//   queueKey(key, pressed)
//   queueScroll(point, dy)          framebuffer pixels; dy in wheel steps, positive turned away from
//                                   the user (see ScrollListener); a ScrollView under the point
//                                   scrolls
// Parts
//   scheduler() / inputRouter() / drawList()
//   setClearColor(c)                colour the draw list asks the backend to clear to (black)
//   setLetterboxed(b) / isLetterboxed()   draw lists keep everything to the design area and leave the
//                                   scenery out: the frame without what a window shows beyond the
//                                   design area (for comparisons and benchmarks; off by default)
//   redraw()                        build the draw list again from the scenes as they are, without a
//                                   frame step (a backend showing the same moment another way, tests)
//   reset()                         end every scene, clear the overlay, the input queue and the
//                                   texture, sprite-frame and font caches; restore the defaults.
//                                   Backends call it before their services go away (at exit),
//                                   tests between runs

#include <cstdint>
#include <vector>

#include "engine/input/InputRouter.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/View.h"

namespace engine {

class Scenery;

class SceneRunner {
public:
    static SceneRunner& shared();

    // Scenes
    void runFirstScene(IntrusivePtr<Scene> scene);
    bool replaceScene(IntrusivePtr<Scene> scene);
    Scene* getRunningScene() const { return m_running.get(); }
    bool isSceneChangePending() const { return static_cast<bool>(m_next); }
    bool isInTransition() const;
    template <class T>
    T* runningLayer() const;
    Layer* overlay();
    bool isOverlayShown() const;

    // Frame loop
    void runFrame(float dt);
    void runActions(float dt);
    void startFrames() { m_animating = true; }
    void stopFrames() { m_animating = false; }
    bool isRunningFrames() const { return m_animating; }
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    void setFrameInterval(double seconds) { m_interval = seconds; }
    double getFrameInterval() const { return m_interval; }
    uint64_t getTotalFrames() const { return m_frames; }
    float getDeltaTime() const { return m_dt; }

    // View and scale
    View& view() { return m_view; }
    const View& view() const { return m_view; }
    Size getDesignSize() const { return m_view.getDesignResolutionSize(); }
    Size getVisibleSize() const { return m_view.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return m_view.getVisibleOrigin(); }
    Rect getWindowRect() const { return m_view.getWindowRect(); }

    // Scenery
    void addScenery(Scenery* s);
    void removeScenery(Scenery* s);
    void layOutScenery();
    size_t sceneryCount() const { return m_scenery.size(); }
    void setContentScaleFactor(float f) { m_contentScale = f > 0.0f ? f : 1.0f; }
    float getContentScaleFactor() const { return m_contentScale; }

    // Input
    void queueTouches(Touch::Phase phase, std::vector<Touch::_tPoint> points);
    void queueKey(KeyCode key, bool pressed);
    void queueScroll(const Vec2& point, float dy);

    // Parts
    Scheduler& scheduler() { return m_scheduler; }
    InputRouter& inputRouter() { return m_dispatcher; }
    const DrawList& drawList() const;
    void setClearColor(const Color& c) { m_clear = c; }
    void setLetterboxed(bool on) { m_letterboxed = on; }
    bool isLetterboxed() const { return m_letterboxed; }
    void redraw() {
        layOutScenery();
        buildDrawList();
        m_drawListStale = false;
    }
    const Color& getClearColor() const { return m_clear; }
    void reset();

    // Roots walked by the step phase and the dispatcher: overlay, then running scene.
    // The roots whose nodes step this frame: overlay, then the scene(s); at most 4.
    size_t roots(Node* out[4]) const;

private:
    SceneRunner() = default;
    struct _tInput {
        enum class Type { Touches, Key, Scroll };
        Type type = Type::Touches;
        Touch::Phase phase = Touch::Phase::Began;
        std::vector<Touch::_tPoint> points;
        KeyCode key = KeyCode::Other;
        bool pressed = false;
        Vec2 at;          // scroll: pixels
        float dy = 0.0f;  // scroll: wheel steps
    };
    void applySceneChanges();
    void enterScene(Scene* scene);
    void exitScene(Scene* scene);
    void buildDrawList() const;

    IntrusivePtr<Scene> m_running;
    IntrusivePtr<Scene> m_next;
    IntrusivePtr<Layer> m_overlay;
    View m_view;
    Scheduler m_scheduler;
    InputRouter m_dispatcher;
    mutable DrawList m_drawList;
    mutable bool m_drawListStale = false;  // a frame has run since the list was built
    mutable DrawListBuilder m_builder;     // kept between frames: its clip stack allocates once
    std::vector<_tInput> m_input;
    std::vector<_tInput> m_delivering;  // the input of the running frame
    std::vector<Scenery*> m_scenery;    // not owned: each removes itself as it leaves
    bool m_sceneryDue = false;          // a node joined since the last layOutScenery
    Size m_sceneryFrame;                // the frame size of the last layOutScenery
    bool m_animating = true;
    bool m_paused = false;
    bool m_letterboxed = false;
    double m_interval = 1.0 / 60.0;
    float m_contentScale = 1.0f;
    uint64_t m_frames = 0;
    float m_dt = 0.0f;
    Color m_clear = Color::BLACK;
};

template <class T>
T* SceneRunner::runningLayer() const {
    if (!m_running || isInTransition() || isSceneChangePending()) return nullptr;
    for (const IntrusivePtr<Node>& child : m_running->getChildren())
        if (T* layer = dynamic_cast<T*>(child.get())) return layer;
    return nullptr;
}

}  // namespace engine
