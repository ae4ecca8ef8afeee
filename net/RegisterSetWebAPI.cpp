/*
 * Runs two child tasks in turn: states 1 and 2 the registration, 3 and 4 the submissions, 5 the
 * end; a failed registration jumps from 2 to 5.
 */
#include "RegisterSetWebAPI.h"

namespace {
std::function<void()>& InformationCheck() {
    // Built on first use, so setting the check works even while other static objects are still
    // being constructed.
    static std::function<void()> s_check;
    return s_check;
}
}  // namespace

RegisterSetWebAPI::RegisterSetWebAPI(std::string name) : m_allNeedScore(true), m_register(std::move(name)) {}

void RegisterSetWebAPI::SetInformationCheck(std::function<void()> check) {
    InformationCheck() = std::move(check);
}

void RegisterSetWebAPI::Begin() {
    m_state = 1;
}

bool RegisterSetWebAPI::Update(float dt) {
    switch (m_state) {
        case 1:
            m_register.Begin();
            m_state = 2;
            return false;
        case 2:
            if (FinishChild(m_register, dt)) {
                m_state = (m_request != 0 && m_result == 1) ? 3 : 5;
            }
            return false;
        case 3:
            m_allNeedScore.Begin();
            m_state = 4;
            return false;
        case 4:
            if (FinishChild(m_allNeedScore, dt)) {
                // Runs whatever the submissions returned. Calling an empty std::function throws,
                // hence the test.
                if (InformationCheck()) InformationCheck()();
                m_state = 5;
            }
            return false;
        case 5:
            return true;
        default:
            return false;
    }
}
