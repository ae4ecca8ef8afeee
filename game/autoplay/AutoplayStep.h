#pragma once
// AutoplayStep: an autoplay player's look at the screen every frame, run as a
// node-less step of the SceneRunner's scheduler under the player's own key. Main
// thread only.
//
//   AutoplayStep(key, step)   nothing runs yet; step(dt) is the player's step (dt in seconds)
//   attach()                  run step every frame from the next one; nothing when attached already
//   detach()                  stop; nothing when not attached (the destructor detaches too)

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/SceneRunner.h"

class AutoplayStep {
public:
    AutoplayStep(std::string key, std::function<void(float)> step)
        : m_key(std::move(key)), m_step(std::move(step)) {}
    ~AutoplayStep() { detach(); }
    AutoplayStep(const AutoplayStep&) = delete;
    AutoplayStep& operator=(const AutoplayStep&) = delete;

    void attach() {
        if (m_attached) return;
        m_attached = true;
        engine::SceneRunner::shared().scheduler().schedule(m_step, m_key);
    }
    void detach() {
        if (!m_attached) return;
        m_attached = false;
        engine::SceneRunner::shared().scheduler().unschedule(m_key);
    }

private:
    std::string m_key;
    std::function<void(float)> m_step;
    bool m_attached = false;
};
