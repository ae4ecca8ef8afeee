#pragma once
// Signs in to the ranking service (registering first when a name exists but no
// password). m_request: the 0 to 3 of TrindleNetHelper::Login (2, 3: no account,
// nothing sent; 3 when a name exists). m_result: 1 signed in, 2 failed, 3 refused
// by the service, 0 no answer.
//
//   LoginWebAPI()     logs "constructor LoginWebAPI"
//   Begin() / Update(dt)   as every task

#include "BaseAutoRegisterWebAPI.h"

class LoginWebAPI : public BaseAutoRegisterWebAPI {
public:
    LoginWebAPI();
    void BeginChird() override;
    bool UpdateChird(float dt) override;

    int32_t m_step = 0;
};
