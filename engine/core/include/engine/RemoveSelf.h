#pragma once
// Removes the node from its parent (with cleanup unless told otherwise); what
// follows it in a sequence does not run.
//
//   RemoveSelf::create([cleanup])

#include "engine/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    RefPtr<Action> clone() const override;

    explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}

protected:
    void execute() override;

private:
    bool m_cleanup;
};

}  // namespace engine
