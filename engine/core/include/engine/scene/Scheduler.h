#pragma once
// Runs the "steps and actions" phase of a frame: first the actions of every running,
// unpaused node under the given roots (in draw order), then their scheduled steps
// (same order), so a step sees this frame's action results.
// Nodes added during the phase start next frame; nodes removed during it stop at
// once. Also holds steps that belong to no node (backends, services).
//
//   update(dt, roots)                        one phase; dt in seconds
//   schedule(fn, key[, interval]) / unschedule(key) / isScheduled(key)   node-less steps,
//                                            run after the nodes' in order of scheduling
//   unscheduleAll()

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Scheduler {
public:
    void update(float dt, const std::vector<Node*>& roots);

    void schedule(std::function<void(float)> step, const std::string& key, float interval = 0.0f);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();

    // Whether elapsed seconds reach interval (within rounding); shared by every step.
    static bool due(float elapsed, float interval);

private:
    struct _tGlobal {
        std::string key;
        std::function<void(float)> fn;
        float interval = 0.0f;
        float elapsed = 0.0f;
        bool removed = false;
    };
    void gather(Node* node, std::vector<IntrusivePtr<Node>>& out) const;

    std::vector<_tGlobal> m_global;
};

}  // namespace engine
