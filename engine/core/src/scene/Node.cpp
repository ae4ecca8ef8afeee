/*
 * Implements the scene tree: geometry, appearance, children, actions, timed steps, lifecycle and
 * drawing. Setters mark the local transform stale, and it is worked out again when next read.
 * Parents hold references to their children, while children, actions and listeners point back with
 * raw pointers that are cleared when the link ends. Call-backs may change the lists being walked,
 * so most loops run over a copy that holds its elements and check that each still belongs here.
 * visit() goes from parent to child, passing the world transform down and using the displayed
 * colour and opacity the parent has just refreshed.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/animation/Action.h"
#include "engine/input/InputListener.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
// Each insertion into a child list takes a higher number, so a node moved by setLocalZOrder()
// counts as newly arrived.
uint64_t nextArrival() {
    static uint64_t s_arrival = 0;
    return ++s_arrival;
}
// The leading control byte keeps this key apart from a caller's own step named "update".
const char* const kUpdateKey = "\x01update";

// A copy of a short vector that stays off the heap up to N elements.
template <class T, size_t N>
class SmallCopy {
public:
    // Copying reference-counted pointers also holds their targets, so an element dropped from the
    // original list during a loop is still alive when its turn comes. m_data may point into
    // m_local, so an instance has to stay where it was built.
    explicit SmallCopy(const std::vector<T>& from) : m_size(from.size()) {
        if (m_size <= N) {
            std::copy(from.begin(), from.end(), m_local);
            m_data = m_local;
        } else {
            m_heap = from;
            m_data = m_heap.data();
        }
    }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }

private:
    T m_local[N];
    std::vector<T> m_heap;
    T* m_data = nullptr;
    size_t m_size = 0;
};
}  // namespace

IntrusivePtr<Node> Node::create() {
    return engine::create<Node>();
}

Node::Node() = default;

// Children, actions and listeners may be held elsewhere and outlive this node, so their raw
// pointers back to it are cleared here.
Node::~Node() {
    shapeChanged();
    for (auto& c : m_children) c->m_parent = nullptr;
    for (auto& a : m_actions) {
        a->stop();
        a->m_owner = nullptr;
    }
    for (auto& l : m_listeners) l->m_node = nullptr;
}

bool Node::init() {
    return true;
}

// Geometry

void Node::setPosition(const Vec2& p) {
    m_position = p;
    // Marking is enough: several setters in a row cost one calculation, done by the next
    // getNodeToParentTransform().
    m_toParentStale = true;
}
void Node::setAnchorPoint(const Vec2& a) {
    m_anchor = a;
    m_toParentStale = true;
}
void Node::setContentSize(const Size& s) {
    m_contentSize = s;
    m_toParentStale = true;
}
void Node::setScale(float s) {
    m_scaleX = m_scaleY = s;
    m_toParentStale = true;
}
void Node::setScaleX(float s) {
    m_scaleX = s;
    m_toParentStale = true;
}
void Node::setScaleY(float s) {
    m_scaleY = s;
    m_toParentStale = true;
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
    m_toParentStale = true;
}

// Rebuilds the cached matrix if a setter has marked it stale. Scale is applied before rotation: a
// and b, the image of the x axis, take the x scale, while c and d take the y scale.
AffineTransform Node::getNodeToParentTransform() const {
    if (!m_toParentStale) return m_toParent;
    AffineTransform& t = m_toParent;
    if (m_rotation == 0.0f) {
        t.a = m_scaleX;
        t.b = 0.0f;
        t.c = 0.0f;
        t.d = m_scaleY;
    } else {
        t = AffineTransform::rotation(m_rotation);
        t.a *= m_scaleX;
        t.b *= m_scaleX;
        t.c *= m_scaleY;
        t.d *= m_scaleY;
    }
    // The translation is chosen so that the anchor lands on m_position. For a 100 x 40 node with
    // anchor (0.5, 0.5), scale 2, no rotation and position (200, 100), the anchor is at (50, 20)
    // locally, giving tx = 200 - 100 = 100 and ty = 100 - 40 = 60.
    float ax = m_anchor.x * m_contentSize.width, ay = m_anchor.y * m_contentSize.height;
    t.tx = m_position.x - (t.a * ax + t.c * ay);
    t.ty = m_position.y - (t.b * ax + t.d * ay);
    m_toParentStale = false;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each step up appends one parent's transform, so the order must run from this node outwards;
    // the result does not depend on an earlier visit().
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = AffineTransform::concat(t, p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getWorldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// Appearance

void Node::setOpacity(uint8_t o) {
    m_opacity = o;
}
void Node::setColor(const Color& c) {
    // Alpha is dropped here because transparency is kept apart, in m_opacity.
    m_color = c.opaque();
}

// Climbs the parents at each call, so the answer is right between frames too, when the value
// cached by refreshDisplayed() may be out of date. The climb ends at the first parent that does
// not cascade.
uint8_t Node::getDisplayedOpacity() const {
    if (m_parent && m_parent->m_cascadeOpacity) {
        return static_cast<uint8_t>(m_opacity * m_parent->getDisplayedOpacity() / 255);
    }
    return m_opacity;
}

Color Node::getDisplayedColor() const {
    if (m_parent && m_parent->m_cascadeColor) {
        Color p = m_parent->getDisplayedColor();
        return {static_cast<uint8_t>(m_color.r * p.r / 255), static_cast<uint8_t>(m_color.g * p.g / 255),
                static_cast<uint8_t>(m_color.b * p.b / 255)};
    }
    return m_color;
}

void Node::refreshDisplayed() {
    // The parent was visited (and refreshed) just before its children.
    if (m_parent && m_parent->m_cascadeOpacity) {
        // The product is scaled back to 0..255 and rounded down: 128 under a parent shown at 128
        // gives 16384 / 255 = 64. Using the parent's cached value saves a climb to the root for
        // every node drawn.
        m_displayedOpacity = static_cast<uint8_t>(m_opacity * m_parent->m_displayedOpacity / 255);
    } else {
        m_displayedOpacity = m_opacity;
    }
    if (m_parent && m_parent->m_cascadeColor) {
        const Color& p = m_parent->m_displayedColor;
        m_displayedColor = {static_cast<uint8_t>(m_color.r * p.r / 255),
                            static_cast<uint8_t>(m_color.g * p.g / 255),
                            static_cast<uint8_t>(m_color.b * p.b / 255)};
    } else {
        m_displayedColor = m_color;
    }
}

// Tree

void Node::addChild(IntrusivePtr<Node> child) {
    if (child) addChild(child, child->m_z, child->m_tag);
}

void Node::addChild(IntrusivePtr<Node> child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->m_tag);
}

// Adding a node to itself or below one of its own descendants is ignored. A child that has another
// parent is moved, and one that is already here is taken out and put in again with the new order
// and tag.
void Node::addChild(IntrusivePtr<Node> child, int localZOrder, int tag) {
    if (!child || child.get() == this) return;
    for (const Node* p = m_parent; p; p = p->m_parent) {
        if (p == child.get()) return;  // would make a cycle
    }
    // Without cleanup, the child's actions and steps survive the move.
    if (child->m_parent) child->m_parent->removeChild(child.get(), false);
    child->m_z = localZOrder;
    child->m_tag = tag;
    child->m_parent = this;
    insertChild(child);
    // A child joining a running tree is brought to the stage its parent has reached; if the
    // parent's transition is still going, onEntryFinished() comes later, passed down by the
    // parent.
    if (m_running) {
        child->onEnter();
        if (m_transitionDone) child->onEntryFinished();
    }
}

void Node::insertChild(IntrusivePtr<Node> child) {
    shapeChanged();
    child->m_arrival = nextArrival();
    // Keeps the list sorted by z, with equal values in order of arrival: a new 0 among 0, 0, 1
    // goes in at index 2. visit() relies on this order.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), child->m_z,
                                [](int z, const IntrusivePtr<Node>& n) { return z < n->m_z; });
    m_children.insert(pos, std::move(child));
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : m_children) {
        if (c->m_tag == tag) return c.get();
    }
    return nullptr;
}

void Node::detachChild(size_t index, bool cleanup) {
    // This reference keeps the child alive through its call-backs and after the list lets go of
    // it.
    IntrusivePtr<Node> child = m_children[index];
    if (child->m_running) {
        child->onExitStarted();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The call-backs above may have changed the list; find the child again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
    child->m_parent = nullptr;
    shapeChanged();
}

void Node::removeChild(Node* child, bool cleanup) {
    // A node that is not a direct child is left alone, which also covers the null that
    // getChildByTag() returns when no child matches.
    if (!child || child->m_parent != this) return;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The list is emptied before any call-back runs, so a child's onExit() sees a parent without
    // children, and the loop is not disturbed if a call-back adds new ones.
    std::vector<IntrusivePtr<Node>> children = std::move(m_children);
    m_children.clear();
    shapeChanged();
    for (auto& c : children) {
        if (c->m_running) {
            c->onExitStarted();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        c->m_parent = nullptr;
    }
}

void Node::setLocalZOrder(int z) {
    if (!m_parent) {
        m_z = z;
        return;
    }
    // Taking the node out of the list may drop the last other reference to it, so it is held until
    // it is back in.
    IntrusivePtr<Node> self(this);
    auto& sib = m_parent->m_children;
    auto it = std::find(sib.begin(), sib.end(), self);
    if (it != sib.end()) sib.erase(it);
    // The value changes while the node is out of the list, so the list stays sorted for the search
    // in insertChild(). The node does not exit or enter again.
    m_z = z;
    m_parent->insertChild(self);
}

// Actions

Action* Node::runAction(IntrusivePtr<Action> action) {
    if (!action) return nullptr;
    // An action has one owner at a time, so one that is running elsewhere, or already here, is
    // stopped first.
    if (action->m_owner) action->m_owner->stopAction(action.get());
    action->m_owner = this;
    // A gathered node with steps is not among the scheduler's nodes with actions yet.
    if (m_actions.empty() && (!isGathered() || !m_steps.empty())) joined(this);
    if (m_actions.capacity() == 0) m_actions.reserve(4);  // the usual few, without regrowing
    // Listed before it begins, so an action that stops itself or is stopped from begin() can be
    // found and taken out.
    m_actions.push_back(action);
    action->begin(this);
    return action.get();
}

void Node::stopAllActions() {
    if (m_actions.empty()) return;
    // The list keeps its room for the next actions; the stopped ones are held while they stop.
    SmallCopy<IntrusivePtr<Action>, 8> actions(m_actions);
    m_actions.clear();
    mayHaveIdled();
    for (auto& a : actions) {
        // Stopping one action may stop another or hand it to a different node; the owner check
        // then passes over it.
        if (a->m_owner != this) continue;
        a->m_owner = nullptr;
        a->stop();
    }
}

void Node::stopAction(Action* action) {
    if (!action || action->m_owner != this) return;
    IntrusivePtr<Action> keep(action);
    auto it = std::find(m_actions.begin(), m_actions.end(), keep);
    if (it != m_actions.end()) m_actions.erase(it);
    mayHaveIdled();
    // The owner is cleared before stop() runs, so a nested stopAction() for the same action
    // returns at once.
    action->m_owner = nullptr;
    action->stop();
}

void Node::stopActionByTag(int tag) {
    stopAction(getActionByTag(tag));
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& a : m_actions) {
        if (a->getTag() == tag && a->m_owner == this) return a.get();
    }
    return nullptr;
}

size_t Node::getRunningActionCount() const {
    return m_actions.size();
}

void Node::stepActions(float dt) {
    if (m_actions.empty()) return;
    if (m_actions.size() == 1) {
        // The usual case, without a copy of the list: the one action is held while it steps.
        IntrusivePtr<Action> a = m_actions.front();
        if (m_paused || a->m_owner != this) return;
        a->step(dt);
        // The step itself may have stopped the action or moved it to another node, so ownership is
        // checked again before a finished action is stopped.
        if (a->m_owner == this && a->isDone()) stopAction(a.get());
        return;
    }
    // The actions of this moment (new ones start next frame), without a heap copy for the usual few.
    SmallCopy<IntrusivePtr<Action>, 8> actions(m_actions);
    for (auto& a : actions) {
        if (m_paused) break;
        // An earlier action in this round may have stopped this one; the copy still holds it, but
        // it must not step.
        if (a->m_owner != this) continue;
        a->step(dt);
        if (a->m_owner == this && a->isDone()) stopAction(a.get());
    }
}

// Scheduled steps

void Node::schedule(std::function<void(float)> step, const std::string& key, float interval) {
    // One live step exists per key. Scheduling a key again replaces the function and interval in
    // place and keeps the time already gathered, unless that step is running at this moment.
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
        auto& s = *it;
        if (s->key == key && !s->removed) {
            if (s->running) {
                // Its call-back is running now: the new one takes a step of its own.
                s->removed = true;
                m_steps.erase(it);
                mayHaveIdled();
                break;
            }
            s->fn = std::move(step);
            s->interval = interval;
            s->once = false;
            return;
        }
    }
    if (m_steps.empty() && !isGathered()) joined(this);
    IntrusivePtr<_tStep> s(new _tStep());
    s->key = key;
    s->fn = std::move(step);
    s->interval = interval;
    m_steps.push_back(std::move(s));
}

void Node::scheduleOnce(std::function<void(float)> step, const std::string& key, float delay) {
    // The delay serves as the interval. The flag is set afterwards because schedule() clears it
    // when it reuses a step.
    schedule(std::move(step), key, delay);
    for (auto& s : m_steps) {
        if (s->key == key && !s->removed) s->once = true;
    }
}

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::unschedule(const std::string& key) {
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
        if ((*it)->key == key) {
            (*it)->removed = true;
            m_steps.erase(it);
            mayHaveIdled();
            return;
        }
    }
}

void Node::unscheduleAllCallbacks() {
    // A round in stepSchedules() may still hold these steps in its copy; the flag makes runStep()
    // pass over them.
    for (auto& s : m_steps) s->removed = true;
    mayHaveIdled();
    m_steps.clear();
}

bool Node::isScheduled(const std::string& key) const {
    for (const auto& s : m_steps) {
        if (s->key == key) return true;
    }
    return false;
}

void Node::update(float) {}

void Node::stepSchedules(float dt) {
    if (m_steps.empty()) return;
    if (m_steps.size() == 1) {
        // The usual case, without a copy of the list.
        IntrusivePtr<_tStep> s = m_steps.front();
        if (!m_paused) runStep(*s, dt);
        return;
    }
    SmallCopy<IntrusivePtr<_tStep>, 4> steps(m_steps);
    for (auto& s : steps) {
        if (m_paused) break;
        runStep(*s, dt);
    }
}

// Gathers time until the step is due, then hands over all of it, not just the interval. If a step
// with interval 0.5 comes due with 0.6 gathered, its call-back gets 0.6 and the count restarts
// from 0. With no interval it gets the frame's dt.
void Node::runStep(_tStep& s, float dt) {
    if (s.removed) return;
    s.elapsed += dt;
    if (!Scheduler::due(s.elapsed, s.interval)) return;
    float passed = s.interval > 0.0f ? s.elapsed : dt;
    s.elapsed = 0.0f;
    // A one-time step leaves the list before its call-back runs, so the call-back can schedule the
    // same key again and that new step stays.
    if (s.once) unschedule(s.key);
    // The step may unschedule or replace itself: the caller holds it, and a replacement gets a new step.
    s.running = true;
    if (s.fn) s.fn(passed);
    s.running = false;
}

// Pausing and lifecycle

void Node::pause() {
    m_paused = true;
}
void Node::resume() {
    m_paused = false;
}

void Node::onEnter() {
    // Set before the children are walked, so a child added by one of their call-backs is entered
    // by addChild(); the loop then skips those already running.
    m_running = true;
    shapeChanged();
    SmallCopy<IntrusivePtr<Node>, 8> children(m_children);
    for (auto& c : children) {
        if (c->m_parent == this && !c->m_running) c->onEnter();
    }
}

void Node::onEntryFinished() {
    m_transitionDone = true;
    SmallCopy<IntrusivePtr<Node>, 8> children(m_children);
    for (auto& c : children) {
        if (c->m_parent == this) c->onEntryFinished();
    }
}

void Node::onExitStarted() {
    SmallCopy<IntrusivePtr<Node>, 8> children(m_children);
    for (auto& c : children) {
        if (c->m_parent == this) c->onExitStarted();
    }
}

void Node::onExit() {
    // Children leave before their parent, which still counts as running until they are done.
    SmallCopy<IntrusivePtr<Node>, 8> children(m_children);
    for (auto& c : children) {
        if (c->m_parent == this && c->m_running) c->onExit();
    }
    m_running = false;
    m_transitionDone = false;
    shapeChanged();
}

void Node::cleanup() {
    // Ends actions and steps for the whole subtree. The children stay attached, and the node can
    // be given new actions afterwards.
    stopAllActions();
    unscheduleAllCallbacks();
    SmallCopy<IntrusivePtr<Node>, 8> children(m_children);
    for (auto& c : children) c->cleanup();
}

// Drawing

void Node::visit(DrawListBuilder& out, const AffineTransform& parentWorld) {
    if (!m_visible) return;
    refreshDisplayed();
    AffineTransform world = AffineTransform::concat(getNodeToParentTransform(), parentWorld);
    // The z order lets one index serve both loops: with children at -2, -1, 0 and 3, the first two
    // are drawn behind this node's own content and the others over it.
    size_t i = 0, n = m_children.size();
    // A hidden child draws nothing, nor do its children: not even called.
    for (; i < n && m_children[i]->m_z < 0; ++i) {
        if (m_children[i]->m_visible) m_children[i]->visit(out, world);
    }
    draw(out, world);
    for (; i < n; ++i) {
        if (m_children[i]->m_visible) m_children[i]->visit(out, world);
    }
}

void Node::draw(DrawListBuilder&, const AffineTransform&) {}

}  // namespace engine
