#pragma once
// The base of everything in the scene graph. Coordinates are design units, y up.
// A node is placed by its anchor point: position is where the anchor (a fraction
// of the content size, (0, 0) = bottom left) lands in the parent. Rotation is in
// degrees, clockwise. Children draw in order of z (lower first), then insertion;
// children with z < 0 draw below their parent, the rest above it.
//
// Ownership: a parent owns its children (IntrusivePtr); getParent() is a plain pointer.
// Lifecycle: onEnter when the node joins the running scene, onEntryFinished
// when the scene's entry transition has ended, onExitStarted when the
// scene starts leaving, onExit when it has left. Overrides must call the base.
//
// Geometry
//   setPosition(p) / getPosition()          anchor position in the parent
//   setAnchorPoint(a) / getAnchorPoint()    fraction of the content size
//   setContentSize(s) / getContentSize()    untransformed size
//   setScale(s) / setScaleX / setScaleY     negative scale mirrors
//   setRotation(deg) / getRotation()        clockwise degrees
//   getBoundingBox()                        content rectangle mapped into the parent
//   getNodeToParentTransform() etc.         the maps between node, parent and world
//   convertToNodeSpace(world) / convertToWorldSpace(local)
// Appearance
//   setVisible(b)                           an invisible node draws nothing, nor do its children
//   setOpacity(o) / getDisplayedOpacity()   0-255; cascades to children when enabled on this node
//   setColor(c) / getDisplayedColor()       tint; cascades to children when enabled on this node
// Tree
//   addChild(c[, z[, tag]])                 adopt c (removed first from any old parent)
//   getChildByTag(t) / getChildByTag<T>(t)  first child with tag t (of type T), or null
//   removeChild(c, cleanup) / removeChildByTag / removeFromParent / removeAllChildren
//   setLocalZOrder(z) / setTag(t)           re-sorts among siblings; z ties go to the last moved
// Actions and steps (run only while the node is in the running scene and not paused)
//   runAction(a)                            start a (restarted if it runs anywhere); returns a
//   stopAllActions / stopAction / stopActionByTag / getActionByTag / getRunningActionCount
//   schedule(fn, key[, interval])           call fn(dt) every frame or at most once a frame
//                                           after at least interval seconds; dt = time since last call
//   scheduleOnce(fn, key, delay)            call fn once after delay seconds
//   scheduleUpdate()                        call the virtual update(dt) every frame
//   unschedule(key) / unscheduleUpdate / unscheduleAllCallbacks / isScheduled(key)
//   pause() / resume() / isPaused()         freeze this node's actions, steps and listeners
//   cleanup()                               stop actions and steps of this node and its subtree
// Input
//   setTouchEnabled(b)                      touch listeners of this node get touches only while true

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefCounted.h"

namespace engine {

class Action;
class DrawListBuilder;
class InputListener;

class Node : public RefCounted {
public:
    static IntrusivePtr<Node> create();
    virtual bool init();

    // Changes whenever any tree changes shape or order, a node starts or stops
    // running, gains its first action or step while the scheduler does not hold it
    // gathered (or its first action while it has steps), or goes away (what the
    // scheduler gathers its nodes by). A node that loses its last action or step
    // leaves the gathered ones at the next phase.
    static uint64_t treeVersion() { return s_treeVersion; }
    // Changes whenever any tree changes shape or order, a node starts or stops running, or
    // goes away (not when actions or steps come and go).
    static uint64_t shapeVersion() { return s_shapeVersion; }

    // Geometry
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(x, m_position.y); }
    void setPositionY(float y) { setPosition(m_position.x, y); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return m_contentSize; }
    void setScale(float s);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    float getScale() const { return m_scaleX; }
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Rect getBoundingBox() const;

