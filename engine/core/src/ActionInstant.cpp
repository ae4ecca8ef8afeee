/*
 * Runs execute() once per start, on the first step that has a target, and hands the whole dt back
 * as unused.
 */
#include "engine/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

float ActionInstant::step(float dt) {
    if (!m_done && m_target) {
        m_done = true;
        execute();
    }
    return dt;
}

}  // namespace engine
