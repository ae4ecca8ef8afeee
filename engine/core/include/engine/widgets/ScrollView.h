#pragma once
// A vertical scrolling window onto a taller container node. The view is the node's
// content size (anchored at its bottom left); what the container draws outside it
// is clipped. Dragging a finger that began inside the view scrolls once it has
// moved more than a few design units; releasing keeps the flick's speed and slows
// down. With bounce, the container can be pulled past its ends (with resistance)
// and springs back; without, it stops at the ends. A drag hides its touches from
// the listeners below (no tap); a touch that never dragged passes through.
//
// Offset is the container's y position in the view: getMinOffset() shows the top
// of the container, getMaxOffset() (0) its bottom; a container shorter than the
// view stays at the top. A new scroll view shows the top.
//
//   ScrollView::create(viewSize[, container])   container defaults to an empty node
//   getContainer() / setContainer(node)
//   setContainerSize(size)                      the container's content size; shows the top
//   setViewSize(size) / getViewSize()
//   setContentOffset(y) / getContentOffset()    jump (clamped)
//   jumpToTop() / jumpToBottom() / jumpToPercentVertical(p)   0 = top, 100 = bottom
//   setBounceEnabled(b) / isBounceEnabled()
//   setScrollEnabled(b) / isScrollEnabled()     off: no drag, wheel or glide moves it (touches pass
//                                               through as taps); a drag or glide under way stops
//                                               at once, inside the ends
//   setScrollBarEnabled(b) / setScrollBarPositionFromCorner(p)   p: from the right and top edges
//   isDragging() / isMoving()                   finger scrolling / gliding or springing back
//   getMinOffset() / getMaxOffset()
//   WHEEL_STEP                                  design units one wheel step scrolls

#include "engine/input/InputListener.h"
#include "engine/scene/Node.h"

namespace engine {

class ScrollView : public Node {
public:
    static IntrusivePtr<ScrollView> create(const Size& viewSize, IntrusivePtr<Node> container = nullptr);
    bool init() override;
    bool init(const Size& viewSize, IntrusivePtr<Node> container);

    Node* getContainer() const { return m_container.get(); }
    void setContainer(IntrusivePtr<Node> container);
    void setContainerSize(const Size& size);
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    void setContentOffset(float y);
    float getContentOffset() const;
    void jumpToTop();
    void jumpToBottom();
    void jumpToPercentVertical(float percent);
    void setBounceEnabled(bool on) { m_bounce = on; }
    bool isBounceEnabled() const { return m_bounce; }
    void setScrollEnabled(bool on);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollBarEnabled(bool on) { m_barEnabled = on; }
    bool isScrollBarEnabled() const { return m_barEnabled; }
    void setScrollBarPositionFromCorner(const Vec2& p) { m_barCorner = p; }
    bool isDragging() const { return m_dragging; }
    bool isMoving() const;
    float getMinOffset() const;
    float getMaxOffset() const;

    // Distance (design units) a finger must move before the view scrolls.
    static constexpr float DRAG_THRESHOLD = 8.0f;
    // Distance (design units) one step of the scroll wheel moves the container.
    static constexpr float WHEEL_STEP = 40.0f;

    void visit(DrawListBuilder& out, const AffineTransform& parentWorld) override;
    void onEnter() override;

private:
    void onBegan(const std::vector<Touch*>& touches, InputEvent* event);
    void onMoved(const std::vector<Touch*>& touches, InputEvent* event);
    void onEnded(const std::vector<Touch*>& touches, InputEvent* event, bool cancelled);
    void onWheel(const Vec2& location, float steps, InputEvent* event);
    void tick(float dt);
    void moveBy(float dy);
    float clamp(float y) const;

    IntrusivePtr<Node> m_container;
    IntrusivePtr<TouchListener> m_listener;
    IntrusivePtr<ScrollListener> m_wheelListener;
    bool m_bounce = true;
    bool m_scrollEnabled = true;
    bool m_barEnabled = true;
    Vec2 m_barCorner{4.0f, 4.0f};
    float m_barShown = 0.0f;  // seconds the bar stays visible
    int m_touchId = -1;       // finger that may drag, -1 when none
    bool m_dragging = false;
    float m_pendingDy = 0.0f;  // finger travel since the last step
    float m_velocity = 0.0f;   // design units per second
    bool m_gliding = false;
};

}  // namespace engine
