#pragma once
// Registers a name for this installation's uuid. On success the account (uuid and
// the issued password) and the name are saved, and the submit keys of the four
// best local results are made again under the new password and saved. On failure
// the tried name is still saved (with no password).
//
//   RegisterWebAPI(name)   logs "constructor RegisterWebAPI"
//   Begin()                sets the status text
//   Update(dt)             true when finished; m_request 0 when refused (empty name, still pending)

#include <string>

#include "BaseWebAPI.h"

class RegisterWebAPI : public BaseWebAPI {
public:
    explicit RegisterWebAPI(std::string name);
    void Begin() override;
    bool Update(float dt) override;

    int32_t m_step = 0;
    std::string m_name;
};
