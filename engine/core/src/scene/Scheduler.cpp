#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Scheduler::due(float elapsed, float interval) {
    if (interval <= 0.0f) return true;
    // Frame times summed in float fall a hair short of exact multiples.
    return elapsed + 1e-5f * std::max(1.0f, interval) >= interval;
}

void Scheduler::gather(Node* node, std::vector<Node*>& out) const {
    if (!node || !node->m_running) return;
    // A child without children of its own is looked at here, without a call (most nodes are).
    auto take = [&out](Node* n) {
        n->m_gathered = Node::s_gathering;
        out.emplace_back(n);
    };
    auto visit = [this, &out, &take](Node* child) {
        if (!child->m_children.empty()) {
            gather(child, out);
        } else if (child->m_running && (!child->m_actions.empty() || !child->m_steps.empty())) {
            take(child);
        }
    };
    const auto& children = node->m_children;
    size_t i = 0, n = children.size();
    for (; i < n && children[i]->m_z < 0; ++i) visit(children[i].get());
    if (!node->m_actions.empty() || !node->m_steps.empty()) take(node);
    for (; i < n; ++i) visit(children[i].get());
}

namespace {

constexpr size_t kDepth = 32;
constexpr size_t kTooDeep = kDepth + 1;

// Root-first: the top of n's tree, ..., n's parent, n; 0 when n or a node above it is not
// running (no phase steps it), kTooDeep when n lies deeper than kDepth.
size_t Chain(Node* n, Node* (&out)[kDepth]) {
    Node* up[kDepth];
    size_t count = 0;
    for (; n; n = n->getParent()) {
        if (!n->isRunning()) return 0;
        if (count == kDepth) return kTooDeep;
        up[count++] = n;
    }
    for (size_t i = 0; i < count; ++i) out[i] = up[count - 1 - i];
    return count;
}

}  // namespace

bool Scheduler::precedes(Node* const* a, size_t al, Node* const* b, size_t bl) {
    size_t d = 1;
    while (d < al && d < bl && a[d] == b[d]) ++d;
    if (d == al) return b[d]->m_z >= 0;  // a holds b
    if (d == bl) return a[d]->m_z < 0;   // b holds a
    // Siblings stand in the order of their z, then of their arrival.
    if (a[d]->m_z != b[d]->m_z) return a[d]->m_z < b[d]->m_z;
    return a[d]->m_arrival < b[d]->m_arrival;
}

