#pragma once
// InterstitialDispatcher: holds the one InterstitialInterface implementation and forwards every call to it;
// answers a fixed default while none is held. Lives from first use to exit.
//
//   getInstance()                                           the process-wide dispatcher, never null
//   SetInterface(impl)                                      take ownership of impl (deletes the one held before; null clears)
//   Load()                                                  forwards; nothing without an implementation
//   IsLoading()                                             forwards; false without an implementation
//   IsLoaded()                                              forwards; false without an implementation
//   Display()                                               forwards; nothing without an implementation
//   IsClose()                                               forwards; true without an implementation

#include "InterstitialInterface.h"

class InterstitialDispatcher {
public:
    static InterstitialDispatcher* getInstance();
    virtual ~InterstitialDispatcher();

    void SetInterface(InterstitialInterface* impl);
    virtual void Load();
    virtual bool IsLoading();
    virtual bool IsLoaded();
    virtual void Display();
    virtual bool IsClose();

private:
    InterstitialDispatcher() = default;
    InterstitialDispatcher(const InterstitialDispatcher&) = delete;
    InterstitialDispatcher& operator=(const InterstitialDispatcher&) = delete;

    InterstitialInterface* m_interface = nullptr;
};
