/*
 * Plays the change from one scene to another as a scene of its own that holds both. A factory
 * stores the incoming scene, start takes the outgoing one and sets the clock to zero, advance
 * moves the clock, and finish hands the incoming scene back. Both start and advance end in
 * progressed, which shows, hides or places the scenes, while visit reads the same progress to draw
 * the fade's cover or the remaining tiles.
 */
#include "engine/scene/SceneTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawListBuilder.h"
#include "engine/scene/SceneRunner.h"

namespace engine {

IntrusivePtr<SceneTransition> SceneTransition::create(Kind kind, float duration, IntrusivePtr<Scene> scene,
                                                      const Color& color) {
    return engine::create<SceneTransition>(kind, duration, std::move(scene), color);
}
IntrusivePtr<SceneTransition> SceneTransition::fade(float duration, IntrusivePtr<Scene> scene, const Color& color) {
    return create(Kind::Fade, duration, std::move(scene), color);
}
IntrusivePtr<SceneTransition> SceneTransition::slideFromLeft(float duration, IntrusivePtr<Scene> scene) {
    return create(Kind::SlideFromLeft, duration, std::move(scene));
}
IntrusivePtr<SceneTransition> SceneTransition::slideFromRight(float duration, IntrusivePtr<Scene> scene) {
    return create(Kind::SlideFromRight, duration, std::move(scene));
}
IntrusivePtr<SceneTransition> SceneTransition::tiles(float duration, IntrusivePtr<Scene> scene) {
    return create(Kind::Tiles, duration, std::move(scene));
}

// Fails without an incoming scene; the outgoing one may be null later. The colour is stored opaque
// because visit gives it an alpha per frame, and a negative duration becomes 0, which getProgress
// reports as done.
bool SceneTransition::init(Kind kind, float duration, IntrusivePtr<Scene> scene, const Color& color) {
    if (!scene || !Scene::init()) return false;
    m_kind = kind;
    m_fadeColor = color.opaque();
    m_in = std::move(scene);
    m_duration = std::max(0.0f, duration);
    return true;
}

float SceneTransition::getProgress() const {
    if (m_duration <= 0.0f) return 1.0f;
    return static_cast<float>(std::min(1.0, m_elapsed / m_duration));
}

void SceneTransition::start(IntrusivePtr<Scene> outgoing) {
    m_out = std::move(outgoing);
    m_elapsed = 0.0;
    // Puts the incoming scene in its first state before any advance: with a design width of 800,
    // SlideFromLeft places it at x = -800.
    progressed(0.0f);
}

void SceneTransition::advance(float dt) {
    m_elapsed += dt;
    // Summed frame times can fall a hair short of the duration, so the last microsecond counts as
    // reached: 0.4999995 of 0.5 becomes 0.5 and progress is exactly 1.
    if (m_elapsed + 1e-6 >= m_duration) m_elapsed = m_duration;
    progressed(getProgress());
}

// Both references are gone afterwards, so a second call returns null. Visibility and position are
// set again because a transition ended early may have left the scene hidden or off to one side.
IntrusivePtr<Scene> SceneTransition::finish() {
    IntrusivePtr<Scene> in = std::move(m_in);
    m_in.reset();
    m_out.reset();
    m_elapsed = m_duration;
    if (in) {
        in->setVisible(true);
        in->setPosition(0.0f, 0.0f);
    }
    return in;
}

void SceneTransition::progressed(float p) {
    switch (m_kind) {
        case Kind::Fade:
            // The scenes swap at p = 0.5, just where the cover drawn by visit is opaque, (1 - 0.5)
            // * 2 = 1, so the swap itself is not seen.
            if (m_out) m_out->setVisible(p < 0.5f);
            if (m_in) m_in->setVisible(p >= 0.5f);
            break;
        case Kind::SlideFromLeft:
            if (m_in) m_in->setPosition(-SceneRunner::shared().getDesignSize().width * (1.0f - p), 0.0f);
            break;
        case Kind::SlideFromRight:
            if (m_in) m_in->setPosition(SceneRunner::shared().getDesignSize().width * (1.0f - p), 0.0f);
            break;
        case Kind::Tiles:
            break;
    }
}

// With 4 columns, 3 rows and progress 0.5 the wave is 3 - row, so rows 0, 1 and 2 have lost 3, 2
// and 1 tiles. The clamp holds rows not yet reached at 0 and finished ones at columns; the small
// addend stops floor from losing a tile to rounding.
int SceneTransition::tilesGone(int row, int columns, int rows, float progress) {
    // Tile (column i, row j) goes once progress reaches (i + j + 1) / (columns + rows - 1).
    double wave = static_cast<double>(progress) * (columns + rows - 1) - row + 1e-6;
    return static_cast<int>(std::clamp(std::floor(wave), 0.0, static_cast<double>(columns)));
}

void SceneTransition::visit(DrawListBuilder& out, const AffineTransform& world) {
    if (!isVisible()) return;
    refreshDisplayed();
    float p = getProgress();
    switch (m_kind) {
        case Kind::Fade: {
            if (m_out && m_out->isVisible()) m_out->visit(out, world);
            if (m_in && m_in->isVisible()) m_in->visit(out, world);
            // Rises to 1 at the middle and falls again: p = 0.25 and p = 0.75 both give 0.5, an
            // alpha of 128.
            float cover = p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f;
            auto alpha = static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, cover)) * 255.0f));
            if (alpha == 0) return;
            // The fade covers the whole window, the scenery around the design area too.
            const Rect& win = out.windowRect();
            out.pushArea(false);
            out.addRect(0, world, win, Rect(0, 0, 1, 1), false, m_fadeColor.withAlpha(alpha));
            out.popArea();
            break;
        }
        case Kind::SlideFromLeft:
        case Kind::SlideFromRight:
            // The outgoing scene stays put and is drawn first, so the incoming one slides over it.
            if (m_out) m_out->visit(out, world);
            if (m_in) m_in->visit(out, world);
            break;
        case Kind::Tiles:
            drawTiles(out, world, p);
            break;
    }
}

// Draws the incoming scene whole, then the outgoing one over it once per row that still has tiles,
// clipped to the columns left.
void SceneTransition::drawTiles(DrawListBuilder& out, const AffineTransform& world, float p) {
    if (m_in) m_in->visit(out, world);
    if (!m_out || !m_out->isVisible()) return;
    Size win = SceneRunner::shared().getDesignSize();
    int columns = tilesAcross();
    float tile = win.width / columns;
    // Tiles are square, so a width of 800 in 10 columns gives a side of 80, and a height of 600
    // needs 8 rows, the last cut short. The 1e-4 keeps a height of whole tiles from gaining an
    // extra row by rounding.
    int rows = std::max(1, static_cast<int>(std::ceil(win.height / tile - 1e-4f)));
    for (int j = 0; j < rows; ++j) {
        int gone = tilesGone(j, columns, rows, p);
        if (gone >= columns) continue;
        float y0 = j * tile, y1 = std::min(win.height, (j + 1) * tile);
        // The outer rows and the right-hand column reach the window's edges, so the
        // scenery beyond the design area leaves with its tiles.
        const Rect& frame = out.windowRect();
        float x0 = gone == 0 ? std::min(0.0f, frame.getMinX()) : gone * tile;
        float x1 = std::max(win.width, frame.getMaxX());
        if (j == 0) y0 = std::min(0.0f, frame.getMinY());
        if (j == rows - 1) y1 = std::max(win.height, frame.getMaxY());
        out.pushClip(Rect(x0, y0, x1 - x0, y1 - y0));
        m_out->visit(out, world);
        out.popClip();
    }
}

}  // namespace engine