    // Appearance
    virtual void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(const Color& c);
    const Color& getColor() const { return m_color; }
    Color getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // Tree
    void addChild(IntrusivePtr<Node> child);
    void addChild(IntrusivePtr<Node> child, int localZOrder);
    void addChild(IntrusivePtr<Node> child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    const std::vector<IntrusivePtr<Node>>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_z; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

    // Actions
    Action* runAction(IntrusivePtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getRunningActionCount() const;

    // Scheduled steps
    void schedule(std::function<void(float)> step, const std::string& key, float interval = 0.0f);
    void scheduleOnce(std::function<void(float)> step, const std::string& key, float delay);
    void scheduleUpdate();
    void unscheduleUpdate();
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    virtual void update(float dt);

    // Pausing and lifecycle
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onEntryFinished();
    virtual void onExitStarted();
    virtual void onExit();
    virtual void cleanup();

    // Input
    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool isTouchEnabled() const { return m_touchEnabled; }

    // Drawing: visit() walks the subtree in draw order; draw() emits this node only.
    // parentWorld maps the parent's space to design space; opacity/color are what
    // the parent passes down (255/white when it does not cascade).
    virtual void visit(DrawListBuilder& out, const AffineTransform& parentWorld);
    virtual void draw(DrawListBuilder& out, const AffineTransform& world);

    Node();

protected:
    ~Node() override;

private:
    friend class Scheduler;
    friend class InputRouter;

    struct _tStep : RefCounted {
        std::string key;
        std::function<void(float)> fn;
        float interval = 0.0f;
        float elapsed = 0.0f;
        bool once = false;
        bool removed = false;
        bool running = false;  // its call-back is running
    };

    // A node that gained its first action or step: the change is logged with the node, so a
    // scheduler that saw the trees just before the log began adds the nodes of the log to its
    // list where they stand instead of walking every tree again. A change of shape (a node
    // came, went, entered or left: a logged pointer may dangle) starts the log over.
    static void joined(Node* node) {
        ++s_treeVersion;
        if (s_joinCount == kMaxJoins) {
            s_joinCount = 0;
            s_joinsFrom = s_treeVersion;
            return;
        }
        s_joins[s_joinCount++] = node;
    }
    static void shapeChanged() {
        ++s_shapeVersion;
        ++s_treeVersion;
        s_joinCount = 0;
        s_joinsFrom = s_treeVersion;
    }
    static inline uint64_t s_treeVersion = 1;
    // s_joins[i] joined at version s_joinsFrom + i + 1; the log holds every change since s_joinsFrom.
    static constexpr size_t kMaxJoins = 64;
    static inline Node* s_joins[kMaxJoins] = {};
    static inline size_t s_joinCount = 0;
    static inline uint64_t s_joinsFrom = 1;
    static inline uint64_t s_shapeVersion = 1;
    // Each gathering of a scheduler takes the next number; a node it gathered carries it.
    bool isGathered() const { return m_gathered != 0 && m_gathered == s_gathering; }
    static inline uint64_t s_gathering = 0;
    // Counts the stops of actions and steps: a node may have lost its last one.
    static void mayHaveIdled() { ++s_stops; }
    static inline uint64_t s_stops = 0;

    void insertChild(IntrusivePtr<Node> child);
    void detachChild(size_t index, bool cleanup);
    void stepActions(float dt);
    void stepSchedules(float dt);
    void runStep(_tStep& step, float dt);

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    // The map to the parent, made again only after the geometry above has changed.
    mutable AffineTransform m_toParent;
    mutable bool m_toParentStale = true;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    Node* m_parent = nullptr;
    std::vector<IntrusivePtr<Node>> m_children;
    int m_z = 0;
    int m_tag = -1;
    uint64_t m_arrival = 0;
    uint64_t m_gathered = 0;  // the gathering that holds this node (s_gathering), 0: none yet

    std::vector<IntrusivePtr<Action>> m_actions;
    std::vector<IntrusivePtr<_tStep>> m_steps;
    std::vector<IntrusivePtr<InputListener>> m_listeners;
    bool m_paused = false;
    bool m_running = false;
    bool m_touchEnabled = true;
    bool m_transitionDone = false;
    uint8_t m_displayedOpacity = 255;  // refreshed by visit()
    Color m_displayedColor;          // refreshed by visit()

protected:
    // Opacity and colour as drawn this frame (valid inside draw()).
    uint8_t drawnOpacity() const { return m_displayedOpacity; }
    const Color& drawnColor() const { return m_displayedColor; }
    void refreshDisplayed();
};

}  // namespace engine
