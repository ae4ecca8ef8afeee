#pragma once
// ExitAdDispatcher: holds the one ExitAdInterface implementation and forwards every call to it;
// answers a fixed default while none is held. Lives from first use to exit.
//
//   getInstance()                                           the process-wide dispatcher, never null
//   SetInterface(impl)                                      take ownership of impl (deletes the one held before; null clears)
//   Display()                                               forwards; nothing without an implementation

#include "ExitAdInterface.h"

class ExitAdDispatcher {
public:
    static ExitAdDispatcher* getInstance();
    virtual ~ExitAdDispatcher();

    void SetInterface(ExitAdInterface* impl);
    virtual void Display();

private:
    ExitAdDispatcher() = default;
    ExitAdDispatcher(const ExitAdDispatcher&) = delete;
    ExitAdDispatcher& operator=(const ExitAdDispatcher&) = delete;

    ExitAdInterface* m_interface = nullptr;
};
