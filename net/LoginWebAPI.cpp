/*
 * Signs in by sending one request through the shared helper and then watching its progress on each
 * update. The steps run from 1 (send) over 2 (wait) to 3 (finished), and completion is reported by
 * step 3.
 */
#include "LoginWebAPI.h"

#include "TrindleNetHelper.h"
#include "engine/base/Log.h"

LoginWebAPI::LoginWebAPI() {
    engine::logDebug("constructor LoginWebAPI");
}

void LoginWebAPI::BeginChird() {
    // A task already under way keeps its step, so beginning it again sends no second request.
    if (m_step == 0) m_step = 1;
    m_status_str = "認証しています";
}

bool LoginWebAPI::UpdateChird(float dt) {
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    switch (m_step) {
        case 1:
            m_step = 2;
            m_time = 0.0f;
            m_request = helper->Login();
            // Without a request there is no answer to wait for, so step 2 is skipped.
            if (m_request != 1) {
                m_step = 3;
                return false;
            }
            [[fallthrough]];
        case 2: {
            const TrindleNetInterface::_loginInfo& info = helper->GetLoginInfo();
            Wait wait = WaitAnswer(dt, info.progress, info.result);
            if (wait == Wait::TimedOut) {
                engine::logWarning("time out LoginWebAPI");
                m_step = 3;
            } else if (wait == Wait::Answered) {
                m_step = 3;
            }
            return false;
        }
        case 3:
            return true;
        default:
            return false;
    }
}
