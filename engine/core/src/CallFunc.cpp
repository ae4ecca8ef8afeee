#include "engine/CallFunc.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return makeRef<CallFunc>(std::move(fn));
}

void CallFunc::execute() {
    auto fn = m_fn;  // the call-back may release this action
    if (fn) fn();
}

RefPtr<Action> CallFunc::clone() const {
    return create(m_fn);
}

}  // namespace engine
