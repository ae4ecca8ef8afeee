#pragma once
// ShareDispatcher: holds the one ShareInterface implementation and forwards every call to it;
// answers a fixed default while none is held. Lives from first use to exit.
//
//   getInstance()                                           the process-wide dispatcher, never null
//   SetInterface(impl)                                      take ownership of impl (deletes the one held before; null clears)
//   Share(const char* a, const char* b, const char* c)      forwards; nothing without an implementation

#include "ShareInterface.h"

class ShareDispatcher {
public:
    static ShareDispatcher* getInstance();
    virtual ~ShareDispatcher();

    void SetInterface(ShareInterface* impl);
    virtual void Share(const char* a, const char* b, const char* c);

private:
    ShareDispatcher() = default;
    ShareDispatcher(const ShareDispatcher&) = delete;
    ShareDispatcher& operator=(const ShareDispatcher&) = delete;

    ShareInterface* m_interface = nullptr;
};