bool Scheduler::join() {
    if (m_stops != Node::s_stops) {
        m_stops = Node::s_stops;
        prune();
    }
    for (size_t i = static_cast<size_t>(m_version - Node::s_joinsFrom); i < Node::s_joinCount; ++i) {
        Node* node = Node::s_joins[i];
        if (node->m_actions.empty() && node->m_steps.empty()) continue;  // lost it again
        if (std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end()) continue;
        Node* chain[kDepth];
        const size_t length = Chain(node, chain);
        if (length == kTooDeep) return false;  // too deep to place: gather
        if (length == 0) continue;
        size_t root = m_rootCount;
        for (size_t r = 0; r < m_rootCount; ++r) {
            for (size_t k = 1; k < length; ++k) {
                if (chain[k] == m_roots[r]) return false;  // a root inside a root's tree: gather
            }
            if (chain[0] == m_roots[r]) root = r;
        }
        if (root == m_rootCount) continue;  // in no tree of the phase
        size_t at = 0;
        for (; at < m_nodes.size(); ++at) {
            Node* other[kDepth];
            const size_t otherLength = Chain(m_nodes[at], other);
            if (otherLength == 0 || otherLength == kTooDeep) return false;
            size_t otherRoot = 0;
            while (otherRoot < m_rootCount && m_roots[otherRoot] != other[0]) ++otherRoot;
            if (otherRoot != root ? root < otherRoot : precedes(chain, length, other, otherLength)) break;
        }
        node->m_gathered = Node::s_gathering;
        m_nodes.insert(m_nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
    }
    return true;
}

void Scheduler::prune() {
    size_t kept = 0;
    for (Node* node : m_nodes) {
        if (!node->m_actions.empty() || !node->m_steps.empty()) {
            m_nodes[kept++] = node;
        } else {
            node->m_gathered = 0;
        }
    }
    m_nodes.resize(kept);
}

void Scheduler::prepare(Node* const* roots, size_t rootCount) {
    const size_t count = std::min<size_t>(rootCount, 4);
    bool sameRoots = count == m_rootCount;
    for (size_t i = 0; sameRoots && i < count; ++i) sameRoots = roots[i] == m_roots[i];
    const uint64_t version = Node::treeVersion();
    if (sameRoots && m_version != version && m_version >= Node::s_joinsFrom) {
        // Only nodes gaining their first action or step since the last phase: each joins the
        // list where a gathering would put it.
        if (join()) {
            m_version = version;
            findActors();
            return;
        }
    }
    if (!sameRoots || m_version != version) {
        m_nodes.clear();
        ++Node::s_gathering;
        for (size_t i = 0; i < count; ++i) gather(roots[i], m_nodes);
        std::copy(roots, roots + count, m_roots);
        m_rootCount = count;
        m_version = version;
        m_stops = Node::s_stops;
        findActors();  // the gathered nodes are those with actions or steps
        return;
    }
    // The nodes of this phase are those with actions or steps as it begins: a gathered node
    // that has lost its last since leaves the list here (one that gains its first action or
    // step again joins it), one that gains its first during the phase waits for the next
    // phase, as a node gathered afresh would. No action or step has stopped since the last
    // phase: every node still has one.
    if (m_stops == Node::s_stops) return;
    m_stops = Node::s_stops;
    prune();
    findActors();
}

void Scheduler::findActors() {
    m_actors.clear();
    for (Node* node : m_nodes) {
        if (!node->m_actions.empty()) m_actors.push_back(node);
    }
}

void Scheduler::updateActions(float dt, Node* const* roots, size_t count) {
    // A steady frame (the usual one) checks its list without a call.
    bool steady = m_version == Node::s_treeVersion && m_stops == Node::s_stops && count == m_rootCount;
    for (size_t i = 0; steady && i < count; ++i) steady = roots[i] == m_roots[i];
    if (!steady) prepare(roots, count);
    // The nodes with actions as the phase begins (a node with steps that gains its first
    // action makes the phase gather again), held while they step, as in update.
    for (Node* node : m_actors) node->retain();
    for (Node* node : m_actors) {
        if (!node->m_actions.empty() && node->m_running && !node->m_paused) node->stepActions(dt);
    }
    for (Node* node : m_actors) node->release();
}

void Scheduler::update(float dt, Node* const* roots, size_t rootCount) {
    prepare(roots, rootCount);
    // Held for the phase: a node removed by a step stays valid until the phase ends.
    // Changes made by the steps show in the version, so the next phase gathers again.
    for (Node* node : m_nodes) node->retain();
    for (Node* node : m_nodes) {
        if (!node->m_actions.empty() && node->m_running && !node->m_paused) node->stepActions(dt);
    }
    for (Node* node : m_nodes) {
        if (!node->m_steps.empty() && node->m_running && !node->m_paused) node->stepSchedules(dt);
    }
    for (Node* node : m_nodes) node->release();
    if (m_global.empty()) return;
    // Steps scheduled from inside a step wait for the next frame; the vector may
    // grow meanwhile, so entries are reached by index and call-backs copied.
    const size_t globals = m_global.size();
    for (size_t i = 0; i < globals && i < m_global.size(); ++i) {
        if (m_global[i].removed) continue;
        m_global[i].elapsed += dt;
        if (!due(m_global[i].elapsed, m_global[i].interval)) continue;
        float passed = m_global[i].interval > 0.0f ? m_global[i].elapsed : dt;
        m_global[i].elapsed = 0.0f;
        auto fn = m_global[i].fn;
        if (fn) fn(passed);
    }
    std::erase_if(m_global, [](const _tGlobal& g) { return g.removed; });
}

void Scheduler::schedule(std::function<void(float)> step, const std::string& key, float interval) {
    for (auto& g : m_global) {
        if (g.key == key && !g.removed) {
            g.fn = std::move(step);
            g.interval = interval;
            return;
        }
    }
    m_global.push_back({key, std::move(step), interval, 0.0f, false});
}

void Scheduler::unschedule(const std::string& key) {
    for (auto& g : m_global) {
        if (g.key == key) g.removed = true;
    }
}

bool Scheduler::isScheduled(const std::string& key) const {
    for (const auto& g : m_global) {
        if (g.key == key && !g.removed) return true;
    }
    return false;
}

void Scheduler::unscheduleAll() {
    for (auto& g : m_global) g.removed = true;
    m_global.clear();
}

}  // namespace engine
