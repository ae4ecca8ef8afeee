#pragma once
// CommonDispatcher: holds the one CommonInterface implementation and forwards every call to it;
// answers a fixed default while none is held. Lives from first use to exit.
//
//   getInstance()                                           the process-wide dispatcher, never null
//   SetInterface(impl)                                      take ownership of impl (deletes the one held before; null clears)
//   UrlOpen(const char* url)                                forwards; nothing without an implementation

#include "CommonInterface.h"

class CommonDispatcher {
public:
    static CommonDispatcher* getInstance();
    virtual ~CommonDispatcher();

    void SetInterface(CommonInterface* impl);
    virtual void UrlOpen(const char* url);

private:
    CommonDispatcher() = default;
    CommonDispatcher(const CommonDispatcher&) = delete;
    CommonDispatcher& operator=(const CommonDispatcher&) = delete;

    CommonInterface* m_interface = nullptr;
};
