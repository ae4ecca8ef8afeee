#pragma once
// Runs the "steps and actions" phase of a frame: first the actions of every running,
// unpaused node under the given roots (in draw order), then their scheduled steps
// (same order), so a step sees this frame's action results.
// Nodes added during the phase start next frame; nodes removed during it stop at
// once. Also holds steps that belong to no node (backends, services).
//
//   update(dt, roots, count)                 one phase over count roots; dt in seconds
//   updateActions(dt, roots, count)          the first half of a phase only: the actions, no step
//                                            (a caller that runs the one step it needs itself)
//
// The nodes to step are gathered again only when a tree changed shape or the roots
// changed since the last phase (Node::treeVersion()); a node that gains its first action
// or step joins the list where a gathering would put it, and a steady frame walks no tree
// and allocates nothing.
//   schedule(fn, key[, interval]) / unschedule(key) / isScheduled(key)   node-less steps,
//                                            run after the nodes' in order of scheduling
//   unscheduleAll()

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Scheduler {
public:
    void update(float dt, Node* const* roots, size_t count);
    void updateActions(float dt, Node* const* roots, size_t count);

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
    void gather(Node* node, std::vector<Node*>& out) const;
    void prepare(Node* const* roots, size_t count);  // the nodes of this phase into m_nodes
    bool join();   // the nodes that joined since m_version into m_nodes; false: gather instead
    void prune();  // the nodes without actions or steps out of m_nodes
    // Whether the node at the end of chain a (its tree's top first) comes before the one at the
    // end of chain b, both from the same top, in a gathering: a node's children behind it (z
    // below 0) first, then the node, then its other children.
    static bool precedes(Node* const* a, size_t al, Node* const* b, size_t bl);
    void findActors();

    std::vector<_tGlobal> m_global;
    // Gathered at m_version from m_roots: every node there is alive (a node going away
    // changes the version).
    std::vector<Node*> m_nodes;   // held (retained) during one phase
    std::vector<Node*> m_actors;  // those of m_nodes with actions (updateActions)
    uint64_t m_version = 0;
    uint64_t m_stops = 0;  // Node::s_stops at the last phase
    Node* m_roots[4] = {};
    size_t m_rootCount = 0;
};

}  // namespace engine
