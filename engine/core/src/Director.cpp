/*
 * Runs the frame loop and owns the running scene, the overlay layer and the input queue. Queued
 * input is handed out first in mainLoop(), then come HTTP answers, scheduled steps, scene changes
 * and the draw list. With a scene running, replaceScene() just stores the new one in m_next;
 * applySceneChanges() swaps it in after the steps, so a scene can ask for its own replacement
 * without being torn down in the middle of its code. A transition counts as the running scene
 * until it finishes and hands over to its in scene.
 */
#include "engine/Director.h"

#include "engine/BMFontConfiguration.h"
#include "engine/DrawListBuilder.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

Director& Director::shared() {
    static Director s_director;
    return s_director;
}

// Built on first use and entered by hand, since no scene is its parent. After reset() the next
// call makes a new one.
Layer* Director::overlay() {
    if (!m_overlay) {
        m_overlay = Layer::create();
        m_overlay->onEnter();
        m_overlay->onEnterTransitionDidFinish();
    }
    return m_overlay.get();
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(m_running.get()) != nullptr;
}

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) return;
    // With a scene already running, this becomes a deferred replace, and a refusal is not reported
    // to the caller.
    if (m_running) {
        replaceScene(std::move(scene));
        return;
    }
    overlay();
    m_running = std::move(scene);
    m_running->onEnter();
    m_running->onEnterTransitionDidFinish();
}

bool Director::replaceScene(RefPtr<Scene> scene) {
    // The first request wins: while m_next holds a scene, later ones get false.
    if (!scene || m_next) return false;
    if (!m_running) {
        runWithScene(std::move(scene));
        return true;
    }
    m_next = std::move(scene);
    return true;
}

std::vector<Node*> Director::roots() const {
    std::vector<Node*> r;
    if (m_overlay) r.push_back(m_overlay.get());
    // A transition's out and in scenes are listed beside it as roots of their own, each left out
    // when null.
    if (auto* t = dynamic_cast<TransitionScene*>(m_running.get())) {
        r.push_back(t);
        if (t->getOutScene()) r.push_back(t->getOutScene());
        if (t->getInScene()) r.push_back(t->getInScene());
    } else if (m_running) {
        r.push_back(m_running.get());
    }
    return r;
}

void Director::queueTouches(Touch::Phase phase, std::vector<Touch::_tPoint> points) {
    _tInput in;
    in.phase = phase;
    in.points = std::move(points);
    m_input.push_back(std::move(in));
}

void Director::queueKey(KeyCode key, bool pressed) {
    _tInput in;
    in.type = _tInput::Type::Key;
    in.key = key;
    in.pressed = pressed;
    m_input.push_back(std::move(in));
}

void Director::queueScroll(const Vec2& point, float dy) {
    _tInput in;
    in.type = _tInput::Type::Scroll;
    in.at = point;
    in.dy = dy;
    m_input.push_back(std::move(in));
}

void Director::mainLoop(float dt) {
    if (!m_animating) return;
    // The negated test turns NaN into 0 as well as negative values.
    if (!(dt > 0.0f)) dt = 0.0f;
    m_dt = dt;
    ++m_frames;

    // 1. Input.
    std::vector<_tInput> input = std::move(m_input);
    // Handlers may queue more input during dispatch; it lands in this emptied queue and waits for
    // the next frame.
    m_input.clear();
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
        // A pause holds back steps and transition progress, while input, HTTP answers, scene
        // changes and drawing go on.
        m_scheduler.update(dt, roots());
        if (auto* t = dynamic_cast<TransitionScene*>(m_running.get())) t->advance(dt);
    }

    // 4. Deferred scene changes.
    applySceneChanges();

    // 5. The draw list.
    buildDrawList();
}

void Director::applySceneChanges() {
    auto endTransition = [this] {
        // These references keep the transition and its out scene alive through the exit calls,
        // after m_running has moved on to the in scene.
        RefPtr<TransitionScene> t(static_cast<TransitionScene*>(m_running.get()));
        RefPtr<Scene> out(t->getOutScene());
        RefPtr<Scene> in = t->finish();
        if (out) {
            out->onExit();
            out->cleanup();
        }
        m_running = in;
        t->onExit();
        t->cleanup();
        if (in) in->onEnterTransitionDidFinish();
    };
    if (isInTransition() && static_cast<TransitionScene*>(m_running.get())->isFinished()) endTransition();
    if (!m_next) return;
    RefPtr<Scene> next = std::move(m_next);
    // Emptied before the call-backs below, so a replaceScene() made from one of them is not
    // refused because of this scene.
    m_next.reset();
    // A new scene cuts a transition short: its in scene becomes the running one first, then leaves
    // as the old scene below.
    if (isInTransition()) endTransition();
    RefPtr<Scene> old = m_running;
    if (auto* t = dynamic_cast<TransitionScene*>(next.get())) {
        // The old scene is told of the transition but not exited here; endTransition does that for
        // the transition's out scene.
        if (old) old->onExitTransitionDidStart();
        t->start(old);
        m_running = next;
        t->onEnter();
        if (t->getInScene()) t->getInScene()->onEnter();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    m_running = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::buildDrawList() {
    DrawListBuilder b;
    b.begin(m_drawList, m_view);
    m_drawList.clearR = m_clear.r;
    m_drawList.clearG = m_clear.g;
    m_drawList.clearB = m_clear.b;
    if (m_running) m_running->visit(b, AffineTransform::IDENTITY);
    // Visited after the scene, so the overlay's drawing comes later in the list.
    if (m_overlay) m_overlay->visit(b, AffineTransform::IDENTITY);
    b.end();
}

void Director::reset() {
    m_next.reset();
    // Touches are cancelled while the scenes and the overlay still exist, before the teardown
    // below.
    m_dispatcher.cancelAllTouches();
    if (auto* t = dynamic_cast<TransitionScene*>(m_running.get())) {
        RefPtr<TransitionScene> keep(t);
        RefPtr<Scene> out(t->getOutScene());
        RefPtr<Scene> in = t->finish();
        // Ending a transition early leaves two scenes to close. isRunning() keeps onExit() from
        // reaching one that is not entered, while cleanup() runs for both.
        for (Scene* s : {out.get(), in.get()}) {
            if (s && s->isRunning()) s->onExit();
            if (s) s->cleanup();
        }
        if (t->isRunning()) t->onExit();
        t->cleanup();
    } else if (m_running) {
        m_running->onExitTransitionDidStart();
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
    // The caches are emptied after the director has let go of its scenes and overlay.
    SpriteFrameCache::shared().removeSpriteFrames();
    BMFontConfiguration::purgeCache();
    TextureCache::shared().removeAllTextures();
    m_input.clear();
    m_drawList.clear();
    m_animating = true;
    m_paused = false;
    m_interval = 1.0 / 60.0;
    m_view = View();
    m_contentScale = 1.0f;
    m_clear = Color3B::BLACK;
    m_frames = 0;
    m_dt = 0.0f;
}

}  // namespace engine
