/*
 * Runs the change from one scene to another over a set time. initTransition takes the incoming
 * scene, start adds the outgoing one, advance moves the clock and reports progress to progressed,
 * and finish hands the incoming scene back. visit passes the same progress to drawTransition.
 */
#include "engine/TransitionScene.h"

#include <algorithm>

namespace engine {

bool TransitionScene::initTransition(float duration, RefPtr<Scene> incoming) {
    if (!incoming || !Scene::init()) return false;
    m_in = std::move(incoming);
    m_duration = std::max(0.0f, duration);
    return true;
}

float TransitionScene::getProgress() const {
    // No duration counts as complete and avoids a division by zero.
    if (m_duration <= 0.0f) return 1.0f;
    return static_cast<float>(std::min(1.0, m_elapsed / m_duration));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
}
void TransitionScene::onExit() {
    Scene::onExit();
}
void TransitionScene::cleanup() {
    Scene::cleanup();
}

void TransitionScene::start(RefPtr<Scene> outgoing) {
    m_out = std::move(outgoing);
    m_elapsed = 0.0;
    progressed(0.0f);
}

void TransitionScene::advance(float dt) {
    m_elapsed += dt;
    // Snaps to the end when within a microsecond, so the last progress is exactly 1.
    if (m_elapsed + 1e-6 >= m_duration) m_elapsed = m_duration;
    progressed(getProgress());
}

RefPtr<Scene> TransitionScene::finish() {
    RefPtr<Scene> in = std::move(m_in);
    m_in.reset();
    m_out.reset();
    m_elapsed = m_duration;
    if (in) {
        // Undoes any hiding or shifting that progressed applied during the run.
        in->setVisible(true);
        in->setPosition(0.0f, 0.0f);
    }
    return in;
}

void TransitionScene::progressed(float) {}

void TransitionScene::visit(DrawListBuilder& out, const AffineTransform& parentWorld) {
    if (!isVisible()) return;
    refreshDisplayed();
    drawTransition(out, parentWorld, getProgress());
}

}  // namespace engine
