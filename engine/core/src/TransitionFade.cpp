/*
 * Fades the outgoing scene into a solid colour, then brings the incoming scene out of it.
 * progressed switches which scene is visible at the halfway point, and drawTransition draws that
 * scene with a window-sized rectangle of the fade colour on top.
 */
#include "engine/TransitionFade.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/DrawListBuilder.h"

namespace engine {

RefPtr<TransitionFade> TransitionFade::create(float duration, RefPtr<Scene> scene, const Color3B& color) {
    return engine::create<TransitionFade>(duration, std::move(scene), color);
}

bool TransitionFade::init(float duration, RefPtr<Scene> scene, const Color3B& color) {
    m_fadeColor = color;
    return initTransition(duration, std::move(scene));
}

void TransitionFade::progressed(float p) {
    if (m_out) m_out->setVisible(p < 0.5f);
    if (m_in) m_in->setVisible(p >= 0.5f);
}

void TransitionFade::drawTransition(DrawListBuilder& out, const AffineTransform& world, float p) {
    if (m_out && m_out->isVisible()) m_out->visit(out, world);
    if (m_in && m_in->isVisible()) m_in->visit(out, world);
    // Cover peaks at 1 when p = 0.5, which hides the switch; p = 0.25 and p = 0.75 both give 0.5,
    // an alpha of 128.
    float cover = p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f;
    auto alpha = static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, cover)) * 255.0f));
    if (alpha == 0) return;
    Size win = Director::shared().getWinSize();
    out.addRect(0, world, Rect(0, 0, win.width, win.height), Rect(0, 0, 1, 1), false,
                Color4B(m_fadeColor, alpha));
}

}  // namespace engine
