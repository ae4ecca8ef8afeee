/*
 * Uncovers the incoming scene by taking away the outgoing one in square tiles along a diagonal.
 * drawTransition paints the incoming scene in full, then draws the outgoing one again for each row
 * that has tiles left, clipped to the columns that tilesGone leaves standing.
 */
#include "engine/TransitionTiles.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/DrawListBuilder.h"

namespace engine {

RefPtr<TransitionTiles> TransitionTiles::create(float duration, RefPtr<Scene> scene) {
    return engine::create<TransitionTiles>(duration, std::move(scene));
}

bool TransitionTiles::init(float duration, RefPtr<Scene> scene) {
    return initTransition(duration, std::move(scene));
}

int TransitionTiles::tilesGone(int row, int columns, int rows, float progress) {
    // Tile (column i, row j) goes once progress reaches (i + j + 1) / (columns + rows - 1).
    double wave = static_cast<double>(progress) * (columns + rows - 1) - row + 1e-6;
    // The clamp keeps the count within the row. With 4 columns and 3 rows, progress 0.5 gives 0.5
    // * 6 = 3 tiles gone in row 0, 2 in row 1 and 1 in row 2.
    return static_cast<int>(std::clamp(std::floor(wave), 0.0, static_cast<double>(columns)));
}

void TransitionTiles::drawTransition(DrawListBuilder& out, const AffineTransform& world, float p) {
    if (m_in) m_in->visit(out, world);
    if (!m_out || !m_out->isVisible()) return;
    Size win = Director::shared().getWinSize();
    int columns = tilesAcross();
    float tile = win.width / columns;
    // The small slack keeps a rounding error from adding an extra row.
    int rows = std::max(1, static_cast<int>(std::ceil(win.height / tile - 1e-4f)));
    for (int j = 0; j < rows; ++j) {
        int gone = tilesGone(j, columns, rows, p);
        if (gone >= columns) continue;
        float y0 = j * tile, y1 = std::min(win.height, (j + 1) * tile);
        out.pushClip(Rect(gone * tile, y0, win.width - gone * tile, y1 - y0));
        m_out->visit(out, world);
        out.popClip();
    }
}

}  // namespace engine
