#pragma once
// BannerAdDispatcher: holds the one BannerAdInterface implementation and forwards every call to it;
// answers a fixed default while none is held. Lives from first use to exit.
//
//   getInstance()                                           the process-wide dispatcher, never null
//   SetInterface(impl)                                      take ownership of impl (deletes the one held before; null clears)
//   Load()                                                  forwards; nothing without an implementation
//   SetVisible(int visible)                                 forwards; nothing without an implementation

#include "BannerAdInterface.h"

class BannerAdDispatcher {
public:
    static BannerAdDispatcher* getInstance();
    virtual ~BannerAdDispatcher();

    void SetInterface(BannerAdInterface* impl);
    virtual void Load();
    virtual void SetVisible(int visible);

private:
    BannerAdDispatcher() = default;
    BannerAdDispatcher(const BannerAdDispatcher&) = delete;
    BannerAdDispatcher& operator=(const BannerAdDispatcher&) = delete;

    BannerAdInterface* m_interface = nullptr;
};
