#pragma once
// Scenery that repeats one picture left and right across the window, every period
// design units, optionally lined up with a node of the screen that moves (a
// backdrop that drifts), and fills the window above and below it with plain
// colours (the sky's top, the soil's bottom).
//
//   SceneryStrip::create(picture, period)   picture: a node (usually a sprite) placed where one copy
//                                           stands; period: design units between copies (> 0)
//   follow(node)                            copies line up with node's x every frame instead of the
//                                           picture's own (node in the same parent space, kept alive; null: none)
//   setFillAbove(c) / setFillBelow(c)       colour from the picture's top edge up to the window's top /
//                                           from its bottom edge down to the window's bottom (alpha 0: none)
//   setAreaSkipped(b)                       leave out copies of which the window shows only a part inside
//                                           [0, design width]: the screen's own backdrop covers it (default true)
//   setOutsideOnly(b)                       draw the copies only beyond the design area (for pictures with
//                                           gaps that must not show a copy behind the screen's own one)
//   setMirrored(b)                          every other copy (the odd ones) drawn mirrored left to right, so
//                                           that each copy meets the next at the same column of the picture:
//                                           a picture that does not tile continues without a seam
//   setCopies(first, last)                  only copies first ... last (0 is the picture where it stands, -1
//                                           the one to its left; default all): a picture that continues
//                                           toward one side only
//   copiesDrawn()                           copies drawn by the last draw (for tests and benchmarks)
//
// The strip's own position should stay (0, 0) in a layer at the scene's origin.

#include "engine/scene/Scenery.h"

namespace engine {

class SceneryStrip : public Scenery {
public:
    static IntrusivePtr<SceneryStrip> create(IntrusivePtr<Node> picture, float period);
    bool init(IntrusivePtr<Node> picture, float period);

    void follow(Node* node) { m_follow = IntrusivePtr<Node>(node); }
    void setFillAbove(const Color& c) { m_above = c; }
    void setFillBelow(const Color& c) { m_below = c; }
    void setAreaSkipped(bool on) { m_skipArea = on; }
    void setOutsideOnly(bool on) { m_outsideOnly = on; }
    void setMirrored(bool on) { m_mirrored = on; }
    void setCopies(int first, int last) {
        m_first = first;
        m_last = last;
    }
    int copiesDrawn() const { return m_drawn; }
    Node* picture() const { return m_picture.get(); }

    void visit(DrawListBuilder& out, const AffineTransform& parentWorld) override;
    void onEnter() override;
    void onExit() override;

private:
    // beside: the copies stand beside the design area (those the screen covers may be left out).
    void drawCopies(DrawListBuilder& out, const AffineTransform& world, float x0, float x1, float shift, float lo,
                    float hi, bool beside);
    IntrusivePtr<Node> m_picture;
    IntrusivePtr<Node> m_follow;  // a node of the same screen (kept while the strip follows it)
    float m_period = 0.0f;
    Color m_above = Color(0, 0, 0, 0);
    Color m_below = Color(0, 0, 0, 0);
    bool m_skipArea = true;
    bool m_outsideOnly = false;
    bool m_mirrored = false;
    int m_first = -1000000;
    int m_last = 1000000;
    int m_drawn = 0;
};

}  // namespace engine
