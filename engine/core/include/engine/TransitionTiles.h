#pragma once
// The outgoing scene breaks into square tiles that vanish in a diagonal wave
// starting at the bottom left corner, showing the incoming scene beneath.
//
//   TransitionTiles::create(seconds, scene)
//   tilesAcross()                     columns of the grid (rows follow the window's aspect)

#include "engine/TransitionScene.h"

namespace engine {

class TransitionTiles : public TransitionScene {
public:
    static RefPtr<TransitionTiles> create(float duration, RefPtr<Scene> scene);
    bool init(float duration, RefPtr<Scene> scene);
    static int tilesAcross() { return 12; }
    // Tiles of grid row (0 = bottom) gone at progress p, counted from the left.
    static int tilesGone(int row, int columns, int rows, float progress);

protected:
    void drawTransition(DrawListBuilder& out, const AffineTransform& world, float progress) override;
};

}  // namespace engine
