/*
 * Delivers touches, keys and wheel steps to the listeners attached to scene nodes, frontmost
 * first. listeners() gathers those of one kind from the overlay and the running scene and keeps
 * the list until something it depends on changes. The dispatchers skip listeners that hears()
 * turns down and stop once a call-back stops the event. A touch stays in m_touches from its start
 * to its end or cancel and remembers which listeners were offered its start; later phases go to
 * those alone.
 */
#include "engine/input/InputRouter.h"

#include <algorithm>

#include "engine/input/InputListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneRunner.h"

namespace engine {

void InputRouter::attach(IntrusivePtr<InputListener> listener, Node* node) {
    if (!listener || !node) return;
    if (listener->m_node) detach(listener.get());
    // Every change of attachment raises this number, which makes the lists kept by listeners() out
    // of date.
    ++s_attached;
    listener->m_node = node;
    node->m_listeners.push_back(std::move(listener));
}

void InputRouter::detach(InputListener* listener) {
    if (!listener || !listener->m_node) return;
    ++s_attached;
    // Erasing from the node's list may drop the last other reference, and the listener is still
    // written to afterwards.
    IntrusivePtr<InputListener> keep(listener);
    auto& list = listener->m_node->m_listeners;
    auto it = std::find(list.begin(), list.end(), keep);
    if (it != list.end()) list.erase(it);
    listener->m_node = nullptr;
}

void InputRouter::detachAll(Node* node) {
    if (!node) return;
    ++s_attached;
    for (auto& l : node->m_listeners) l->m_node = nullptr;
    node->m_listeners.clear();
}

// Appends from back to front: children with negative z, the node's own listeners, then the other
// children. The first loop stops at the first z of 0 or more, so children must be sorted by z. A
// node that is not running cuts off its whole branch.
void InputRouter::collect(Node* node, InputListener::Kind kind,
                              std::vector<IntrusivePtr<InputListener>>& out) const {
    if (!node || !node->m_running) return;
    const auto& children = node->m_children;
    size_t i = 0, n = children.size();
    for (; i < n && children[i]->m_z < 0; ++i) collect(children[i].get(), kind, out);
    for (const auto& l : node->m_listeners) {
        if (l->getKind() == kind) out.push_back(l);
    }
    for (; i < n; ++i) collect(children[i].get(), kind, out);
}

// Returned by value, so a call-back may attach or detach listeners while the caller is still
// looping. There is one kept entry for each pair of kind and touches, refilled in place when the
// tree's shape, the attachments, the scene or the overlay differ.
std::vector<IntrusivePtr<InputListener>> InputRouter::listeners(InputListener::Kind kind, bool touches) const {
    SceneRunner& d = SceneRunner::shared();
    Scene* running = d.getRunningScene();
    const Node* overlay = d.overlay();
    _tCollected* kept = nullptr;
    for (_tCollected& c : m_collected) {
        if (c.valid && c.kind == kind && c.touches == touches) kept = &c;
    }
    if (kept && kept->shapeVersion == Node::shapeVersion() && kept->attached == s_attached &&
        kept->running == running && kept->overlay == overlay)
        return kept->listeners;
    if (!kept) kept = &m_collected.emplace_back();
    kept->valid = true;
    kept->kind = kind;
    kept->touches = touches;
    kept->shapeVersion = Node::shapeVersion();
    kept->attached = s_attached;
    kept->running = running;
    kept->overlay = overlay;
    kept->listeners = collectAll(kind, touches);
    return kept->listeners;
}

std::vector<IntrusivePtr<InputListener>> InputRouter::collectAll(InputListener::Kind kind,
                                                                 bool touches) const {
    SceneRunner& d = SceneRunner::shared();
    std::vector<IntrusivePtr<InputListener>> scene;
    Scene* running = d.getRunningScene();
    if (auto* t = (running ? running->asTransition() : nullptr)) {
        // During a transition the scenes get no touches, and keys go to the incoming scene only.
        // The overlay hears both as usual.
        if (!touches) collect(t->getInScene(), kind, scene);
    } else {
        collect(running, kind, scene);
    }
    std::vector<IntrusivePtr<InputListener>> top;
    collect(d.overlay(), kind, top);
    // collect() works from back to front, so both lists are reversed, with the overlay ahead of
    // the scene.
    std::vector<IntrusivePtr<InputListener>> out(top.rbegin(), top.rend());
    out.insert(out.end(), scene.rbegin(), scene.rend());
    return out;
}

namespace {
// Asked just before each call, because an earlier call-back may have disabled, detached or paused
// a listener that is already in the list.
bool hears(const InputListener& l, bool touches) {
    Node* n = l.getNode();
    if (!l.isEnabled() || !n || !n->isRunning() || n->isPaused()) return false;
    return !touches || n->isTouchEnabled();
}
}  // namespace

void InputRouter::deliver(Touch::Phase phase, const std::vector<_tLive*>& touches) {
    InputEvent event;
    // While this is above zero, cancelAllTouches() only notes the request, as the touches are in
    // use here.
    ++m_delivering;
    std::vector<Touch*> heard;
    for (auto& l : listeners(InputListener::Kind::Touch, true)) {
        if (!hears(*l, true)) continue;
        auto* tl = static_cast<TouchListener*>(l.get());
        const TouchListener::Callback* cb = nullptr;
        switch (phase) {
            case Touch::Phase::Began:
                cb = &tl->onTouchesBegan;
                break;
            case Touch::Phase::Moved:
                cb = &tl->onTouchesMoved;
                break;
            case Touch::Phase::Ended:
                cb = &tl->onTouchesEnded;
                break;
            case Touch::Phase::Cancelled:
                cb = &tl->onTouchesCancelled;
                break;
        }
        heard.clear();
        for (_tLive* live : touches) {
            if (phase == Touch::Phase::Began) {
                live->owners.push_back(l);
                heard.push_back(live->touch.get());
            } else if (std::find(live->owners.begin(), live->owners.end(), l) != live->owners.end()) {
                heard.push_back(live->touch.get());
            }
        }
        // Tested after the owners are recorded, so a listener without a began call-back still gets
        // the moves and the end. One that a stopped event never reached is no owner and gets
        // neither.
        if (heard.empty() || !*cb) continue;
        // The call-back may remove the node from the tree.
        IntrusivePtr<Node> keep(l->getNode());
        event.setCurrentTarget(keep.get());
        auto fn = *cb;
        fn(heard, &event);
        if (event.isStopped()) break;
    }
    --m_delivering;
}

void InputRouter::dispatchTouches(Touch::Phase phase, const std::vector<Touch::_tPoint>& points) {
    const View& view = SceneRunner::shared().view();
    std::vector<_tLive*> changed;
    for (const auto& p : points) {
        Vec2 at = view.pixelToDesign(Vec2(p.x, p.y));
        auto it = m_touches.find(p.id);
        if (phase == Touch::Phase::Began) {
            if (it != m_touches.end()) {
                // The same id twice in one batch: erasing the entry would leave a dead pointer in
                // changed, so the repeat is ignored.
                if (std::find(changed.begin(), changed.end(), &it->second) != changed.end()) continue;
                m_touches.erase(it);  // a lost end; start afresh
            }
            _tLive& live = m_touches[p.id];
            live.touch = std::make_unique<Touch>(p.id, at);
            changed.push_back(&live);
        } else if (it != m_touches.end()) {
            it->second.touch->moveTo(at);
            changed.push_back(&it->second);
        }
    }
    if (changed.empty()) return;
    bool ending = phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled;
    if (ending) {
        // Keep the touches alive through the call-backs, then forget them.
        std::vector<_tLive> finished;
        finished.reserve(changed.size());
        std::vector<_tLive*> ended;
        for (_tLive* live : changed) {
            const int id = live->touch->getId();
            finished.push_back(std::move(*live));
            m_touches.erase(id);
        }
        for (_tLive& live : finished) ended.push_back(&live);
        // These touches have already left m_touches, so a cancel asked for by a call-back reaches
        // only the remaining ones.
        deliver(phase, ended);
    } else {
        deliver(phase, changed);
    }
    // In a nested dispatch the count is still above zero, so the cancel waits for the outermost
    // one.
    if (m_cancelPending && m_delivering == 0) {
        m_cancelPending = false;
        cancelAllTouches();
    }
}

void InputRouter::cancelAllTouches() {
    if (m_touches.empty()) return;
    if (m_delivering > 0) {
        m_cancelPending = true;  // the touches being delivered stay valid until that delivery ends
        return;
    }
    std::vector<_tLive> all;
    all.reserve(m_touches.size());
    for (auto& kv : m_touches) all.push_back(std::move(kv.second));
    // Emptied before delivery, so a call-back that cancels again finds nothing left to report.
    m_touches.clear();
    std::vector<_tLive*> changed;
    for (_tLive& live : all) changed.push_back(&live);
    deliver(Touch::Phase::Cancelled, changed);
}

void InputRouter::dispatchKey(KeyCode key, bool pressed) {
    InputEvent event;
    for (auto& l : listeners(InputListener::Kind::Keyboard, false)) {
        if (!hears(*l, false)) continue;
        auto* kl = static_cast<KeyListener*>(l.get());
        auto fn = pressed ? kl->onKeyPressed : kl->onKeyReleased;
        if (!fn) continue;
        IntrusivePtr<Node> keep(l->getNode());
        event.setCurrentTarget(keep.get());
        fn(key, &event);
        if (event.isStopped()) break;
    }
}

void InputRouter::dispatchScroll(const Vec2& point, float dy) {
    Vec2 at = SceneRunner::shared().view().pixelToDesign(point);
    InputEvent event;
    // Passing true puts the wheel under the touch rules: silent in a scene during a transition and
    // on nodes with touch turned off.
    for (auto& l : listeners(InputListener::Kind::Scroll, true)) {
        if (!hears(*l, true)) continue;
        auto fn = static_cast<ScrollListener*>(l.get())->onScroll;
        if (!fn) continue;
        IntrusivePtr<Node> keep(l->getNode());
        event.setCurrentTarget(keep.get());
        fn(at, dy, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
