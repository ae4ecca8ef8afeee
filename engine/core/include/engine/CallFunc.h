#pragma once
// Calls a function once, at the point of its sequence where it stands.
//
//   CallFunc::create(fn)

#include <functional>

#include "engine/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    RefPtr<Action> clone() const override;

    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}

protected:
    void execute() override;

private:
    std::function<void()> m_fn;
};

}  // namespace engine
