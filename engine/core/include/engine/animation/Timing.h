#pragma once
// Timing and composition: waiting, chaining, running together, repeating, calling
// back and leaving the parent. Composites skip null parts.
//
//   Wait::create(seconds)                 does nothing for a while (a pause inside a sequence)
//   Sequence::create({a, b, c})           one after the other; time one part leaves over starts the
//                                         next, and instant parts after a part that ends inside a
//                                         frame run in that frame
//   Parallel::create({a, b})              together; done when the longest is done
//   Repeat::create(action, times)         a number of times in a row (restarted each round)
//   Loop::create(action)                  again and again until stopped; each round starts with the
//                                         time the last one left over; a round that takes no time
//                                         runs once a frame
//   Call::create(fn)                      calls fn once, where it stands in its sequence
//   RemoveFromParent::create([cleanup])   removes the node from its parent (with cleanup unless told
//                                         otherwise); what follows it in a sequence does not run

#include <functional>
#include <vector>

#include "engine/animation/Action.h"

namespace engine {

class Wait : public TimedAction {
public:
    static IntrusivePtr<Wait> create(float duration);
    void update(float) override {}
    IntrusivePtr<Action> clone() const override;

    explicit Wait(float duration) : TimedAction(duration) {}
};

class Sequence : public TimedAction {
public:
    static IntrusivePtr<Sequence> create(std::vector<IntrusivePtr<Action>> actions);
    void begin(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;

    explicit Sequence(std::vector<IntrusivePtr<Action>> actions);

private:
    float advance(float dt);

    std::vector<IntrusivePtr<Action>> m_parts;
    size_t m_index = 0;
    bool m_partStarted = false;
    double m_fed = 0.0;  // seconds handed to the parts so far
};

class Parallel : public TimedAction {
public:
    static IntrusivePtr<Parallel> create(std::vector<IntrusivePtr<Action>> actions);
    void begin(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;

    explicit Parallel(std::vector<IntrusivePtr<Action>> actions);

private:
    std::vector<IntrusivePtr<Action>> m_parts;
    double m_fed = 0.0;
};

class Repeat : public TimedAction {
public:
    static IntrusivePtr<Repeat> create(IntrusivePtr<Action> action, unsigned times);
    void begin(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;

    Repeat(IntrusivePtr<Action> action, unsigned times);

private:
    float advance(float dt);

    IntrusivePtr<Action> m_inner;
    unsigned m_times;
    unsigned m_count = 0;
    bool m_innerStarted = false;
    double m_fed = 0.0;
};

class Loop : public Action {
public:
    static IntrusivePtr<Loop> create(IntrusivePtr<Action> action);
    void begin(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    float getDuration() const override { return FOREVER; }
    IntrusivePtr<Action> clone() const override;
    Action* getInnerAction() const { return m_inner.get(); }

    explicit Loop(IntrusivePtr<Action> action) : m_inner(std::move(action)) {}

private:
    IntrusivePtr<Action> m_inner;
};

class Call : public InstantAction {
public:
    static IntrusivePtr<Call> create(std::function<void()> fn);
    IntrusivePtr<Action> clone() const override;

    explicit Call(std::function<void()> fn) : m_fn(std::move(fn)) {}

protected:
    void execute() override;

private:
    std::function<void()> m_fn;
};

class RemoveFromParent : public InstantAction {
public:
    static IntrusivePtr<RemoveFromParent> create(bool cleanup = true);
    IntrusivePtr<Action> clone() const override;

    explicit RemoveFromParent(bool cleanup) : m_cleanup(cleanup) {}

protected:
    void execute() override;

private:
    bool m_cleanup;
};

}  // namespace engine
