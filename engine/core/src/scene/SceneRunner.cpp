/*
 * Runs the frame and owns the current scene, the one waiting to replace it and an overlay drawn
 * above both. Input is queued as it arrives and delivered at the start of runFrame(); steps and
 * actions follow, then scene changes, then the layout of scenery. A scene asked for with
 * replaceScene() waits for that fixed point, so scenes are not swapped while their nodes are being
 * stepped. The draw list is marked stale by each frame and built when drawList() is next called.
 */
#include "engine/scene/SceneRunner.h"

#include <algorithm>

#include "engine/render/DrawListBuilder.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Scenery.h"
#include "engine/services/Services.h"
#include "engine/text/BitmapFont.h"

namespace engine {

SceneRunner& SceneRunner::shared() {
    static SceneRunner s_runner;
    return s_runner;
}

Layer* SceneRunner::overlay() {
    if (!m_overlay) {
        m_overlay = Layer::create();
        // The overlay has no parent to pass these calls on, so it is entered by hand; children
        // added later are then entered at once by addChild().
        m_overlay->onEnter();
        m_overlay->onEntryFinished();
    }
    return m_overlay.get();
}

bool SceneRunner::isOverlayShown() const {
    if (!m_overlay || !m_overlay->isVisible()) return false;
    for (const auto& child : m_overlay->getChildren()) {
        if (child->isVisible()) return true;
    }
    return false;
}

bool SceneRunner::isInTransition() const {
    return (m_running && m_running->asTransition() != nullptr);
}

void SceneRunner::runFirstScene(IntrusivePtr<Scene> scene) {
    if (!scene) return;
    if (m_running) {
        replaceScene(std::move(scene));
        return;
    }
    overlay();
    m_running = std::move(scene);
    m_running->onEnter();
    m_running->onEntryFinished();
}

bool SceneRunner::replaceScene(IntrusivePtr<Scene> scene) {
    // One change can wait at a time: a second request before it is applied returns false and its
    // scene is dropped.
    if (!scene || m_next) return false;
    if (!m_running) {
        runFirstScene(std::move(scene));
        return true;
    }
    m_next = std::move(scene);
    return true;
}

// Fills the array with the trees to step and returns how many there are. Four is the most there
// can be: the overlay, a transition and its two scenes. Without a transition it is the overlay and
// the running scene.
size_t SceneRunner::roots(Node* out[4]) const {
    size_t n = 0;
    if (m_overlay) out[n++] = m_overlay.get();
    if (auto* t = (m_running ? m_running->asTransition() : nullptr)) {
        out[n++] = t;
        if (t->getOutScene()) out[n++] = t->getOutScene();
        if (t->getInScene()) out[n++] = t->getInScene();
    } else if (m_running) {
        out[n++] = m_running.get();
    }
    return n;
}

void SceneRunner::queueTouches(Touch::Phase phase, std::vector<Touch::_tPoint> points) {
    _tInput in;
    in.phase = phase;
    in.points = std::move(points);
    m_input.push_back(std::move(in));
}

void SceneRunner::queueKey(KeyCode key, bool pressed) {
    _tInput in;
    in.type = _tInput::Type::Key;
    in.key = key;
    in.pressed = pressed;
    m_input.push_back(std::move(in));
}

void SceneRunner::queueScroll(const Vec2& point, float dy) {
    _tInput in;
    in.type = _tInput::Type::Scroll;
    in.at = point;
    in.dy = dy;
    m_input.push_back(std::move(in));
}

void SceneRunner::runFrame(float dt) {
    if (!m_animating) return;
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
    // negative times.
    if (!(dt > 0.0f)) dt = 0.0f;
    m_dt = dt;
    ++m_frames;

    // 1. Input.
    // The queue is swapped with the one delivered last frame: both keep their room.
    std::vector<_tInput>& input = m_delivering;
    input.clear();
    // Input queued by a handler during delivery goes into m_input and waits for the next frame, so
    // the vector being walked does not change.
    input.swap(m_input);
    for (const auto& in : input) {
        switch (in.type) {
            case _tInput::Type::Key:
                m_dispatcher.dispatchKey(in.key, in.pressed);
                break;
            case _tInput::Type::Scroll:
                m_dispatcher.dispatchScroll(in.at, in.dy);
                break;
            case _tInput::Type::Touches:
                m_dispatcher.dispatchTouches(in.phase, in.points);
                break;
        }
    }
    if (services().textInput) services().textInput->dispatchEvents();

    // 2. Answers of the HTTP client.
    if (services().http) services().http->dispatchAnswers();

    // 3. Steps and actions.
    if (!m_paused) {
        Node* stepping[4];
        // Collected after input and HTTP answers, so an overlay or first scene they set up is
        // stepped in this same frame.
        const size_t count = roots(stepping);
        m_scheduler.update(dt, stepping, count);
        if (auto* t = (m_running ? m_running->asTransition() : nullptr)) t->advance(dt);
    }

    // 4. Deferred scene changes.
    applySceneChanges();

    // 5. The scenery laid out for the frame's size; the draw list is made when it is read (a
    // window, a screenshot, a test), not before.
    layOutScenery();
    m_drawListStale = true;
}

// Steps actions alone, between frames: no input is delivered, a transition is not advanced, and a
// waiting scene change stays waiting.
void SceneRunner::runActions(float dt) {
    if (!m_animating || m_paused) return;
    if (!(dt > 0.0f)) dt = 0.0f;
    m_dt = dt;
    Node* stepping[4];
    const size_t count = roots(stepping);
    m_scheduler.updateActions(dt, stepping, count);
}

void SceneRunner::addScenery(Scenery* s) {
    if (!s) return;
    m_sceneryDue = true;  // a node that joins again was reset by its onEnter
    // Each pointer is listed once, however often it joins. The list does not own them, so scenery
    // must be taken out with removeScenery() before it is destroyed.
    if (std::find(m_scenery.begin(), m_scenery.end(), s) == m_scenery.end()) m_scenery.push_back(s);
}

void SceneRunner::removeScenery(Scenery* s) {
    std::erase(m_scenery, s);
}

void SceneRunner::layOutScenery() {
    if (m_scenery.empty()) return;
    const Size frame = m_view.getFrameSize();
    // Nothing joined and the frame is the one every node was laid out for: no node to look at.
    if (!m_sceneryDue && frame.width == m_sceneryFrame.width && frame.height == m_sceneryFrame.height) return;
    // Cleared before any layout runs, so scenery that joins during one sets it again and is looked
    // at in the next frame.
    m_sceneryDue = false;
    m_sceneryFrame = frame;
    bool due = false;
    for (const Scenery* s : m_scenery) {
        const Size& laid = s->laidOutFor();
        due = due || laid.width != frame.width || laid.height != frame.height;
    }
    if (!due) return;  // a steady frame walks no copy
    const Rect window = m_view.getWindowRect();
    // A layOut may add or remove scenery (a screen that rebuilds its own): walk a copy.
    std::vector<Scenery*> now = m_scenery;
    for (Scenery* s : now) {
        // An entry in the copy may have been removed, and perhaps destroyed, by an earlier layout;
        // it is looked up in the live list before it is touched.
        if (std::find(m_scenery.begin(), m_scenery.end(), s) != m_scenery.end()) s->layOutFor(frame, window);
    }
}

void SceneRunner::applySceneChanges() {
    auto endTransition = [this] {
        // The transition and the scene going out are held here, because finish() and the change of
        // m_running may drop the other references to them.
        IntrusivePtr<SceneTransition> t(static_cast<SceneTransition*>(m_running.get()));
        IntrusivePtr<Scene> out(t->getOutScene());
        IntrusivePtr<Scene> in = t->finish();
        if (out) {
            out->onExit();
            out->cleanup();
        }
        m_running = in;
        t->onExit();
        t->cleanup();
        // The incoming scene had its onEnter() when the transition began, so only the closing call
        // is left.
        if (in) in->onEntryFinished();
    };
    if (isInTransition() && static_cast<SceneTransition*>(m_running.get())->isFinished()) endTransition();
    if (!m_next) return;
    // Taken out of m_next before any call-back runs, so a scene that calls replaceScene() from its
    // onEnter() is accepted and its change is applied next frame.
    IntrusivePtr<Scene> next = std::move(m_next);
    m_next.reset();
    // A new change does not wait for a transition that is still going: that one is ended early,
    // and its incoming scene becomes the one to replace.
    if (isInTransition()) endTransition();
    IntrusivePtr<Scene> old = m_running;
    if (auto* t = (next ? next->asTransition() : nullptr)) {
        // The old scene is told that its exit has begun but keeps running under the transition;
        // endTransition() gives it onExit() and cleanup().
        if (old) old->onExitStarted();
        t->start(old);
        m_running = next;
        t->onEnter();
        if (t->getInScene()) t->getInScene()->onEnter();
        return;
    }
    if (old) {
        // The old scene has fully left before the next one enters, so the two are not running
        // together on this path.
        old->onExitStarted();
        old->onExit();
        old->cleanup();
    }
    m_running = next;
    next->onEnter();
    next->onEntryFinished();
}

const DrawList& SceneRunner::drawList() const {
    if (m_drawListStale) {
        // Building is put off to the first read, so a frame nobody reads costs no drawing work,
        // and further reads in that frame return the same list.
        m_drawListStale = false;
        buildDrawList();
    }
    return m_drawList;
}

void SceneRunner::buildDrawList() const {
    DrawListBuilder& b = m_builder;
    b.begin(m_drawList, m_view, m_contentScale, m_letterboxed);
    m_drawList.clearR = m_clear.r;
    m_drawList.clearG = m_clear.g;
    m_drawList.clearB = m_clear.b;
    b.pushArea(true);
    // The scene is visited before the overlay, so the overlay's content comes later in the list
    // and lies on top.
    if (m_running) m_running->visit(b, AffineTransform::IDENTITY);
    if (m_overlay) m_overlay->visit(b, AffineTransform::IDENTITY);
    b.popArea();
    b.end();
}

void SceneRunner::reset() {
    // The waiting scene is dropped first; it has not been entered, so it needs no exit.
    m_next.reset();
    m_dispatcher.cancelAllTouches();
    if (auto* t = (m_running ? m_running->asTransition() : nullptr)) {
        IntrusivePtr<SceneTransition> keep(t);
        IntrusivePtr<Scene> out(t->getOutScene());
        IntrusivePtr<Scene> in = t->finish();
        // Either scene of the transition may be null or not running, so onExit() goes to those
        // still running, while cleanup() goes to both.
        for (Scene* s : {out.get(), in.get()}) {
            if (s && s->isRunning()) s->onExit();
            if (s) s->cleanup();
        }
        if (t->isRunning()) t->onExit();
        t->cleanup();
    } else if (m_running) {
        m_running->onExitStarted();
        m_running->onExit();
        m_running->cleanup();
    }
    m_running.reset();
    if (m_overlay) {
        m_overlay->removeAllChildren(true);
        m_overlay->onExit();
        m_overlay->cleanup();
        m_overlay.reset();
    }
    m_scheduler.unscheduleAll();
    m_dispatcher.forgetCollected();
    // The shared stores are emptied after the scenes and overlay have been let go, so call-backs
    // run during their exit still find frames, fonts and textures in place.
    SpriteFrameStore::shared().clear();
    BitmapFont::unloadAll();
    TextureStore::shared().clear();
    m_input.clear();
    m_delivering.clear();
    m_scenery.clear();
    m_sceneryDue = false;
    m_sceneryFrame = Size();
    m_drawList.clear();
    m_drawListStale = false;
    m_animating = true;
    m_paused = false;
    m_letterboxed = false;
    m_interval = 1.0 / 60.0;
    m_view = View();
    m_contentScale = 1.0f;
    m_clear = Color::BLACK;
    m_frames = 0;
    m_dt = 0.0f;
}

}  // namespace engine
