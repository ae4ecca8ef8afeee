#pragma once
// What a screen shows beyond its design area: a node whose subtree is drawn over
// the whole window, not clipped to the design area like the rest of the screen,
// and laid out by the scene runner from the window's size. A screen adds it among
// its own nodes where it belongs in the draw order (below the backdrop it
// continues). Everything else of the screen stays inside the design area.
//
//   layOut(window)       the window changed (or the node has just joined the running scene): window is the
//                        whole frame in this node's parent space, design units, y up (see
//                        View::getWindowRect); the base keeps it in window()
//   window()             the rectangle of the last layOut
//   laidOutFor()         the frame size of the last layOut (pixels), (0, 0) before the first
//
// SceneRunner::layOutScenery() calls layOut for every scenery node of the running
// scenes whose frame has changed since its last layOut, once per frame before the
// draw list is built, so that a resize, a fullscreen switch or a rotation re-lays
// the scenery in the frame that first sees the new size.

#include "engine/scene/Node.h"

namespace engine {

class Scenery : public Node {
public:
    static IntrusivePtr<Scenery> create();

    virtual void layOut(const Rect& window) { m_window = window; }
    const Rect& window() const { return m_window; }
    const Size& laidOutFor() const { return m_laidFor; }

    void onEnter() override;
    void onExit() override;
    void visit(DrawListBuilder& out, const AffineTransform& parentWorld) override;

    // The scene runner's part: lay out again when the frame is not the one laid out for.
    void layOutFor(const Size& frame, const Rect& windowInWorld);

private:
    Rect m_window;
    Size m_laidFor;
};

}  // namespace engine
