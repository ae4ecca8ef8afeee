/*
 * Scrolls a container node vertically inside a clipped view. The container's y position is the
 * whole scroll state: getMinOffset shows the top of the content, getMaxOffset the bottom. Touch
 * handlers move the container directly and collect the finger's travel, and tick, scheduled per
 * frame, turns that travel into a speed, lets the container glide after release and springs it
 * back from past an end. The wheel moves it at once and uses the same spring. Setting an offset
 * from code clamps it and stops the motion.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawListBuilder.h"
#include "engine/scene/SceneRunner.h"

namespace engine {

namespace {
constexpr const char* kStepKey = "\x01scroll";
// The glide covers about speed / kDecay in all: released at 600 units per second it travels
// roughly 200 units and falls below kStopSpeed after about 1.6 s.
constexpr float kDecay = 3.0f;      // glide speed falls by e every 1/3 s
constexpr float kSpring = 12.0f;    // springing back closes by e every 1/12 s
constexpr float kStopSpeed = 5.0f;  // design units per second
constexpr float kBarTime = 0.8f;    // seconds the bar stays after moving
constexpr float kBarWidth = 3.0f;
constexpr float kWheelOvershoot = 24.0f;  // how far past an end the wheel may pull, with bounce

bool shownOnScreen(const Node* n) {
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}
}  // namespace

IntrusivePtr<ScrollView> ScrollView::create(const Size& viewSize, IntrusivePtr<Node> container) {
    return engine::create<ScrollView>(viewSize, std::move(container));
}

bool ScrollView::init() {
    return init(Size(), nullptr);
}

// The container is installed after setContentSize because setContainer jumps to the top, which is
// computed from the view's height. Without a given container an empty node takes its place.
bool ScrollView::init(const Size& viewSize, IntrusivePtr<Node> container) {
    if (!Node::init()) return false;
    setContentSize(viewSize);
    m_listener = TouchListener::create();
    if (!m_listener) return false;
    m_listener->onTouchesBegan = [this](const std::vector<Touch*>& t, InputEvent* e) { onBegan(t, e); };
    m_listener->onTouchesMoved = [this](const std::vector<Touch*>& t, InputEvent* e) { onMoved(t, e); };
    m_listener->onTouchesEnded = [this](const std::vector<Touch*>& t, InputEvent* e) { onEnded(t, e, false); };
    m_listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, InputEvent* e) { onEnded(t, e, true); };
    SceneRunner::shared().inputRouter().attach(m_listener, this);
    m_wheelListener = ScrollListener::create();
    if (!m_wheelListener) return false;
    m_wheelListener->onScroll = [this](const Vec2& at, float dy, InputEvent* e) { onWheel(at, dy, e); };
    SceneRunner::shared().inputRouter().attach(m_wheelListener, this);
    setContainer(container ? container : Node::create());
    return m_container != nullptr;
}

void ScrollView::onEnter() {
    Node::onEnter();
    // The check keeps a view that enters the scene again from scheduling a second step under the
    // same key.
    if (!isScheduled(kStepKey)) schedule([this](float dt) { tick(dt); }, kStepKey);
}

// Swaps the content and shows its top; null is ignored, so an existing container stays.
void ScrollView::setContainer(IntrusivePtr<Node> container) {
    if (!container) return;
    if (m_container) removeChild(m_container.get(), true);
    m_container = container;
    // With the anchor at the origin, position y is the container's bottom edge, which the offset
    // arithmetic relies on.
    m_container->setAnchorPoint(Vec2());
    addChild(m_container, 0);
    jumpToTop();
}

void ScrollView::setContainerSize(const Size& size) {
    if (!m_container) return;
    m_container->setContentSize(size);
    jumpToTop();
}

// The offset is set again after the resize so that it is clamped to the range of the new height.
// This also stops a glide.
void ScrollView::setViewSize(const Size& size) {
    setContentSize(size);
    setContentOffset(getContentOffset());
}

// Offset at which the content's top meets the view's top. A view 300 high with content 1000 high
// gives -700; content 200 high gives 100, which lifts it to the top of the view.
float ScrollView::getMinOffset() const {
    if (!m_container) return 0.0f;
    float h = m_container->getContentSize().height * std::fabs(m_container->getScaleY());
    return getContentSize().height - h;
}

// For content taller than the view this is 0, the content's bottom on the view's bottom. For
// shorter content it equals the minimum, so there is nothing to scroll, and it is never below the
// minimum, as std::clamp requires.
float ScrollView::getMaxOffset() const {
    return std::max(0.0f, getMinOffset());
}

float ScrollView::clamp(float y) const {
    return std::clamp(y, getMinOffset(), getMaxOffset());
}

float ScrollView::getContentOffset() const {
    return m_container ? m_container->getPositionY() : 0.0f;
}

void ScrollView::setContentOffset(float y) {
    if (!m_container) return;
    m_container->setPosition(m_container->getPositionX(), clamp(y));
    m_velocity = 0.0f;
    m_gliding = false;
}

void ScrollView::jumpToTop() {
    setContentOffset(getMinOffset());
}
void ScrollView::jumpToBottom() {
    setContentOffset(getMaxOffset());
}

// 0 is the top and 100 the bottom: with a range of -700 to 0, 25 percent gives -700 + 700 * 0.25 =
// -525.
void ScrollView::jumpToPercentVertical(float percent) {
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    setContentOffset(getMinOffset() + (getMaxOffset() - getMinOffset()) * p);
}

void ScrollView::setScrollEnabled(bool on) {
    if (m_scrollEnabled == on) return;
    m_scrollEnabled = on;
    if (!on) {
        m_touchId = -1;
        m_dragging = false;
        m_pendingDy = 0.0f;
        setContentOffset(getContentOffset());  // clamped, no glide
    }
}

bool ScrollView::isMoving() const {
    return m_gliding;
}

// Moves by the finger's travel and may leave the range when bouncing is on. With an upper end of
// 0, y = -4 and dy = 10 would reach 6, so the whole step is halved and y becomes 1.
void ScrollView::moveBy(float dy) {
    float y = getContentOffset();
    float lo = getMinOffset(), hi = getMaxOffset();
    float next = y + dy;
    if (!m_bounce) {
        next = std::clamp(next, lo, hi);
    } else if (next < lo || next > hi) {
        next = y + dy * 0.5f;  // pulled past an end: half the finger's travel
    }
    m_container->setPosition(m_container->getPositionX(), next);
}

// Follows one finger at a time; others are ignored until it is released. Touching the view stops a
// running glide. The event is not stopped here, because it is not yet known whether this is a tap
// or a drag.
void ScrollView::onBegan(const std::vector<Touch*>& touches, InputEvent*) {
    if (!m_scrollEnabled || m_touchId != -1 || !shownOnScreen(this)) return;
    const Size& view = getContentSize();
    for (Touch* t : touches) {
        Vec2 p = convertToNodeSpace(t->getLocation());
        if (Rect(0, 0, view.width, view.height).containsPoint(p)) {
            m_touchId = t->getId();
            m_dragging = false;
            m_gliding = false;
            m_velocity = 0.0f;
            m_pendingDy = 0.0f;
            return;
        }
    }
}

void ScrollView::onMoved(const std::vector<Touch*>& touches, InputEvent* event) {
    for (Touch* t : touches) {
        if (t->getId() != m_touchId) continue;
        if (!m_dragging) {
            Vec2 start = convertToNodeSpace(t->getStartLocation());
            Vec2 now = convertToNodeSpace(t->getLocation());
            // Travel along either axis starts the drag. Until then the event passes on untouched,
            // so small jitter does not turn a tap into a scroll.
            if (std::fabs(now.y - start.y) <= DRAG_THRESHOLD && std::fabs(now.x - start.x) <= DRAG_THRESHOLD)
                return;
            m_dragging = true;
        }
        // Measured from the previous location, not the start, so the content does not jump by the
        // threshold when the drag begins.
        float dy = convertToNodeSpace(t->getLocation()).y - convertToNodeSpace(t->getPreviousLocation()).y;
        moveBy(dy);
        // Several moves can arrive within one frame; they add up here until tick divides the sum
        // by the frame time. The full finger travel counts, even where moveBy halved it.
        m_pendingDy += dy;
        m_barShown = kBarTime;
        event->stopPropagation();
        return;
    }
}

void ScrollView::onEnded(const std::vector<Touch*>& touches, InputEvent* event, bool cancelled) {
    for (Touch* t : touches) {
        if (t->getId() != m_touchId) continue;
        m_touchId = -1;
        if (m_dragging) {
            m_dragging = false;
            // Set even after a cancel with zero speed, so that tick still springs the content back
            // if it was left past an end. Inside the range, tick ends such a glide at once.
            m_gliding = true;
            if (cancelled) m_velocity = 0.0f;
            event->stopPropagation();
        }
        return;
    }
}

void ScrollView::onWheel(const Vec2& location, float steps, InputEvent* event) {
    if (!m_scrollEnabled || !m_container || !shownOnScreen(this)) return;
    const Size& view = getContentSize();
    if (!Rect(0, 0, view.width, view.height).containsPoint(convertToNodeSpace(location))) return;
    for (const Node* n = getParent(); n; n = n->getParent()) {
        // Inside another view: only what that view shows of this one takes the wheel.
        auto* outer = dynamic_cast<const ScrollView*>(n);
        if (!outer) continue;
        const Size& o = outer->getContentSize();
        if (!Rect(0, 0, o.width, o.height).containsPoint(outer->convertToNodeSpace(location))) return;
    }
    event->stopPropagation();  // the view under the pointer takes the wheel, even at an end
    // A NaN would pass through std::clamp, since comparisons with it are false, and end up in the
    // container's position.
    if (m_dragging || !std::isfinite(steps) || steps == 0.0f) return;
    float lo = getMinOffset(), hi = getMaxOffset();
    float slack = m_bounce ? kWheelOvershoot : 0.0f;
    // Turned away from the user: show what is above, so the container moves down.
    float y = std::clamp(getContentOffset() - steps * WHEEL_STEP, lo - slack, hi + slack);
    m_container->setPosition(m_container->getPositionX(), y);
    m_velocity = 0.0f;
    m_gliding = y < lo || y > hi;  // past an end: spring back (tick)
    m_barShown = kBarTime;
}

// Advances the motion by one frame: either measure the drag, spring back, or glide. Frames with dt
// of zero or less are skipped, as the speed is a division by dt.
void ScrollView::tick(float dt) {
    if (!m_container || dt <= 0.0f) return;
    if (m_barShown > 0.0f) m_barShown = std::max(0.0f, m_barShown - dt);
    if (m_dragging) {
        // Finger speed, smoothed over the last frames.
        m_velocity = 0.6f * (m_pendingDy / dt) + 0.4f * m_velocity;
        m_pendingDy = 0.0f;
        return;
    }
    if (!m_gliding) return;
    m_barShown = kBarTime;
    float y = getContentOffset();
    float lo = getMinOffset(), hi = getMaxOffset();
    if (y < lo || y > hi) {
        float target = std::clamp(y, lo, hi);
        // Closes a share of the gap that depends on dt and stays below 1, so it cannot overshoot:
        // at 1/60 s it is about 18 percent, taking y from 20 past an end to about 16.4.
        y += (target - y) * (1.0f - std::exp(-kSpring * dt));
        m_velocity = 0.0f;
        // The curve only approaches the target, so the last half unit is snapped.
        if (std::fabs(target - y) < 0.5f) {
            y = target;
            m_gliding = false;
        }
        m_container->setPosition(m_container->getPositionX(), y);
        return;
    }
    y += m_velocity * dt;
    m_velocity *= std::exp(-kDecay * dt);
    if (!m_bounce && (y < lo || y > hi)) {
        y = std::clamp(y, lo, hi);
        m_velocity = 0.0f;
    }
    m_container->setPosition(m_container->getPositionX(), y);
    bool inside = y >= lo && y <= hi;
    // A slow glide that has crossed an end must keep running, or the spring branch would not get
    // its turn in the next frame.
    if (std::fabs(m_velocity) < kStopSpeed && inside) {
        m_velocity = 0.0f;
        m_gliding = false;
    }
}

// Draws the children clipped to the view, then the bar on top of them inside the same clip. The
// clip pushed here must be popped on each path that follows, so there must be no return in
// between.
void ScrollView::visit(DrawListBuilder& out, const AffineTransform& parentWorld) {
    if (!isVisible()) return;
    AffineTransform world = AffineTransform::concat(getNodeToParentTransform(), parentWorld);
    const Size& view = getContentSize();
    out.pushClip(world.applyToRect(Rect(0, 0, view.width, view.height)));
    Node::visit(out, parentWorld);
    if (m_barEnabled && m_barShown > 0.0f && m_container) {
        float contentH = m_container->getContentSize().height * std::fabs(m_container->getScaleY());
        float track = view.height - 2.0f * m_barCorner.y;
        if (contentH > view.height && track > 0.0f) {
            // Bar and track are in the same ratio as view and content: with no corner inset, a
            // view of 300 and content of 1000 give a bar of 90, spanning 210 to 300 at the top and
            // 0 to 90 at the bottom. It is at least 12 long, to stay visible with long content.
            float length = std::max(12.0f, track * view.height / contentH);
            float lo = getMinOffset(), hi = getMaxOffset();
            float along = hi > lo ? (getContentOffset() - lo) / (hi - lo) : 0.0f;  // 0 at the top
            along = std::clamp(along, 0.0f, 1.0f);
            float top = view.height - m_barCorner.y - along * (track - length);
            Rect bar(view.width - m_barCorner.x - kBarWidth, top - length, kBarWidth, length);
            // Fades out over the last 0.3 s: with 0.15 s left and full opacity, alpha is 75.
            auto alpha = static_cast<uint8_t>(150.0f * std::min(1.0f, m_barShown / 0.3f) *
                                              getDisplayedOpacity() / 255);
            out.addRect(0, world, bar, Rect(0, 0, 1, 1), false, Color(100, 100, 100, alpha));
        }
    }
    out.popClip();
}

}  // namespace engine
