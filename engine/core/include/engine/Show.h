#pragma once
// Makes the node visible.
//
//   Show::create()

#include "engine/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    RefPtr<Action> clone() const override;

protected:
    void execute() override;
};

}  // namespace engine
