#pragma once
// FirebaseDispatcher: holds the one FirebaseInterface implementation and forwards every call to it;
// answers a fixed default while none is held. Lives from first use to exit.
//
//   getInstance()                                           the process-wide dispatcher, never null
//   SetInterface(impl)                                      take ownership of impl (deletes the one held before; null clears)
//   EventContentSelect(const char* contentType, const char* itemId) forwards; nothing without an implementation
//   EventLevel(long level, const char* name)                forwards; nothing without an implementation
//   EventTutorialBegin()                                    forwards; nothing without an implementation
//   EventTutorialComplete()                                 forwards; nothing without an implementation
//   EventSpendCurrency(const char* itemName, const char* currency, long value) forwards; nothing without an implementation

#include "FirebaseInterface.h"

class FirebaseDispatcher {
public:
    static FirebaseDispatcher* getInstance();
    virtual ~FirebaseDispatcher();

    void SetInterface(FirebaseInterface* impl);
    virtual void EventContentSelect(const char* contentType, const char* itemId);
    virtual void EventLevel(long level, const char* name);
    virtual void EventTutorialBegin();
    virtual void EventTutorialComplete();
    virtual void EventSpendCurrency(const char* itemName, const char* currency, long value);

private:
    FirebaseDispatcher() = default;
    FirebaseDispatcher(const FirebaseDispatcher&) = delete;
    FirebaseDispatcher& operator=(const FirebaseDispatcher&) = delete;

    FirebaseInterface* m_interface = nullptr;
};
