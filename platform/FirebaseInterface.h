#pragma once
// FirebaseInterface: the platform service for analytics events. Abstract; an implementation
// is handed to FirebaseDispatcher, which owns it. No data members.
//
//   EventContentSelect(const char* contentType, const char* itemId) a content-select event
//   EventLevel(long level, const char* name)                a level event
//   EventTutorialBegin()                                    the tutorial has begun
//   EventTutorialComplete()                                 the tutorial is complete
//   EventSpendCurrency(const char* itemName, const char* currency, long value) a spend-currency event

class FirebaseInterface {
public:
    virtual ~FirebaseInterface() = default;
    virtual void EventContentSelect(const char* contentType, const char* itemId) = 0;
    virtual void EventLevel(long level, const char* name) = 0;
    virtual void EventTutorialBegin() = 0;
    virtual void EventTutorialComplete() = 0;
    virtual void EventSpendCurrency(const char* itemName, const char* currency, long value) = 0;
};
