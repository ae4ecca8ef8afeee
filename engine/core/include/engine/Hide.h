#pragma once
// Makes the node invisible.
//
//   Hide::create()

#include "engine/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    RefPtr<Action> clone() const override;

protected:
    void execute() override;
};

}  // namespace engine
