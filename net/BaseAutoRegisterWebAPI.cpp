/*
 * Puts an optional registration in front of a derived class's operation. Begin picks the entry
 * state from the stored name and password, and Update then moves forward only, through
 * registration, child and end.
 */
#include "BaseAutoRegisterWebAPI.h"

#include "DB_Login.h"
#include "DB_Player.h"

BaseAutoRegisterWebAPI::~BaseAutoRegisterWebAPI() = default;

void BaseAutoRegisterWebAPI::Begin() {
    // A repeated call while a run is under way or finished must not restart it.
    if (m_state != 0) return;
    std::string password;
    std::string name;
    DB_Login::getInstance()->GetPassword(password);
    DB_Player::getInstance()->GetPlayerName(name);
    if (!name.empty() && password.empty()) {
        m_register = std::make_unique<RegisterWebAPI>(name);
        m_state = 1;
    } else {
        m_state = 3;
    }
}

bool BaseAutoRegisterWebAPI::Update(float dt) {
    switch (m_state) {
        case 1:
            // Advancing the state first makes Begin() run once, while the fall-through still polls
            // in the same frame.
            m_state = 2;
            m_register->Begin();
            [[fallthrough]];
        case 2:
            if (FinishChild(*m_register, dt)) {
                m_register.reset();
                // These are the registration's values, copied by FinishChild. Request 1 with
                // result 2 goes to 5, so the child never begins.
                m_state = (m_request != 0 && m_result == 1) ? 3 : 5;
            }
            return false;
        case 3:
            m_state = 4;
            BeginChird();
            [[fallthrough]];
        case 4:
            if (UpdateChird(dt)) m_state = 5;
            return false;
        case 5:
            return true;
        default:
            return false;
    }
}
