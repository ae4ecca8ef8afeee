#pragma once
// The name registration: registers the name, and when that succeeded submits every
// best result again under the new account (AllNeedScoreWebAPI, forced), then runs
// the information check once. m_request and m_result are those of the last task run.
//
//   RegisterSetWebAPI(name)
//   Begin() / Update(dt)          as every task
//   SetInformationCheck(check)    what runs after the submissions (the information scene's check); null:
//   nothing

#include <functional>
#include <string>

#include "AllNeedScoreWebAPI.h"
#include "BaseWebAPI.h"
#include "RegisterWebAPI.h"

class RegisterSetWebAPI : public BaseWebAPI {
public:
    explicit RegisterSetWebAPI(std::string name);
    void Begin() override;
    bool Update(float dt) override;

    static void SetInformationCheck(std::function<void()> check);

    int32_t m_state = 0;
    AllNeedScoreWebAPI m_allNeedScore;
    RegisterWebAPI m_register;
};
