#pragma once
// GDPRDispatcher: holds the one GDPRInterface implementation and forwards every call to it;
// answers a fixed default while none is held. Lives from first use to exit.
//
//   getInstance()                                           the process-wide dispatcher, never null
//   SetInterface(impl)                                      take ownership of impl (deletes the one held before; null clears)
//   initPersonalizedAdsSetting()                            forwards; nothing without an implementation
//   showConsentForm()                                       forwards; nothing without an implementation
//   isEEArea()                                              forwards; false without an implementation

#include "GDPRInterface.h"

class GDPRDispatcher {
public:
    static GDPRDispatcher* getInstance();
    ~GDPRDispatcher();

    void SetInterface(GDPRInterface* impl);
    void initPersonalizedAdsSetting();
    void showConsentForm();
    bool isEEArea();

private:
    GDPRDispatcher() = default;
    GDPRDispatcher(const GDPRDispatcher&) = delete;
    GDPRDispatcher& operator=(const GDPRDispatcher&) = delete;

    GDPRInterface* m_interface = nullptr;
};
