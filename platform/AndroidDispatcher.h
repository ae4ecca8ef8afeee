#pragma once
// AndroidDispatcher: holds the one AndroidInterface implementation and forwards every call to it;
// answers a fixed default while none is held. Lives from first use to exit.
//
//   getInstance()                                           the process-wide dispatcher, never null
//   SetInterface(impl)                                      take ownership of impl (deletes the one held before; null clears)
//   GetDensity()                                            forwards; 1.0 without an implementation

#include "AndroidInterface.h"

class AndroidDispatcher {
public:
    static AndroidDispatcher* getInstance();
    virtual ~AndroidDispatcher();

    void SetInterface(AndroidInterface* impl);
    virtual float GetDensity();

private:
    AndroidDispatcher() = default;
    AndroidDispatcher(const AndroidDispatcher&) = delete;
    AndroidDispatcher& operator=(const AndroidDispatcher&) = delete;

    AndroidInterface* m_interface = nullptr;
};
