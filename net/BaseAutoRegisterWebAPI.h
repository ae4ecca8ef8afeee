#pragma once
// A task that first registers the account when a name exists but no password
// (a registration that failed or never happened), then runs its child operation.
// A failed registration ends the task with the registration's results.
//
//   Begin()            decide whether to register first
//   Update(dt)         register (when needed), then run the child; true when finished
//   BeginChird()       start the child operation (derived classes)
//   UpdateChird(dt)    advance the child; true when it has finished (derived classes)

#include <memory>

#include "BaseWebAPI.h"
#include "RegisterWebAPI.h"

class BaseAutoRegisterWebAPI : public BaseWebAPI {
public:
    ~BaseAutoRegisterWebAPI() override;
    void Begin() override;
    bool Update(float dt) override;
    virtual void BeginChird() = 0;
    virtual bool UpdateChird(float dt) = 0;

    int32_t m_state = 0;
    std::unique_ptr<RegisterWebAPI> m_register;
};
