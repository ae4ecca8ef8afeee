/*
 * Builds actions out of other actions: in order, side by side, a set number of times or without
 * end, with small ones for waiting, calling a function and removing a node. Containers hand a
 * child a time slice through step; Sequence, Repeat and Loop pass what it leaves over to the next
 * child or round. Sequence, Parallel and Repeat also accept a progress fraction in update and use
 * m_fed, the time already handed out, to turn it into a slice. After stepping a child they compare
 * m_target and m_runs, since a call-back may have stopped or restarted them.
 */
#include "engine/animation/Timing.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

namespace {
std::vector<IntrusivePtr<Action>> present(std::vector<IntrusivePtr<Action>> actions) {
    // Drops null entries once, so the loops over m_parts can use them unchecked.
    std::erase_if(actions, [](const IntrusivePtr<Action>& a) { return !a; });
    return actions;
}
float total(const std::vector<IntrusivePtr<Action>>& actions) {
    float sum = 0.0f;
    for (const auto& a : actions) {
        // Runs on the raw list, before present has dropped the nulls.
        if (a) sum += a->getDuration();
    }
    return sum;
}
float longest(const std::vector<IntrusivePtr<Action>>& actions) {
    float m = 0.0f;
    for (const auto& a : actions) {
        if (a) m = std::max(m, a->getDuration());
    }
    return m;
}
}  // namespace

IntrusivePtr<Wait> Wait::create(float duration) {
    return makeIntrusive<Wait>(duration);
}
IntrusivePtr<Action> Wait::clone() const {
    return create(m_duration);
}

Sequence::Sequence(std::vector<IntrusivePtr<Action>> actions)
    : TimedAction(total(actions)), m_parts(present(std::move(actions))) {}

IntrusivePtr<Sequence> Sequence::create(std::vector<IntrusivePtr<Action>> actions) {
    return makeIntrusive<Sequence>(std::move(actions));
}

void Sequence::begin(Node* target) {
    TimedAction::begin(target);
    m_index = 0;
    m_partStarted = false;
    m_fed = 0.0;
}

float Sequence::advance(float dt) {
    Node* target = m_target;
    unsigned run = m_runs;
    while (m_index < m_parts.size()) {
        Action* part = m_parts[m_index].get();
        if (!m_partStarted) {
            // Set before begin, so a stop made from inside that call still reaches the part.
            m_partStarted = true;
            // Begun when its turn comes, so the part reads start values that earlier parts have
            // left behind.
            part->begin(target);
        }
        float left = part->step(dt);
        if (m_target != target || m_runs != run) return 0.0f;  // stopped or restarted by a call-back
        if (!part->isDone()) return 0.0f;
        m_partStarted = false;
        ++m_index;
        // With parts of 0.5 s and 1 s, a slice of 0.7 finishes the first and gives 0.2 to the
        // second.
        dt = left;
    }
    return dt;
}

float Sequence::step(float dt) {
    if (!m_target) return dt;
    m_elapsed += dt;
    m_fed += dt;
    return advance(dt);
}

bool Sequence::isDone() const {
    // The index decides and not the clock, so an instant action at the very end still runs.
    return m_index >= m_parts.size();
}

void Sequence::stop() {
    // Earlier parts have finished and later ones have not begun, so the current one alone needs
    // stopping.
    if (m_partStarted && m_index < m_parts.size()) m_parts[m_index]->stop();
    m_partStarted = false;
    TimedAction::stop();
}

void Sequence::update(float t) {
    if (!m_target) return;
    double goal = static_cast<double>(t) * m_duration;
    // For a duration of 4 with 1.5 already fed, t = 0.5 gives a slice of 2 - 1.5 = 0.5.
    double delta = goal - m_fed;
    if (t >= 1.0f) delta = std::max(delta, 0.0) + 1e-5;  // make sure every part completes
    if (delta <= 0.0) return;
    m_fed += delta;
    advance(static_cast<float>(delta));
}

IntrusivePtr<Action> Sequence::clone() const {
    std::vector<IntrusivePtr<Action>> parts;
    for (const auto& p : m_parts) parts.push_back(p->clone());
    return create(std::move(parts));
}

Parallel::Parallel(std::vector<IntrusivePtr<Action>> actions)
    : TimedAction(longest(actions)), m_parts(present(std::move(actions))) {}

IntrusivePtr<Parallel> Parallel::create(std::vector<IntrusivePtr<Action>> actions) {
    return makeIntrusive<Parallel>(std::move(actions));
}

void Parallel::begin(Node* target) {
    TimedAction::begin(target);
    m_fed = 0.0;
    unsigned run = m_runs;
    for (auto& p : m_parts) {
        p->begin(target);
        // If a part's begin stops or restarts this action, going on would start parts for a run
        // that is over.
        if (m_runs != run || m_target != target) return;
    }
}

float Parallel::step(float dt) {
    if (!m_target) return dt;
    m_elapsed += dt;
    // Goes through update so that both ways of driving the action share m_fed; no duration counts
    // as full progress.
    update(m_duration > 0.0f ? static_cast<float>(std::min(1.0, m_elapsed / m_duration)) : 1.0f);
    if (!isDone()) return 0.0f;
    return static_cast<float>(std::max(0.0, m_elapsed - m_duration));
}

bool Parallel::isDone() const {
    for (const auto& p : m_parts) {
        if (!p->isDone()) return false;
    }
    return true;
}

