/*
 * Turns key presses into synthetic touches sent through the input router. AttachHold's two
 * callbacks share a set of held keys and the touch point, so one touch spans several overlapping
 * presses. AttachTap instead sends a whole tap through Tap() on each accepted press. Both bind
 * their listener to an owner node.
 */
#include "KeyTouch.h"

#include <memory>
#include <set>

#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"

namespace KeyTouch {

namespace {

bool Grows(engine::KeyCode key) {
    return key == engine::KeyCode::Space || key == engine::KeyCode::Enter || key == engine::KeyCode::Up;
}

// The node's centre in framebuffer pixels, where a finger on it would be.
engine::Touch::_tPoint PointOn(const engine::Node* node, int id) {
    const engine::Rect box = node->getBoundingBox();
    engine::Vec2 centre(box.getMidX(), box.getMidY());
    // The box is in the parent's coordinates, so the parent converts it; a node without a parent
    // is taken as already in world space.
    if (const engine::Node* parent = node->getParent()) centre = parent->convertToWorldSpace(centre);
    const engine::Vec2 pixel = engine::SceneRunner::shared().view().designToPixel(centre);
    return engine::Touch::_tPoint{id, pixel.x, pixel.y};
}

}  // namespace

void Tap(const engine::Node* node) {
    if (node == nullptr) return;
    engine::InputRouter& router = engine::SceneRunner::shared().inputRouter();
    const engine::Touch::_tPoint point = PointOn(node, kTapTouch);
    router.dispatchTouches(engine::Touch::Phase::Began, {point});
    router.dispatchTouches(engine::Touch::Phase::Ended, {point});
}

bool AttachHold(engine::Node* owner, std::function<engine::Node*()> target) {
    engine::IntrusivePtr<engine::KeyListener> keys = engine::KeyListener::create();
    if (!keys || owner == nullptr) return false;
    // The keys held now; the touch lives from the first press to the last release,
    // unless something cancelled it in between.
    auto held = std::make_shared<std::set<engine::KeyCode>>();
    auto point = std::make_shared<engine::Touch::_tPoint>();
    keys->onKeyPressed = [held, point, target](engine::KeyCode key, engine::InputEvent*) {
        if (!Grows(key)) return;
        held->insert(key);
        engine::InputRouter& router = engine::SceneRunner::shared().inputRouter();
        // With Space held, pressing Enter only joins the set, and releasing Space then leaves
        // Enter in it, so the touch goes on until Enter is up.
        if (router.isTouchLive(kHoldTouch)) return;
        engine::Node* node = target ? target() : nullptr;
        if (node == nullptr) return;
        *point = PointOn(node, kHoldTouch);
        router.dispatchTouches(engine::Touch::Phase::Began, {*point});
    };
    keys->onKeyReleased = [held, point](engine::KeyCode key, engine::InputEvent*) {
        // erase gives 0 for a key whose press was not recorded here, so a stray release cannot end
        // the touch.
        if (!Grows(key) || held->erase(key) == 0 || !held->empty()) return;
        engine::InputRouter& router = engine::SceneRunner::shared().inputRouter();
        // The Ended reuses the point saved at the press, even if the node has moved since. A touch
        // cancelled meanwhile is no longer live and gets no Ended.
        if (router.isTouchLive(kHoldTouch)) router.dispatchTouches(engine::Touch::Phase::Ended, {*point});
    };
    engine::SceneRunner::shared().inputRouter().attach(keys, owner);
    return true;
}

bool AttachTap(engine::Node* owner, engine::KeyCode key, std::function<bool()> open,
               std::function<engine::Node*()> button) {
    engine::IntrusivePtr<engine::KeyListener> keys = engine::KeyListener::create();
    if (!keys || owner == nullptr) return false;
    keys->onKeyPressed = [key, open, button](engine::KeyCode pressed, engine::InputEvent* event) {
        if (pressed != key || !open || !open()) return;
        // Stopped before button() is asked, so a null button still swallows the key.
        event->stopPropagation();
        if (engine::Node* node = button ? button() : nullptr) Tap(node);
    };
    engine::SceneRunner::shared().inputRouter().attach(keys, owner);
    return true;
}

}  // namespace KeyTouch
