/*
 * Attaches a key listener to a node that displays the exit ad on the back key; other keys are
 * ignored, and the handler keeps no pointer to the owner.
 */
#include "ExitAdKey.h"

#include "ExitAdDispatcher.h"
#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"

namespace ExitAdKey {

bool Attach(engine::Node* owner) {
    engine::IntrusivePtr<engine::KeyListener> keys = engine::KeyListener::create();
    if (!keys) return false;
    keys->onKeyPressed = [](engine::KeyCode key, engine::InputEvent*) {
        if (key == engine::KeyCode::Back) ExitAdDispatcher::getInstance()->Display();
    };
    engine::SceneRunner::shared().inputRouter().attach(keys, owner);
    return true;
}

}  // namespace ExitAdKey