void Parallel::stop() {
    for (auto& p : m_parts) {
        // Parts without a target are not running, so they are left alone.
        if (p->getTarget()) p->stop();
    }
    TimedAction::stop();
}

void Parallel::update(float t) {
    if (!m_target) return;
    double goal = static_cast<double>(t) * m_duration;
    double delta = goal - m_fed;
    // Without the extra slice, rounding could leave the longest part just short of its end.
    if (t >= 1.0f) delta = std::max(delta, 0.0) + 1e-5;
    if (delta <= 0.0) return;
    m_fed += delta;
    Node* target = m_target;
    unsigned run = m_runs;
    for (auto& p : m_parts) {
        // A finished part gets no more time while longer ones go on.
        if (p->isDone()) continue;
        p->step(static_cast<float>(delta));
        if (m_target != target || m_runs != run) return;
    }
}

IntrusivePtr<Action> Parallel::clone() const {
    std::vector<IntrusivePtr<Action>> parts;
    for (const auto& p : m_parts) parts.push_back(p->clone());
    return create(std::move(parts));
}

// action is already moved from when m_times is set, so the test uses m_inner, which must therefore
// be declared before m_times.
Repeat::Repeat(IntrusivePtr<Action> action, unsigned times)
    : TimedAction(action ? action->getDuration() * static_cast<float>(times) : 0.0f),
      m_inner(std::move(action)),
      m_times(m_inner ? times : 0) {}

IntrusivePtr<Repeat> Repeat::create(IntrusivePtr<Action> action, unsigned times) {
    if (!action) return nullptr;
    return makeIntrusive<Repeat>(std::move(action), times);
}

void Repeat::begin(Node* target) {
    TimedAction::begin(target);
    m_count = 0;
    m_innerStarted = false;
    m_fed = 0.0;
}

float Repeat::advance(float dt) {
    Node* target = m_target;
    unsigned run = m_runs;
    while (m_count < m_times) {
        if (!m_innerStarted) {
            m_innerStarted = true;
            m_inner->begin(target);
        }
        float left = m_inner->step(dt);
        if (m_target != target || m_runs != run) return 0.0f;
        if (!m_inner->isDone()) return 0.0f;
        // The same inner action is begun anew for the next round and reads its start again, so a
        // relative move by 10 repeated three times ends 30 away.
        m_innerStarted = false;
        ++m_count;
        dt = left;
    }
    return dt;
}

float Repeat::step(float dt) {
    if (!m_target) return dt;
    m_elapsed += dt;
    m_fed += dt;
    return advance(dt);
}

bool Repeat::isDone() const {
    // Zero times is done at once, without beginning the inner action.
    return m_count >= m_times;
}

void Repeat::stop() {
    if (m_innerStarted) m_inner->stop();
    m_innerStarted = false;
    TimedAction::stop();
}

void Repeat::update(float t) {
    if (!m_target) return;
    double delta = static_cast<double>(t) * m_duration - m_fed;
    // Full progress adds a little time, so that the last round completes despite rounding.
    if (t >= 1.0f) delta = std::max(delta, 0.0) + 1e-5;
    if (delta <= 0.0) return;
    m_fed += delta;
    advance(static_cast<float>(delta));
}

IntrusivePtr<Action> Repeat::clone() const {
    return create(m_inner->clone(), m_times);
}

IntrusivePtr<Loop> Loop::create(IntrusivePtr<Action> action) {
    if (!action) return nullptr;
    return makeIntrusive<Loop>(std::move(action));
}

void Loop::begin(Node* target) {
    Action::begin(target);
    m_inner->begin(target);
}

float Loop::step(float dt) {
    Node* target = m_target;
    if (!target) return dt;
    unsigned run = m_runs;
    bool timeless = !(m_inner->getDuration() > 0.0f);
    for (;;) {
        float left = m_inner->step(dt);
        if (m_target != target || m_runs != run) return 0.0f;
        if (!m_inner->isDone()) return 0.0f;
        // Begun again before the time check, so the next frame finds a fresh round waiting. A
        // round of 0.5 s with dt = 1.2 runs twice and puts 0.2 into the third.
        m_inner->begin(target);
        // begin may also stop or restart the loop, so the check is made again.
        if (m_target != target || m_runs != run) return 0.0f;
        // A round that takes no time would loop without end: one round a frame.
        if (timeless || left <= 0.0f) return 0.0f;
        dt = left;
    }
}

void Loop::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

IntrusivePtr<Action> Loop::clone() const {
    return create(m_inner->clone());
}

IntrusivePtr<Call> Call::create(std::function<void()> fn) {
    return makeIntrusive<Call>(std::move(fn));
}

void Call::execute() {
    IntrusivePtr<Call> keep(this);  // the call-back may release this action; m_fn lives while it runs
    // Calling an empty std::function throws, so an empty one is skipped.
    if (m_fn) m_fn();
}

IntrusivePtr<Action> Call::clone() const {
    // The function object is copied, so state it captured by value is separate in the clone.
    return create(m_fn);
}

IntrusivePtr<RemoveFromParent> RemoveFromParent::create(bool cleanup) {
    return makeIntrusive<RemoveFromParent>(cleanup);
}

void RemoveFromParent::execute() {
    // Holds a reference during the removal, since the parent may own the last other one and the
    // node must outlive its own member call.
    IntrusivePtr<Node> node(m_target);
    node->removeFromParent(m_cleanup);
}

IntrusivePtr<Action> RemoveFromParent::clone() const {
    return create(m_cleanup);
}

}  // namespace engine
